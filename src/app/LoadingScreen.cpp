/*
 * Links one cover's record in the game data to the Animator and canvas of its scene object. Awake
 * binds the record and registers the event listener. After that, Update carries the request from
 * the record to the animation, and the animation's events write the covered state back into the
 * same record.
 */
#include "app/LoadingScreen.h"

#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

LoadingScreen::LoadingScreen(bool isBattleScreen, GameData* gameData)
    : IsBattleScreen(isBattleScreen), _gameData(gameData) {}

// Copies the settings only. The record, animator, canvas and listener id keep their defaults until
// the copy's own Awake, so its OnDestroy cannot remove the listener of the original.
LoadingScreen::LoadingScreen(const LoadingScreen& other)
    : engine::Component(other), IsBattleScreen(other.IsBattleScreen), _gameData(other._gameData) {}

std::unique_ptr<engine::Component> LoadingScreen::Clone() const {
    return std::make_unique<LoadingScreen>(*this);
}

void LoadingScreen::Awake() {
    GameData& data = GameData::Or(_gameData);
    // The record object, not the UI that holds it: a progress reset replaces
    // the UI but hands the full-screen cover's record over to the new one.
    _loadingScreen = IsBattleScreen ? data.ui.smallLoadingScreen : data.ui.loadingScreen;
    _animator = Owner()->GetComponent<engine::Animator>();
    _canvas = Owner()->FindChild(kCanvasObjectName);
    if (_animator == nullptr) {
        engine::LogError("LoadingScreen > '" + Owner()->Name() + "' has no Animator.");
        return;
    }
    _listenerId = _animator->AddEventListener([this](const engine::AnimationEvent& event) {
        if (event.functionName == kScreenCoveredEvent) {
            AnimationEvent_ScreenCovered();
        } else if (event.functionName == kHiddenEvent) {
            AnimationEvent_LoadingScreenHidden();
        }
    });
}

void LoadingScreen::OnDestroy() {
    // The listener captures `this`, so it must not outlive this component; the animator may be
    // missing or already destroyed here.
    if (_animator != nullptr && !_animator->IsDestroyed()) {
        _animator->RemoveEventListener(_listenerId);
    }
}

void LoadingScreen::AnimationEvent_ScreenCovered() {
    if (_loadingScreen) {
        _loadingScreen->screenIsCovered = true;
    }
}

void LoadingScreen::AnimationEvent_LoadingScreenHidden() {
    if (_loadingScreen) {
        _loadingScreen->screenIsCovered = false;
    }
}

void LoadingScreen::Update(const engine::FrameClock& clock) {
    (void)clock;
    if (!_loadingScreen) {
        return;
    }
    if (_canvas != nullptr) {
        // When the request ends, shouldBeVisible is false but screenIsCovered stays true until the
        // hidden event, which keeps the canvas on while the cover leaves.
        _canvas->SetActive(_loadingScreen->shouldBeVisible || _loadingScreen->screenIsCovered);
    }
    if (_animator != nullptr) {
        _animator->SetBool(kIsLoadingParameter, _loadingScreen->shouldBeVisible);
    }
}

}  // namespace VorlApp
