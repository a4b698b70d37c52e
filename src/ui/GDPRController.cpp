/*
 * Polls each frame until the application is ready, then subscribes once to the popup's events.
 * Accepting records the consent in the player data and sends the save and play requests through
 * the AppConnector.
 */
#include "ui/GDPRController.h"

#include "app/AppConnector.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/UIFirstStartPopup.h"

namespace VorlApp {

void GDPRController::Update(const engine::FrameClock& clock) {
    (void)clock;
    StartWhenReady();
}

bool GDPRController::StartWhenReady() {
    if (_started) {
        return true;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    // Set before the popup check, so a missing popup is logged once and not every frame.
    _started = true;
    if (FirstStartPopup == nullptr) {
        engine::LogError(
            "GDPRController > the first-start popup is not set; consent cannot be "
            "given.");
        return true;
    }
    // A connector already on the owner is reused; one is added only when there is none.
    _app = Owner()->GetComponent<AppConnector>();
    if (_app == nullptr) {
        _app = Owner()->AddComponent<AppConnector>();
    }
    _playerData = &data.player;
    SubscribeTo(FirstStartPopup->OnAccept, Event::Action::Of<&GDPRController::OnAccept>(this));
    SubscribeTo(FirstStartPopup->OnClose, Event::Action::Of<&GDPRController::OnClose>(this));
    return true;
}

void GDPRController::OnAccept() {
    // A second press in the same frame must not ask for a second battle.
    if (_accepted || _playerData == nullptr) {
        return;
    }
    _accepted = true;
    // Written before the save request, so the consent is already in the player data when the save
    // is asked for.
    _playerData->hasAcceptedPrivacyPolicy = true;
    _app->SendEvent(Application::EventTriggerSave{});
    _app->SendEvent(EventPlay{});
}

}  // namespace VorlApp
