/*
 * Steps the player through a first ad boost, one state per Update, until AdBoosts is marked
 * passed. CheckFollowState waits for the feature, a ready video and leave to block; then come the
 * visit to the boosts page, the advisor's first talk, the wait for a running boost and a second
 * talk. Advisor is entered twice, and the AdBoostsUnlocked flag tells the two visits apart.
 */
#include "tutorial/AdBoostsTutorial.h"

#include <utility>

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

namespace {

using Motion = State::TutorialData::PointerData::Motion;
using Passed = Player::PassedTutorials;

}  // namespace

AdBoostsTutorial::AdBoostsTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing,
                                   std::function<bool()> videoReady)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->AdBoostsTutorialMonologue
                                              : nullptr),
      _videoReady(std::move(videoReady)) {}

void AdBoostsTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                              float unscaledDeltaTime) {
    if (HasPassed(Passed::AdBoosts)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            if (WaitsForLostButton()) {
                break;
            }
            if (_gameData.player.HasFeature(Player::UnlockedFeatures::AdBoosts) && VideoReady() &&
                allowedToBlock) {
                Hold(data);
                // With AdBoostsUnlocked already passed the first talk has been heard, so the page
                // visit and that talk are skipped and the wait for a boost resumes at once.
                _tutorialState = HasPassed(Passed::AdBoostsUnlocked)
                                     ? TutorialState::WaitForBoost
                                     : TutorialState::WaitForAdBoostPage;
            }
            break;
        case TutorialState::WaitForAdBoostPage:
            switch (VisitPage(data, _gameData.ui.tutorialButtons.adBoostPage, ButtonBarPage::Boosts,
                              unscaledDeltaTime, "boosts page button")) {
                case PageVisit::ButtonLost:
                    _tutorialState = TutorialState::CheckFollowState;
                    break;
                case PageVisit::Arrived:
                    _tutorialState = TutorialState::Advisor;
                    break;
                case PageVisit::Leading:
                    break;
            }
            break;
        case TutorialState::Advisor:
            Hold(data);
            if (!AdvisorStep(data, stateFlag, _monologue, _sequenceIndex)) {
                break;
            }
            // On the first visit the flag is unset: it is set here and the wait for a boost
            // follows. On the second, with _sequenceIndex at 1, it is found set and the tutorial
            // ends.
            if (HasPassed(Passed::AdBoostsUnlocked)) {
                _tutorialState = TutorialState::FinishTutorial;
            } else {
                SetPassed(Passed::AdBoostsUnlocked);
                _tutorialState = TutorialState::WaitForBoost;
            }
            break;
        case TutorialState::WaitForBoost:
            // Not holding the stage: the player may watch the video now or later.
            if (OnPage(ButtonBarPage::Boosts) && VideoReady() && allowedToBlock) {
                data.pointerData.SetPointerData(
                    _gameData.ui.tutorialButtons.adBoost + _pointerOffset, Motion::Highlight);
            }
            // Tested apart from the pointer's conditions, so a boost that starts while another
            // page is open, or while no further video is ready, still moves the tutorial on.
            if (_gameData.player.ads.adBoostActiveSeconds > 0.0) {
                _sequenceIndex = 1;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::FinishTutorial:
            SetPassed(Passed::AdBoosts);
            break;
    }
}

}  // namespace VorlApp
