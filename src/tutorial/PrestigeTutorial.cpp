/*
 * Runs a first prestige as a state machine that handles one state per frame. CheckFollowState
 * picks one of three advisor sequences (0 as the hint, 1 on the prestige page, 2 after a prestige)
 * and the Advisor state plays it. Where the lines lead depends on the situation when they end, not
 * on the sequence played. Two bits in the player's record carry progress: PrestigeUnlocked once
 * lines have ended on the prestige page, Prestige once everything is done.
 */
#include "tutorial/PrestigeTutorial.h"

#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "meta/Prestige.h"

namespace VorlApp {

namespace {

using Motion = State::TutorialData::PointerData::Motion;
using Passed = Player::PassedTutorials;

}  // namespace

PrestigeTutorial::PrestigeTutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing),
      _monologue(tutorialBalancing != nullptr ? tutorialBalancing->PrestigeMonologue : nullptr) {}

bool PrestigeTutorial::Prestiged() const {
    return _gameData.player.battle.numPrestigeConverts > 0;
}

// CheckFollowState dereferences the prestige balancing only after this has returned true, so the
// null checks must stay. A stageIndex of 9 is passed on as 10.
bool PrestigeTutorial::PrestigeAvailable() const {
    const Balancing* balancing = _gameData.Balancing;
    if (balancing == nullptr || balancing->Prestige == nullptr) {
        return false;
    }
    const Player& player = _gameData.player;
    return Prestige::IsAvailable(*balancing->Prestige, player.battle.stage.stageIndex + 1,
                                 player.battle.numCompletedStagesInRun);
}

void PrestigeTutorial::CheckFollowState(State::TutorialData& data, bool allowed,
                                        float unscaledDeltaTime) {
    if (WaitsForLostButton()) {
        return;
    }
    if (Prestiged()) {
        if (allowed) {
            Hold(data);
            _sequenceIndex = 2;
            _tutorialState = TutorialState::Advisor;
        }
        return;
    }
    // The player has already been led to the prestige button, so the hints are not repeated; from
    // here only a completed prestige, tested above, starts the advisor again.
    if (HasPassed(Passed::PrestigeUnlocked)) {
        return;
    }
    if (OnPage(ButtonBarPage::Prestige)) {
        if (allowed) {
            Hold(data);
            _sequenceIndex = 1;
            _tutorialState = TutorialState::Advisor;
        }
        return;
    }
    if (!PrestigeAvailable()) {
        return;
    }
    // The timer adds up separate spells and is not reset when the gold suffices again: 20 s broke,
    // a rich phase and 10 s broke make 30. It also runs while blocking is not allowed.
    if (_gameData.player.currencies.gold < _gameData.state.mergeGrid.currentCardCost) {
        _brokeTimer += unscaledDeltaTime;
    }
    const PrestigeBalancing& prestige = *_gameData.Balancing->Prestige;
    if (allowed && (_gameData.player.statistic.numberOfTimesLost >= prestige.TimesDefeatedHint ||
                    _brokeTimer >= prestige.TimeBrokeSecondsHint)) {
        Hold(data);
        _sequenceIndex = 0;
        _tutorialState = TutorialState::Advisor;
    }
}

void PrestigeTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                              float unscaledDeltaTime) {
    if (HasPassed(Passed::Prestige)) {
        return;
    }
    switch (_tutorialState) {
        case TutorialState::CheckFollowState:
            CheckFollowState(data, allowedToBlock, unscaledDeltaTime);
            break;
        case TutorialState::Advisor:
            Hold(data);
            LockAllPages(data);
            if (!AdvisorStep(data, stateFlag, _monologue, _sequenceIndex)) {
                break;
            }
            if (Prestiged()) {
                _tutorialState = TutorialState::FinishTutorial;
            } else if (OnPage(ButtonBarPage::Prestige)) {
                SetPassed(Passed::PrestigeUnlocked);
                _tutorialState = TutorialState::WaitForPrestige;
            } else {
                _tutorialState = TutorialState::WaitForPrestigePage;
            }
            break;
        case TutorialState::WaitForPrestigePage:
            switch (VisitPage(data, _gameData.ui.tutorialButtons.prestigePage,
                              ButtonBarPage::Prestige, unscaledDeltaTime, "prestige page button")) {
                // VisitPage did not hold the stage in this frame, so the manager lets go, and
                // CheckFollowState stays idle until the button is back.
                case PageVisit::ButtonLost:
                    _tutorialState = TutorialState::CheckFollowState;
                    break;
                case PageVisit::Arrived:
                    _sequenceIndex = 1;
                    _tutorialState = TutorialState::Advisor;
                    break;
                case PageVisit::Leading:
                    break;
            }
            break;
        case TutorialState::WaitForPrestige:
            // Nothing is held here, so the game runs on while the player decides. The pointer has
            // to be set anew each frame because the manager resets the record.
            if (OnPage(ButtonBarPage::Prestige) && !PopupOpen()) {
                data.pointerData.SetPointerData(
                    _gameData.ui.tutorialButtons.prestigeButton + _pointerOffset,
                    Motion::Highlight);
            }
            if (Prestiged() && allowedToBlock) {
                Hold(data);
                _sequenceIndex = 2;
                _tutorialState = TutorialState::Advisor;
            }
            break;
        case TutorialState::FinishTutorial:
            SetPassed(Passed::Prestige);
            break;
    }
}

}  // namespace VorlApp
