/*
 * Steps through unlock, explanation and practice, one state per Update. While the advisor speaks
 * and while zaps are awaited, each frame asks anew for a paused battle and no new cards. Once
 * enough zaps are counted, the passed bit is set and later Updates return at once.
 */
#include "tutorial/ZapTutorial.h"

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

ZapTutorial::ZapTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->ZapTutorialMonologue : nullptr) {
}

void ZapTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                         float /*unscaledDeltaTime*/) {
    if (HasPassed(Player::PassedTutorials::Zap)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            if (_gameData.player.HasFeature(Player::UnlockedFeatures::Zap) && allowedToBlock) {
                IsBlocking = true;
                data.canShowAds = false;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::Advisor:
            data.pauseBattle = true;
            data.canSpawnNewCards = false;
            if (AdvisorStep(data, stateFlag, _monologue, _sequenceIndex)) {
                _tutorialState = TutorialState::WaitForZaps;
            }
            break;
        case TutorialState::WaitForZaps: {
            IsBlocking = true;
            data.pauseBattle = true;
            data.canSpawnNewCards = false;
            // Written before the count is tested, so the overlay is still asked for in the frame
            // that reaches the goal.
            data.zapOverlayActive = true;
            const int needed = _tutorialBalancing != nullptr ? _tutorialBalancing->NumberOfZaps : 1;
            // The count comes from the player's statistics: with 3 needed, a stored 3 finishes at
            // once. Without balancing, one zap is enough.
            if (_gameData.player.statistic.numZapUsages >= needed) {
                _tutorialState = TutorialState::FinishTutorial;
            }
            break;
        }
        case TutorialState::FinishTutorial:
            SetPassed(Player::PassedTutorials::Zap);
            break;
    }
}

}  // namespace VorlApp
