#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/ApplicationContext.h"
#include "app/ApplicationRequests.h"
#include "app/Singleton.h"
#include "core/SaveWriter.h"
#include "engine/Component.h"

namespace engine {
class SceneOperation;
}

namespace VorlApp {

class Application;

// The one long-lived object of the game. It loads the save, sets up the
// player, keeps the registry of open scenes, switches between the first-start
// scene and the battle behind the loading cover, resets progress on request,
// writes the save every few idle seconds and on request, and schedules the
// reminder notification when the game goes to the background or quits.
class Application : public Singleton<Application> {
public:
    static constexpr const char* kTypeName = "VorlApp.Application";

    static constexpr const char* s_mainSceneName = "Main";
    static constexpr const char* s_battleSceneName = "GrubbBattle";
    static constexpr const char* s_loadingSceneName = "UILoadingScreen";
    static constexpr const char* s_gdprSceneName = "UIFirstStart";

    // Seconds of idle time after which the game saves by itself.
    static constexpr float kSaveIntervalSeconds = 5.0f;
    // Frames the cover stays up after its last request ended, counting the
    // frame in which the request ended.
    static constexpr int kLoadingScreenFrameDelay = 5;

    enum class State : int32_t {
        Idle = 0,
        LoadingGDPR = 1,
        Loading = 2,
        LoadingBattle_Start = 3,
        ResetProgress_Start = 4,
        ResetProgress_WaitForBattle = 5,
        ResetProgress_WaitForScenes = 6,
    };

    enum class StateFlag : int32_t {
        StartBattle = 1,
        ResumeBattle = 2,
        StartUI = 4,
        WriteSaveGame = 8,
        ResetProgress = 16,
        RestartBattle = 32,
        StartGDPR = 64,
    };

    enum class SceneUpdateState : int32_t {
        Idle = 0,
        DestroyScene = 1,
        LoadScene = 2,
    };

    // One registered scene.
    struct SceneContext {
        int id = -1;
        std::string sceneName;
        std::shared_ptr<engine::SceneOperation> currentRequest;
        bool isLoaded = false;
        // Holders of the scene; at 0 or below it is unloaded.
        int refCount = 1;
    };

    // Requests of the application's own.
    struct EventTriggerHotResume {};
    struct EventTriggerSave {};
    struct TrackingEvent {
        std::string name;
        TrackingData data;
    };
    struct AdTrackingEvent {
        std::string context;
        std::string action;
    };

    // Every request HandleEvent knows; monostate stands for "no request".
    using Request =
        std::variant<std::monostate, GDPRControllerRequests::EventPlay,
                     UIControllerRequests::EventResumeBattle, BattleControllerRequests::ExitBattle,
                     EventTriggerHotResume, EventTriggerSave, AdTrackingEvent, TrackingEvent,
                     CheatsControllerRequests::ResetProgress>;

    // Made on first access without services: it then refuses to start.
    Application();
    explicit Application(ApplicationContext context);
    ~Application() override;

    // The start-up hook of the game: the engine's quitting notice schedules
    // the reminder and writes the save, on whatever instance is alive then.
    static void RunOnStart(engine::SceneManager& sceneManager);

    // --- scene registry ---------------------------------------------------
    int AddScene(const std::string& sceneName);
    int AddPreloadedScene(const std::string& sceneName);
    void RemoveScene(int id);
    bool IsSceneLoaded(int id) const;
    bool IsSceneLoaded(const std::string& sceneName) const;
    bool IsAnySceneUnloading() const;

    // --- requests and services --------------------------------------------
    // Any request type: a type the application does not know is logged as
    // "Unhandled event!" and ignored.
    template <typename T>
    void HandleEvent(const T& evt);
    void HandleEvent(const Request& evt);

    // Saves the player. While the writer waits after a failure the request is kept for later,
    // unless `attempt` is `Now` (pause and quit: there may be no later).
    void WriteSaveGame(SaveWriter::Attempt attempt = SaveWriter::Attempt::WhenReady);
    void HotResume();
    void ScheduleLocalAlarms();

