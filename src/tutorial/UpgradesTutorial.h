#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first talent: once the Bolts pay for a talent the advisor sends the player to the talents
// page and points at the first upgrade until a talent rises. It holds the stage only while the
// Bolts cover the next level of some unlocked talent: a player who cannot pay is never held.
class UpgradesTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        WaitForUpgradesPage = 2,
        WaitForUpgrade = 3,
        FinishTutorial = 4,
    };

    UpgradesTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }
    int SequenceIndex() const { return _sequenceIndex; }

private:
    bool SomeTalentRaised() const;
    bool SomeUpgradePaid() const;

    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
};

}  // namespace VorlApp
