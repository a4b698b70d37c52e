#pragma once

#include <cstdint>

#include "engine/Vector.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

// The first quest: once quests are unlocked the advisor points at the quest widget, which is
// highlighted a few seconds more before the widget plays its own highlight.
class QuestTutorial : public Tutorial {
public:
    enum class TutorialState : int32_t {
        CheckFollowState = 0,
        Advisor = 1,
        HighlightQuest = 2,
        FinishTutorial = 3,
    };

    QuestTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing);

    void Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                float unscaledDeltaTime) override;

    TutorialState GetTutorialState() const { return _tutorialState; }

private:
    void Highlight(State::TutorialData& data) const;

    TutorialState _tutorialState = TutorialState::CheckFollowState;
    const TutorialMonologue* _monologue = nullptr;
    int _sequenceIndex = 0;
    // Real seconds the widget stays pointed at after the advisor's lines.
    float _highlightTimer = 5.0f;
    engine::Vector3 _highlightPositionOffset{1.4f, 0.15f, 0.0f};
};

}  // namespace VorlApp
