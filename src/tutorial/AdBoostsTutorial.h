#pragma once

#include <cstdint>
#include <functional>

#include "engine/Vector.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first ad boost: once boosts are unlocked and a boost video is ready, the player is sent
// to the boosts page, hears the advisor, and is pointed at a boost until one runs.
class AdBoostsTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        WaitForAdBoostPage = 2,
        WaitForBoost = 3,
        FinishTutorial = 4,
    };

    // `videoReady`: whether a boost video can be shown now; none: never.
    AdBoostsTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing,
                     std::function<bool()> videoReady);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }
    int SequenceIndex() const { return _sequenceIndex; }

private:
    bool VideoReady() const { return _videoReady && _videoReady(); }

    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
    std::function<bool()> _videoReady;
};

}  // namespace VorlApp
