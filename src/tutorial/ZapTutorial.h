#pragma once

#include <cstdint>

#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first Zap: once the Zap is unlocked the advisor explains it and the fight holds still
// under the Zap overlay until the player has zapped `NumberOfZaps` times.
class ZapTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        WaitForZaps = 2,
        FinishTutorial = 3,
    };

    ZapTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }

private:
    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
};

}  // namespace VorlApp
