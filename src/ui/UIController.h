#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/State.h"
#include "core/UI.h"
#include "engine/RenderTarget.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class AppConnector;
class GameData;
class GameEvent;

// The UI root of the main scene: shows the battle view's layers through the render textures of
// the quality level, keeps the current page, opens the overlay scene, answers the settings and
// saved-battle buttons and unlocks the talents page with the first Bolts.
//
// Not here yet: the ad boost timer and button (the ad boosts page comes with the meta pages);
// the `AdBoost` button only sets its flag.
class UIController : public MonoController {
public:
    using Page = ButtonBarPage;

    static constexpr const char* kOverlaySceneName = "UIOverlay";

    enum class StateFlag : uint32_t { PlayBoostAd = 2 };

    // `gameData` none: the shared GameData::Instance().
    explicit UIController(GameData* gameData = nullptr);

    using Quality = State::QualitySettings::Quality;

    // Settings (set in the scene).
    engine::Camera* UICamera = nullptr;
    // The battle view's two layers (scenery, units), in the battle scene's screen; they may come
    // and go with it.
    std::weak_ptr<engine::RawImage> EnvironmentRawImage;
    std::weak_ptr<engine::RawImage> UnitsRawImage;
    // Render textures per quality level, in the order Low, Middle, High, Ultra.
    std::array<engine::RenderTarget, 4> EnvironmentRenderT;
    std::array<engine::RenderTarget, 4> UnitRenderT;
    engine::SceneObject* LoadingScreen = nullptr;
    GameEvent* ResumeSavedBattle = nullptr;
    GameEvent* ClearSavedBattle = nullptr;
    GameEvent* ToggleSound = nullptr;
    GameEvent* ToggleMusic = nullptr;
    GameEvent* AdBoost = nullptr;

    void Update(const engine::FrameClock& clock) override;

    bool IsStarted() const { return _started; }
    Page NextPage() const { return _nextPage; }
    // The quality whose textures the raw images show; none before the first frame.
    std::optional<Quality> CurrentQuality() const { return _currentQuality; }
    // How often the textures were put into the raw images.
    int TextureSwitches() const { return _textureSwitches; }
    int OverlaySceneId() const { return _overlaySceneId; }

private:
    bool StartWhenReady();
    void FollowSharedRecords();
    // Puts the quality's textures into the raw images when the quality or the images changed.
    void UpdateQuality(const State::QualitySettings& quality);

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
    std::optional<Quality> _currentQuality;
    // The images the textures were put into, to notice a battle view that came anew.
    std::weak_ptr<engine::RawImage> _appliedEnvironment;
    std::weak_ptr<engine::RawImage> _appliedUnits;
    int _textureSwitches = 0;
    std::shared_ptr<EventWithData<Page>> _pageChanged;
};

}  // namespace VorlApp
