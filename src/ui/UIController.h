#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "app/Event.h"
#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/State.h"
#include "core/UI.h"
#include "engine/RenderTarget.h"
#include "platform/AdManager.h"

namespace engine {
class Camera;
class SceneObject;
class WallClock;
}  // namespace engine

namespace VorlApp {

class AppConnector;
class GameData;
class GameEvent;
struct AdBoostsBalancing;

// The UI root of the main scene: shows the battle view's layers through the render textures of
// the quality level, keeps the current page, opens the overlay scene, answers the settings and
// saved-battle buttons, unlocks the talents page with the first Bolts and runs the ad boost
// timer: the boosts page's button asks for a rewarded video, a video watched to its end fills the
// timer (AdBoostTimer), and the timer runs down in real time and while the game is away.
class UIController : public MonoController {
public:
    // Its own OnApplicationFocus below takes other arguments; the component's stays callable.
    using engine::Component::OnApplicationFocus;
    using Page = ButtonBarPage;

    static constexpr const char* kOverlaySceneName = "UIOverlay";

    enum class StateFlag : uint32_t { PlayBoostAd = 2 };

    static constexpr AdManager::AdID _adBoostID = AdManager::AdID::AdBoost;
    static constexpr const char* kAdBoostContext = "ad_boost";

    // `gameData` none: the shared GameData::Instance(). `wallClock` dates the time away and the
    // daily ad counters; none: the application's clock.
    explicit UIController(GameData* gameData = nullptr,
                          const engine::WallClock* wallClock = nullptr);
    ~UIController() override;

    // The rewarded videos (set in the scene); none: the boost button never works.
    void SetAdManager(AdManager* adManager) {
        _adManager = adManager;
        _adManagerLife = adManager != nullptr ? adManager->LifeToken() : nullptr;
    }
    // Where save and analytics requests go; none: the AppConnector on the controller's object.
    void SetRequestSink(std::function<void(const Application::Request&)> sink) {
        _sendRequest = std::move(sink);
    }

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
    const std::shared_ptr<AdManager::AdRequest>& AdRequest() const { return _adRequest; }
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
    void OnApplicationFocus();

    // The ad boost timer's frame (after the page has its segments).
    void StepAdBoostTimer(float unscaledDeltaSeconds);
    // The time since the last save counts against the timer (at start and on every return).
    void CountTimeAway();
    void Send(const Application::Request& request);
    int64_t NowTicks() const;
    AdManager* Ads() const { return _adManagerLife.expired() ? nullptr : _adManager; }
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
    std::shared_ptr<Event> _focusEvent;
    const engine::WallClock* _wallClock = nullptr;
    const AdBoostsBalancing* _adBoostsBalancing = nullptr;
    AdManager* _adManager = nullptr;
    // The manager's scene object may go before this one.
    std::weak_ptr<int> _adManagerLife;
    std::shared_ptr<AdManager::AdRequest> _adRequest;
    std::function<void(const Application::Request&)> _sendRequest;
};

}  // namespace VorlApp
