#include "ui/PopupScene.h"

#include "app/AppConnector.h"
#include "app/Application.h"
#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "platform/AdManager.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/PopupController.h"
#include "ui/PopupSwitcher.h"

namespace VorlApp {

// Authored assets outlive every scene that refers to them: never freed, so no teardown order
// can leave a subscription pointing into a freed event.
GameEvent& PopupScene::ConfirmEvent() {
    static GameEvent* const event = new GameEvent();
    return *event;
}

GameEvent& PopupScene::CancelEvent() {
    static GameEvent* const event = new GameEvent();
    return *event;
}

PopupScene::Parts PopupScene::Build(engine::Scene& scene, GameData* gameData,
                                    const engine::WallClock* clock) {
    if (clock == nullptr) {
        if (Application* app = Application::Instance()) {
            clock = app->Context().wallClock;
        }
    }
    Parts parts;
    parts.object = scene.CreateObject(kObjectName);
    // The desktop's videos are the game's own bonus video, as long as the data says.
    const GameData& data = GameData::Or(gameData);
    auto video = std::make_shared<DesktopRewardedAdService>(
        data.Balancing != nullptr && data.Balancing->AdBoosts != nullptr
            ? data.Balancing->AdBoosts->BonusVideoSeconds
            : DesktopRewardedAdService::kDefaultClipSeconds);
    parts.adManager = parts.object->AddComponent<AdManager>(
        std::move(video), DesktopRewardedAdService::kGameId, false, clock);
    parts.object->AddComponent<AppConnector>();

    PopupController::Services services;
    services.gameData = gameData;
    services.adManager = parts.adManager;
    services.wallClock = clock;
    parts.controller = parts.object->AddComponent<PopupController>(std::move(services));
    parts.controller->PopupConfirm = &ConfirmEvent();
    parts.controller->PopupCancel = &CancelEvent();

    parts.switcher = parts.object->AddComponent<PopupSwitcher>(gameData);
    parts.switcher->Confirmed = &ConfirmEvent();
    parts.switcher->Cancel = &CancelEvent();
    return parts;
}

}  // namespace VorlApp
