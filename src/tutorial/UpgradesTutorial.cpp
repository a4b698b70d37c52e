/*
 * A small state machine, stepped once per Update, that walks the player to a first talent upgrade.
 * Two questions steer it: has some talent risen above level 1, and do the Bolts pay for an
 * upgrade. The Advisor state serves three speeches, so whoever enters it first sets the sequence
 * index (0 opening, 1 on the talents page, 2 closing), and its exit is chosen from the state of
 * the game, not from that index. When the Bolts or a button are lost, it falls back to
 * CheckFollowState and can start over.
 */
#include "tutorial/UpgradesTutorial.h"

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "meta/BadgeController.h"
#include "meta/TalentsController.h"

namespace VorlApp {

namespace {

using Motion = State::TutorialData::PointerData::Motion;

}  // namespace

UpgradesTutorial::UpgradesTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->UpgradesQuestTutorialMonologue
                                              : nullptr) {}

// Level 1 does not count as raised: a saved level of 2 gives true. A missing talent list or a
// talent without a saved record counts as not raised.
bool UpgradesTutorial::SomeTalentRaised() const {
    const auto* talents = _gameData.state.talents;
    if (talents == nullptr) {
        return false;
    }
    for (const TalentsControllerTalent& talent : *talents) {
        if (talent.stateData.saved != nullptr && talent.stateData.saved->level > 1) {
            return true;
        }
    }
    return false;
}

bool UpgradesTutorial::SomeUpgradePaid() const {
    return BadgeController::CountPossibleUpgrades(_gameData.state.talents,
                                                  _gameData.player.currencies.bolts) > 0;
}

void UpgradesTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                              float unscaledDeltaTime) {
    if (HasPassed(Player::PassedTutorials::Upgrades)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            // A lost button sends the later states back here, so this check keeps the speeches
            // from starting again while that wait lasts.
            if (WaitsForLostButton()) {
                break;
            }
            if (SomeTalentRaised()) {
                // Upgraded already: only the closing words are left.
                if (allowedToBlock) {
                    Hold(data);
                    _sequenceIndex = 2;
                    _tutorialState = TutorialState::Advisor;
                }
            } else if (SomeUpgradePaid() && allowedToBlock) {
                Hold(data);
                _sequenceIndex = 0;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::Advisor:
            // The record starts blank every frame, so the hold and the page lock are written again
            // on each one.
            Hold(data);
            LockAllPages(data);
            if (!AdvisorStep(data, stateFlag, _monologue, _sequenceIndex)) {
                break;
            }
            // Tested before the payment: the upgrade may have used up the Bolts, and falling back
            // to CheckFollowState would then repeat the closing words without end.
            if (SomeTalentRaised()) {
                _tutorialState = TutorialState::FinishTutorial;
            } else if (!SomeUpgradePaid()) {
                _tutorialState = TutorialState::CheckFollowState;
            } else if (OnPage(ButtonBarPage::Talents)) {
                _tutorialState = TutorialState::WaitForUpgrade;
            } else {
                _tutorialState = TutorialState::WaitForUpgradesPage;
            }
            break;
        case TutorialState::WaitForUpgradesPage:
            if (!SomeUpgradePaid() && !SomeTalentRaised()) {
                // The Bolts were spent elsewhere: no holding the game for an upgrade it cannot buy.
                _tutorialState = TutorialState::CheckFollowState;
                break;
            }
            switch (VisitPage(data, _gameData.ui.tutorialButtons.upgradesPage,
                              ButtonBarPage::Talents, unscaledDeltaTime, "talents page button")) {
                case PageVisit::ButtonLost:
                    _tutorialState = TutorialState::CheckFollowState;
                    break;
                case PageVisit::Arrived:
                    // The second speech plays on the talents page; Advisor then finds that page
                    // open and goes on to WaitForUpgrade.
                    _sequenceIndex = 1;
                    _tutorialState = TutorialState::Advisor;
                    break;
                case PageVisit::Leading:
                    break;
            }
            break;
        case TutorialState::WaitForUpgrade:
            if (SomeTalentRaised()) {
                Hold(data);
                _sequenceIndex = 2;
                _tutorialState = TutorialState::Advisor;
                break;
            }
            if (!SomeUpgradePaid()) {
                _tutorialState = TutorialState::CheckFollowState;
                break;
            }
            // The early exits come before Hold, so a frame that gives up writes no hold, pointer
            // or page lock.
            if (ButtonLost(_gameData.ui.tutorialButtons.firstUpgrade, std::nullopt,
                           unscaledDeltaTime, "first talent's upgrade button")) {
                _tutorialState = TutorialState::CheckFollowState;
                break;
            }
            Hold(data);
            data.pointerData.SetPointerData(
                _gameData.ui.tutorialButtons.firstUpgrade + _pointerOffset, Motion::Tap);
            LockAllPages(data);
            break;
        case TutorialState::FinishTutorial:
            SetPassed(Player::PassedTutorials::Upgrades);
            break;
    }
}

}  // namespace VorlApp
