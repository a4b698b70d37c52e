#pragma once

#include <cstdint>
#include <memory>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/UI.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class AppConnector;
class GameData;
class GameEvent;

// The UI root of the main scene: keeps the current page, opens the overlay scene, answers the
// settings and saved-battle buttons and unlocks the talents page with the first Bolts.
//
// Not here yet: the battle view's render textures per quality level (there is no quality
// benchmark yet) and the ad boost timer and button (the ad boosts page comes with the meta
// pages); the `AdBoost` button only sets its flag.
class UIController : public MonoController {
public:
    using Page = ButtonBarPage;

    static constexpr const char* kOverlaySceneName = "UIOverlay";

    enum class StateFlag : uint32_t { PlayBoostAd = 2 };

    // `gameData` none: the shared GameData::Instance().
    explicit UIController(GameData* gameData = nullptr);

    // Settings (set in the scene).
    engine::Camera* UICamera = nullptr;
    engine::SceneObject* LoadingScreen = nullptr;
    GameEvent* ResumeSavedBattle = nullptr;
    GameEvent* ClearSavedBattle = nullptr;
    GameEvent* ToggleSound = nullptr;
    GameEvent* ToggleMusic = nullptr;
    GameEvent* AdBoost = nullptr;

    void Update(const engine::FrameClock& clock) override;

    bool IsStarted() const { return _started; }
    Page NextPage() const { return _nextPage; }
    int OverlaySceneId() const { return _overlaySceneId; }

private:
    bool StartWhenReady();
    void FollowSharedRecords();

    void OnPageChanged(const Page& page);
    void OnResumeSavedBattle();
    void OnClearSavedBattle();
    void OnToggleSound();
    void OnToggleMusic();
    void OnAdBoost();

    GameData* _gameData = nullptr;
    AppConnector* _app = nullptr;
    bool _started = false;
    uint32_t _flags = 0;
    Page _nextPage = Page::Battle;
    int _overlaySceneId = -1;
    std::shared_ptr<EventWithData<Page>> _pageChanged;
};

}  // namespace VorlApp
