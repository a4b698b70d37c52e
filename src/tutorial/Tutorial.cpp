/*
 * Shared steps from which the concrete tutorials build their states. Some write wishes into the
 * frame's record (sentence, pointer, page, hold), others query the player and the UI. IsBlocking
 * and the record are cleared by the manager before an update, so a step has to be repeated in
 * every frame its effect should last. VisitPage, ButtonLost and WaitsForLostButton together keep a
 * missing button from holding the game forever.
 */
#include "tutorial/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "balancing/Balancing.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "meta/Prestige.h"

namespace VorlApp {

Tutorial::Tutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : _gameData(gameData), _tutorialBalancing(tutorialBalancing) {}

void Tutorial::Update(State::TutorialData& /*data*/, int32_t /*stateFlag*/, bool /*allowedToBlock*/,
                      float /*unscaledDeltaTime*/) {}

void Tutorial::LockAllPages(State::TutorialData& data) {
    data.pagesActive.reset();
}

// Blocks even in the frame that returns true, so the stage is released by the caller's next state
// at the earliest. The sentence is a pointer into the balancing data, which must outlive its use.
bool Tutorial::AdvisorStep(State::TutorialData& data, int32_t stateFlag,
                           const TutorialMonologue* monologue, int index) {
    IsBlocking = true;
    if (monologue == nullptr || monologue->Monologues.Sequences.empty()) {
        return true;
    }
    // Tested before the popup, because the manager clears the flag after this frame; waiting for
    // the popup first would lose the signal.
    if ((stateFlag & StateFlag::AdvisorDone) != 0) {
        return true;
    }
    // A popup comes first: the advisor waits for it to close.
    if (PopupOpen()) {
        return false;
    }
    const auto& sequences = monologue->Monologues.Sequences;
    const int last = static_cast<int>(sequences.size()) - 1;
    // With three sequences an index of 5 shows the last one, 2. The empty check above keeps the
    // upper bound from being -1, which std::clamp does not allow.
    data.tutorialSentence = &sequences[static_cast<size_t>(std::clamp(index, 0, last))].Sentences;
    return false;
}

bool Tutorial::PageLocked(ButtonBarPage page) const {
    const Player& player = _gameData.player;
    switch (page) {
        case ButtonBarPage::Boosts:
            return !player.HasFeature(Player::UnlockedFeatures::AdBoosts);
        case ButtonBarPage::Talents:
            return !player.HasFeature(Player::UnlockedFeatures::Talents);
        case ButtonBarPage::Prestige: {
            const Balancing* balancing = _gameData.Balancing;
            return balancing == nullptr || balancing->Prestige == nullptr ||
                   !Prestige::IsAvailable(*balancing->Prestige, player.battle.stage.stageIndex + 1,
                                          player.battle.numCompletedStagesInRun);
        }
        default:
            return false;
    }
}

bool Tutorial::ButtonMissing(const engine::Vector3& button,
                             std::optional<ButtonBarPage> page) const {
    if (page.has_value() && PageLocked(*page)) {
        return true;
    }
    return _gameData.ui.tutorialButtons.published && button == engine::Vector3{};
}

bool Tutorial::ButtonLost(const engine::Vector3& button, std::optional<ButtonBarPage> page,
                          float unscaledDeltaTime, const char* what) {
    if (!ButtonMissing(button, page)) {
        // Only an unbroken absence counts: one frame with the button present starts the grace
        // over.
        _missingButtonSeconds = 0.0f;
        return false;
    }
    // A NaN or infinite frame time would make the comparison with the grace fail and give up on
    // the button at once.
    if (std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f) {
        _missingButtonSeconds += unscaledDeltaTime;
    }
    if (_missingButtonSeconds < kMissingButtonGraceSeconds) {
        return false;
    }
    _missingButtonSeconds = 0.0f;
    // Keeps the address, not the value, so that a later move of the button is noticed. The caller
    // must therefore pass a long-lived field, such as one of the UI's tutorialButtons, and never a
    // temporary.
    _lostButton = &button;
    _lostPage = page;
    if (!_warnedOfLostButton) {
        _warnedOfLostButton = true;
        engine::LogWarning(std::string("Tutorial > the ") + what +
                           " it points at is not on screen; the tutorial waits without holding "
                           "the game until it is.");
    }
    return true;
}

// Belongs at the start of a follow state. The call that finds the button back also forgets it, so
// following calls return false right away.
bool Tutorial::WaitsForLostButton() {
    if (_lostButton == nullptr) {
        return false;
    }
    if (ButtonMissing(*_lostButton, _lostPage)) {
        return true;
    }
    _lostButton = nullptr;
    return false;
}

bool Tutorial::HasPassed(Player::PassedTutorials bit) const {
    return _gameData.player.HasPassed(bit);
}

// Adds the bit to those already set, leaving the progress of the other tutorials intact.
void Tutorial::SetPassed(Player::PassedTutorials bit) {
    _gameData.player.passedTutorials = _gameData.player.passedTutorials | bit;
}

bool Tutorial::PopupOpen() const {
    return _gameData.ui.currentPopUp != UI::PopupID::None;
}

void Tutorial::Hold(State::TutorialData& data) {
    IsBlocking = true;
    data.pauseBattle = true;
    data.canSpawnNewCards = false;
}

bool Tutorial::OnPage(ButtonBarPage page) const {
    return _gameData.ui.buttonBar.currentPage == page;
}

Tutorial::PageVisit Tutorial::VisitPage(State::TutorialData& data, const engine::Vector3& button,
                                        ButtonBarPage page, float unscaledDeltaTime,
                                        const char* what) {
    // Checked before SendToPage, which would hold the stage again in the very frame the step gives
    // up. During the grace the player is still led, and can still arrive.
    if (ButtonLost(button, page, unscaledDeltaTime, what)) {
        return PageVisit::ButtonLost;
    }
    return SendToPage(data, button, page) ? PageVisit::Arrived : PageVisit::Leading;
}

bool Tutorial::SendToPage(State::TutorialData& data, const engine::Vector3& button,
                          ButtonBarPage page) {
    Hold(data);
    data.pointerData.SetPointerData(button + _pointerOffset,
                                    State::TutorialData::PointerData::Motion::Tap);
    data.highlightedPage = page;
    return OnPage(page);
}

}  // namespace VorlApp
