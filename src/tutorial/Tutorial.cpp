#include "tutorial/Tutorial.h"

#include <algorithm>

#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

Tutorial::Tutorial(GameData& gameData, const TutorialBalancing* tutorialBalancing)
    : _gameData(gameData), _tutorialBalancing(tutorialBalancing) {}

void Tutorial::Update(State::TutorialData& /*data*/, int32_t /*stateFlag*/, bool /*allowedToBlock*/,
                      float /*unscaledDeltaTime*/) {}

void Tutorial::LockAllPages(State::TutorialData& data) {
    data.pagesActive.reset();
}

bool Tutorial::AdvisorStep(State::TutorialData& data, int32_t stateFlag,
                           const TutorialMonologue* monologue, int index) {
    IsBlocking = true;
    if (monologue == nullptr || monologue->Monologues.Sequences.empty()) {
        return true;
    }
    if ((stateFlag & StateFlag::AdvisorDone) != 0) {
        return true;
    }
    // A popup comes first: the advisor waits for it to close.
    if (PopupOpen()) {
        return false;
    }
    const auto& sequences = monologue->Monologues.Sequences;
    const int last = static_cast<int>(sequences.size()) - 1;
    data.tutorialSentence = &sequences[static_cast<size_t>(std::clamp(index, 0, last))].Sentences;
    return false;
}

bool Tutorial::HasPassed(Player::PassedTutorials bit) const {
    return _gameData.player.HasPassed(bit);
}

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

bool Tutorial::SendToPage(State::TutorialData& data, const engine::Vector3& button,
                          ButtonBarPage page) {
    Hold(data);
    data.pointerData.SetPointerData(button + _pointerOffset,
                                    State::TutorialData::PointerData::Motion::Tap);
    data.highlightedPage = page;
    return OnPage(page);
}

}  // namespace VorlApp
