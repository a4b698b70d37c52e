/*
 * Introduces the quest widget in a straight line of states: wait for the feature, let the advisor
 * speak, keep pointing for a while, then finish. The pointer is written again in each frame that
 * needs it, since the record starts blank every time. The passed bit ends the run, as later
 * updates return at once.
 */
#include "tutorial/QuestTutorial.h"

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

QuestTutorial::QuestTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->QuestTutorialMonologue
                                              : nullptr) {}

void QuestTutorial::Highlight(State::TutorialData& data) const {
    data.pointerData.SetPointerData(
        _gameData.ui.tutorialButtons.questWidget + _highlightPositionOffset,
        State::TutorialData::PointerData::Motion::Highlight);
}

void QuestTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                           float unscaledDeltaTime) {
    if (HasPassed(Player::PassedTutorials::Quests)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            if (_gameData.player.HasFeature(Player::UnlockedFeatures::Quest) && allowedToBlock) {
                IsBlocking = true;
                data.pauseBattle = true;
                data.canSpawnNewCards = false;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::Advisor:
            data.pauseBattle = true;
            data.canSpawnNewCards = false;
            Highlight(data);
            if (AdvisorStep(data, stateFlag, _monologue, _sequenceIndex)) {
                _tutorialState = TutorialState::HighlightQuest;
            }
            break;
        case TutorialState::HighlightQuest:
            // Still blocking, so no other tutorial is updated, but the battle pause and the card
            // stop are no longer requested. With frames of 0.5 s, the 5 s timer runs out on the
            // tenth.
            IsBlocking = true;
            Highlight(data);
            _highlightTimer -= unscaledDeltaTime;
            if (_highlightTimer <= 0.0f) {
                _tutorialState = TutorialState::FinishTutorial;
            }
            break;
        case TutorialState::FinishTutorial:
            // Requested for a single frame: the passed bit set next makes later updates return
            // before they reach this.
            data.questHighlight = true;
            SetPassed(Player::PassedTutorials::Quests);
            break;
    }
}

}  // namespace VorlApp