    // --- lifecycle --------------------------------------------------------
    // The start-up; runs once (Awake calls it on a scene object).
    void Startup();
    // One frame step.
    void Step(float unscaledDeltaTime);
    void OnPaused(bool paused);
    void OnQuitting();

    // --- component hooks --------------------------------------------------
    int ExecutionOrder() const override { return -1000; }
    void Update(const engine::FrameClock& clock) override;

    // --- inspection -------------------------------------------------------
    State GetState() const { return _state; }
    int32_t Flags() const { return _flags; }
    bool HasFlag(StateFlag flag) const { return (_flags & static_cast<int32_t>(flag)) != 0; }
    float TimeSinceLastSave() const { return _timeSinceLastSave; }
    SceneUpdateState GetSceneUpdateState() const { return _sceneUpdateState; }
    const std::list<SceneContext>& Scenes() const { return _scenes; }
    const SceneContext* FindScene(int id) const;
    int MainSceneId() const { return _mainSceneId; }
    int SubSceneId() const { return _subSceneId; }
    int LoadingScreenSceneId() const { return _loadingScreenSceneId; }
    int ActiveScene() const { return _activeScene; }
    bool DidInitializeAdAndTracking() const { return _didInitializeAdAndTracking; }
    bool IsStarted() const { return _started; }
    const ApplicationContext& Context() const { return _context; }
    const SaveWriter* Writer() const { return _saveWriter.get(); }
    // The outcome of the save made when the game quit: Written when the player's last progress
    // is on disk, Failed when it is not (also when the writer did not finish within
    // SaveWriter::kFlushTimeout); none before the game quit (or when it never started).
    std::optional<SaveWriter::Result> FinalSaveResult() const { return _finalSaveResult; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartAdsAndTracking();
    // Steps the state machine and gives the new save-timer value.
    float UpdateState(float unscaledDeltaTime);
    // A progress reset keeps the save it throws away beside the new one (bounded in number).
    static constexpr int kMaxSavesKeptAside = 100;
    void KeepSaveAsideBeforeReset() const;
    void ResetProgressRecords();
    void UpdateLoadingScreens();
    void UpdateScenes();
    void UpdateActiveScene();
    SceneContext* Find(int id);
    void Erase(const SceneContext* context);
    int64_t NowTicks() const;
    const Balancing* BalancingData() const;

    ApplicationContext _context;
    LocalNotificationService* GameNotificationsManager = nullptr;
    std::shared_ptr<AnalyticsBridge> _pyxoSdk;
    GameData* _gameData = nullptr;
    std::unique_ptr<SaveWriter> _saveWriter;
    std::optional<int64_t> _startTimeStamp;
    State _state = State::Idle;
    int32_t _flags = 0;
    // A save asked for but not yet written (the writer is waiting after a
    // failure); kept beyond the frame so the request is not lost.
    bool _savePending = false;
    std::optional<SaveWriter::Result> _finalSaveResult;
    float _timeSinceLastSave = 0.0f;
    int _mainSceneId = -1;
    int _subSceneId = -1;
    std::string _subSceneName;
    int _loadingScreenSceneId = -1;
    int _loadingScreenFrameDelay = 0;
    int _smallLoadingScreenFrameDelay = 0;
    bool _didInitializeAdAndTracking = false;
    SceneUpdateState _sceneUpdateState = SceneUpdateState::Idle;
    int _activeScene = 0;
    int _nextSceneId = 0;
    std::vector<int> _initialScenes;
    std::list<SceneContext> _scenes;
    SceneContext* _currentSceneContext = nullptr;
    bool _started = false;
};

namespace detail {
template <typename T, typename Variant>
struct IsRequestAlternative;
template <typename T, typename... Alternatives>
struct IsRequestAlternative<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};
}  // namespace detail

template <typename T>
void Application::HandleEvent(const T& evt) {
    if constexpr (std::is_same_v<T, Request>) {
        HandleEvent(static_cast<const Request&>(evt));
    } else if constexpr (detail::IsRequestAlternative<T, Request>::value) {
        HandleEvent(Request{evt});
    } else {
        (void)evt;
        engine::LogWarning("Unhandled event!");
    }
}

}  // namespace VorlApp
