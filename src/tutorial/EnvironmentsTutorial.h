#pragma once

#include <cstdint>

#include "tutorial/Tutorial.h"

namespace VorlApp {

// A few words from the advisor at the first visit of each environment, once per installation:
// the environments seen are kept in the save.
class EnvironmentsTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t { CheckFollowState = 0, Advisor = 1 };

    EnvironmentsTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }

private:
    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int32_t _environment = 0;
};

}  // namespace VorlApp
