#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first prestige: when a prestige is available and the player keeps losing or cannot buy
// a card for a while, the advisor suggests it, sends the player to the prestige page and
// points at the prestige button; after the first prestige it says its closing words.
class PrestigeTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        WaitForPrestigePage = 2,
        WaitForPrestige = 3,
        FinishTutorial = 4,
    };

    PrestigeTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }
    int SequenceIndex() const { return _sequenceIndex; }

private:
    bool Prestiged() const;
    bool PrestigeAvailable() const;
    void CheckFollowState(State::TutorialData& data, bool allowed, float unscaledDeltaTime);

    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
    // Real seconds spent unable to pay for a card while a prestige is available.
    float _brokeTimer = 0.0f;
};

}  // namespace VorlApp
