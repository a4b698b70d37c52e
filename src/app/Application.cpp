/*
 * Drives the game one frame at a time: a registry of scenes counted by their holders, a state
 * machine that switches between them behind a loading cover, and the saving of the player record.
 * Several events merely set a bit in _flags; the next Step gives these bits to UpdateState, saves
 * if needed, then clears them. UpdateState adds and releases registry entries, while UpdateScenes
 * does the loading and answers through isLoaded or by erasing an entry. Startup must succeed
 * first: until it sets _started, stepping, pausing and quitting do nothing.
 */
#include "app/Application.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "app/Guid.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneOperation.h"
#include "engine/WallClock.h"
#include "platform/LocalNotificationService.h"

namespace VorlApp {

namespace {

constexpr int kTargetFrameRate = 60;
constexpr int32_t kSecondsPerDay = 86400;
// The 24LL makes the product 64 bits wide: 24 * 3600 is 86400 seconds, then multiplied by the
// ticks in a second.
constexpr int64_t kReminderDelayTicks = 24LL * 3600 * engine::kTicksPerSecond;

using Flag = Application::StateFlag;
// The enumerators are masks already, not bit positions, so they are combined without a shift.
constexpr int32_t Bit(Flag flag) {
    return static_cast<int32_t>(flag);
}
bool Has(int32_t flags, Flag flag) {
    return (flags & Bit(flag)) != 0;
}

// The play time of one interval, as the save's int counter can still hold it:
// a clock that went backwards adds nothing, and the counter saturates instead
// of wrapping into negative play time.
int32_t ClampedPlayTime(int32_t lifeTimeSeconds, int64_t intervalTicks) {
    // Whole seconds count and a fraction is dropped. With 2147483640 seconds already played and an
    // interval of 10 seconds, room is 7, so 7 is added and the counter stops at its maximum.
    const int64_t seconds = std::max<int64_t>(intervalTicks / engine::kTicksPerSecond, 0);
    const int64_t room =
        std::numeric_limits<int32_t>::max() - std::max<int32_t>(lifeTimeSeconds, 0);
    return static_cast<int32_t>(std::min<int64_t>(seconds, room));
}

}  // namespace

Application::Application() = default;

Application::Application(ApplicationContext context) : _context(std::move(context)) {}

Application::~Application() = default;

void Application::RunOnStart(engine::SceneManager& sceneManager) {
    // The handler looks the Application up when the game quits instead of capturing it now, so one
    // that is gone by then is skipped.
    sceneManager.AddQuittingHandler([] {
        if (Application* app = Application::Instance()) {
            app->OnQuitting();
        }
    });
}

// --- scene registry -----------------------------------------------------------

int Application::AddScene(const std::string& sceneName) {
    // Holders of the same scene name share one entry and one id. This also finds an entry that was
    // released but not yet erased, and raising its count is what calls off the unload or has the
    // scene opened again.
    for (SceneContext& context : _scenes) {
        if (context.sceneName == sceneName) {
            context.refCount += 1;
            return context.id;
        }
    }
    SceneContext context;
    context.id = _nextSceneId++;
    context.sceneName = sceneName;
    // The entry is only registered here; UpdateScenes finds it not yet loaded and opens it in its
    // turn.
    _scenes.push_back(std::move(context));
    return _scenes.back().id;
}

int Application::AddPreloadedScene(const std::string& sceneName) {
    SceneContext context;
    context.id = _nextSceneId++;
    context.sceneName = sceneName;
    context.isLoaded = true;
    _scenes.push_back(std::move(context));
    return _scenes.back().id;
}

// Lowers the count and nothing more; the unloading is left to UpdateScenes. An id without an entry
// is ignored, so UpdateState can release _subSceneId even when that scene failed to load and the
// id was set to -1.
void Application::RemoveScene(int id) {
    if (SceneContext* context = Find(id)) {
        context->refCount -= 1;
    }
}

bool Application::IsSceneLoaded(int id) const {
    const SceneContext* context = FindScene(id);
    return context != nullptr && context->isLoaded;
}

// Stricter than the lookup by id: a scene whose last holder has let go no longer counts as loaded
// here, even before its unload begins.
bool Application::IsSceneLoaded(const std::string& sceneName) const {
    return std::any_of(_scenes.begin(), _scenes.end(), [&](const SceneContext& context) {
        return context.refCount > 0 && context.isLoaded && context.sceneName == sceneName;
    });
}

// True from the moment the last hold is released until the entry is erased or asked for again, so
// it also covers scenes still waiting for their unload to start.
bool Application::IsAnySceneUnloading() const {
    return std::any_of(_scenes.begin(), _scenes.end(),
                       [](const SceneContext& context) { return context.refCount <= 0; });
}

const Application::SceneContext* Application::FindScene(int id) const {
    for (const SceneContext& context : _scenes) {
        if (context.id == id) {
            return &context;
        }
    }
    return nullptr;
}

Application::SceneContext* Application::Find(int id) {
    // The cast is allowed because this method is not const, so the entries it reaches are not
    // const either.
    return const_cast<SceneContext*>(FindScene(id));
}

// Compares addresses rather than names, so exactly this entry goes. The caller's reference to it
// is dead afterwards, which is why the callers log the scene's name before they call this.
void Application::Erase(const SceneContext* context) {
    _scenes.remove_if([&](const SceneContext& entry) { return &entry == context; });
    if (_currentSceneContext == context) {
        _currentSceneContext = nullptr;
    }
}

// --- requests -------------------------------------------------------------------

void Application::HandleEvent(const Request& evt) {
    struct Visitor {
        Application& app;
        void operator()(const GDPRControllerRequests::EventPlay&) const {
            app._flags |= Bit(Flag::StartBattle);
        }
        void operator()(const UIControllerRequests::EventResumeBattle&) const {
            app._flags |= Bit(Flag::ResumeBattle);
        }
        void operator()(const BattleControllerRequests::ExitBattle&) const {
            // The battle has wound down for a reset: nothing else asked for in
            // this frame still applies to the run being thrown away.
            app._flags = Bit(Flag::StartUI) | Bit(Flag::RestartBattle);
        }
        void operator()(const EventTriggerHotResume&) const { app.HotResume(); }
        void operator()(const EventTriggerSave&) const { app._flags |= Bit(Flag::WriteSaveGame); }
        void operator()(const AdTrackingEvent& ad) const {
            // Before start-up has set the game data there are no counters to report, so the event
            // is dropped.
            if (app._gameData == nullptr) {
                return;
            }
            const Player::Statistic& statistic = app._gameData->player.statistic;
            TrackingEvent tracking{"video_ad",
                                   {{"context", ad.context},
                                    {"action", ad.action},
                                    {"ads_watched_total", statistic.adsWatched},
                                    {"ads_watched_today", statistic.adsWatchedToday},
                                    {"ads_offered_total", statistic.adsOffered},
                                    {"ads_offered_today", statistic.adsOfferedToday}}};
            (*this)(tracking);
        }
        void operator()(const TrackingEvent& tracking) const {
            if (app._pyxoSdk) {
                app._pyxoSdk->TrackEvent(tracking.name, tracking.data);
            }
        }
        void operator()(const CheatsControllerRequests::ResetProgress&) const {
            app._flags |= Bit(Flag::ResetProgress);
        }
        void operator()(const std::monostate&) const { engine::LogWarning("Unhandled event!"); }
    };
    std::visit(Visitor{*this}, evt);
}

// Runs on its own event and again when a battle loads. Clearing the list makes the second call
// harmless: it finds no ids, so no hold is released twice.
void Application::HotResume() {
    for (int id : _initialScenes) {
        RemoveScene(id);
    }
    _initialScenes.clear();
    if (_gameData != nullptr) {
        _gameData->state.appHasCustomSceneSetup = false;
    }
}

int64_t Application::NowTicks() const {
    return _context.wallClock != nullptr ? _context.wallClock->NowTicks() : 0;
}

// Balancing given in the context wins over the game data's own. The second source needs _gameData,
// so Startup sets that before it calls this.
const Balancing* Application::BalancingData() const {
    if (_context.balancing != nullptr) {
        return _context.balancing;
    }
    return _gameData != nullptr ? _gameData->Balancing : nullptr;
}

// Stamps the record with the current time and the play time, then hands it to the writer. What
// could not be written stays marked in _savePending, and Step tries again. Before Startup has
// created the writer this does nothing.
void Application::WriteSaveGame(SaveWriter::Attempt attempt) {
    if (_gameData == nullptr || !_saveWriter) {
        return;
    }
    if (attempt == SaveWriter::Attempt::WhenReady && !_saveWriter->CanWrite()) {
        // The device failed a moment ago; the writer says when to try again and
        // the request waits for it.
        _savePending = true;
        return;
    }
    Player& player = _gameData->player;
    const int64_t now = NowTicks();
    // The time stamp and the play time are set before the save, so that they are part of what is
    // written.
    player.timeStampOfLastSaveInSeconds = engine::SecondsFromTicks(now);
    if (_startTimeStamp) {
        player.lifeTimeSeconds += ClampedPlayTime(player.lifeTimeSeconds, now - *_startTimeStamp);
    }
    // Moves on even if the save below fails. The interval is already added to the record, and a
    // retry 5 seconds later adds just those 5 seconds instead of counting the whole stretch twice.
    _startTimeStamp = now;
    const SaveWriter::Result result = GameData::Save(*_gameData, *_saveWriter, attempt);
    if (result == SaveWriter::Result::Written || result == SaveWriter::Result::Queued) {
        // A queued save that fails later makes the writer want a retry (Step).
        _savePending = false;
        _timeSinceLastSave = 0.0f;
    } else {
        _savePending = true;
    }
}

// Plans one reminder 24 hours from now. Pausing and quitting both call it, and without a
// notification service it does nothing.
void Application::ScheduleLocalAlarms() {
    if (GameNotificationsManager == nullptr) {
        return;
    }
    GameNotification notification;
    notification.channelId = "channel_id";
    notification.title = "Collect all those Coins now!";
    notification.body = "Your Jellys destroyed a bunch of Bots.";
    notification.deliveryTimeTicks = NowTicks() + kReminderDelayTicks;
    notification.largeIcon = "icon_large";
    notification.smallIcon = "icon_small";
    GameNotificationsManager->Schedule(notification);
}

// --- lifecycle ------------------------------------------------------------------

void Application::Awake() {
    Startup();
}

// Checks what the game cannot run without, then sets up services, save, player and first scenes in
// that order. A second call returns at once. A failed check leaves _started false, so the later
// calls from the engine stay without effect.
void Application::Startup() {
    if (_started) {
        return;
    }
    if (_context.wallClock == nullptr || _context.random == nullptr ||
        _context.sceneManager == nullptr) {
        engine::LogError(
            "Application > started without its clock, random source or scene manager; the game "
            "does not start.");
        return;
    }
    _gameData = &GameData::Or(_context.gameData);
    const Balancing* balancing = BalancingData();
    if (balancing == nullptr) {
        engine::LogError("Application > the balancing data did not load; the game does not start.");
        // Cleared again, so that events and saves arriving after the failed start find no game
        // data to work on.
        _gameData = nullptr;
        return;
    }
    _started = true;

    if (_context.requireEveryHook) {
        for (std::string_view missing : _context.hooks.Missing()) {
            engine::LogError("Application > the start-up hook '" + std::string(missing) +
                             "' is not set; the game runs without that service.");
        }
    }
    if (_context.hooks.setTargetFrameRate) {
        _context.hooks.setTargetFrameRate(kTargetFrameRate);
    }
    if (_context.hooks.keepScreenOn) {
        _context.hooks.keepScreenOn();
    }
    _startTimeStamp = NowTicks();
    SaveWriter::Options saveOptions;
    saveOptions.mode =
        _context.saveInBackground ? SaveWriter::Mode::Background : SaveWriter::Mode::Synchronous;
    // Must exist before the new player's id is saved below, since WriteSaveGame returns early
    // without a writer.
    _saveWriter = std::make_unique<SaveWriter>(_context.dataFolder, std::move(saveOptions));

    GameNotificationsManager = _context.notifications;
    if (GameNotificationsManager != nullptr) {
        GameNotificationsManager->Initialize(
            {{"channel_id", "Default Game Channel", "Generic notifications"}});
    }
    if (_context.hooks.initializeAudio) {
        _context.hooks.initializeAudio();
    }
    if (_context.hooks.initializeQuality) {
        _context.hooks.initializeQuality();
    }

    // A save that cannot be used is already kept aside by the loader, so the
    // first write below never destroys it.
    std::unique_ptr<GameData> loaded =
        GameData::LoadFromJSON(_context.dataFolder, *_context.wallClock);
    // Only a save of the same version is taken over. With another version, or with no usable save,
    // the player already in _gameData stays, and Init runs on whichever one remains.
    if (loaded && loaded->player.version == _gameData->player.version) {
        _gameData->player = std::move(loaded->player);
    }
    Player& player = _gameData->player;
    player.Init(*balancing);

    // An empty id marks a player who has none yet. The new id is handed to the writer at once
    // instead of waiting for the next timed save.
    if (player.playerId.empty()) {
        player.playerId = Guid::NewGuid(*_context.random).ToString();
        WriteSaveGame();
    }

    // An id other than -1 is already held and is kept. UpdateScenes takes unloaded entries from
    // the front of the list, so of two new entries the main scene opens before the loading screen.
    if (_mainSceneId == -1) {
        _mainSceneId = AddScene(s_mainSceneName);
    }
    if (_loadingScreenSceneId == -1) {
        _loadingScreenSceneId = AddScene(s_loadingSceneName);
    }
    // The first Step picks this flag up in the Idle state and starts loading the scene it stands
    // for.
    _flags |= Bit(player.hasAcceptedPrivacyPolicy ? Flag::StartBattle : Flag::StartGDPR);
    _gameData->state.appIsReady = true;
}

void Application::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

// The order matters: the writer goes first so that a failed background save is known before this
// frame decides about saving, and the covers are updated after UpdateState so that a request made
// this frame shows this frame.
void Application::Step(float unscaledDeltaTime) {
    if (!_started) {
        return;
    }
    _saveWriter->Step(unscaledDeltaTime);
    if (_saveWriter->RetryWanted()) {
        _savePending = true;
    }
    StartAdsAndTracking();
    // UpdateState returns zero while scenes are changing, so the timed save waits for idle time. A
    // requested or pending save does not wait for that.
    _timeSinceLastSave = UpdateState(unscaledDeltaTime);
    if (Has(_flags, Flag::WriteSaveGame) || _savePending ||
        _timeSinceLastSave > kSaveIntervalSeconds) {
        WriteSaveGame();
    }
    // Flags live for one Step. A request that the current state did not look at is dropped here
    // and not kept for later.
    _flags = 0;
    UpdateLoadingScreens();
    UpdateScenes();
}

// Waits until the privacy policy is accepted, which may happen in the middle of a run, and then
// acts once.
void Application::StartAdsAndTracking() {
    const Player& player = _gameData->player;
    if (!player.hasAcceptedPrivacyPolicy || _didInitializeAdAndTracking) {
        return;
    }
    _didInitializeAdAndTracking = true;
    // The publisher's bridge and the ad service are not part of this build
    // yet; without their hooks the run simply has no analytics and no ads.
    if (_context.hooks.buildPyxoSdk) {
        _pyxoSdk = _context.hooks.buildPyxoSdk();
    }
    if (_pyxoSdk) {
        // The user id is set before session_start is sent, so that the first event already belongs
        // to the player.
        _pyxoSdk->SetGameUserId(player.playerId);
    }
    // The days are whole ones: 200000 seconds of play divide by 86400 to 2.
    HandleEvent(TrackingEvent{"session_start",
                              {{"lifetime_seconds", player.lifeTimeSeconds},
                               {"lifetime_days", player.lifeTimeSeconds / kSecondsPerDay}}});
    if (_context.hooks.initializeAds) {
        _context.hooks.initializeAds();
    }
}

// Advances the state machine by at most one state and returns the new time since the last save. In
// Idle, and on the way back to it, the count goes on, so 12.0 with a frame of 0.5 gives 12.5; in
// the other states it returns 0.
float Application::UpdateState(float unscaledDeltaTime) {
    VorlApp::State& state = _gameData->state;
    UI& ui = _gameData->ui;
    const float keepCounting = _timeSinceLastSave + unscaledDeltaTime;

    switch (_state) {
        case State::Idle:
            // One request starts per frame, and the order of the tests is the priority: a reset
            // goes before a battle, and a battle before the privacy screen.
            if (Has(_flags, Flag::ResetProgress)) {
                // Each way out of Idle raises the cover request by one, and Loading lowers it
                // again whether the scene opened or failed. A new path has to keep this balance,
                // or the cover stays up or drops too soon.
                state.numLoadingScreenRequests += 1;
                _state = State::ResetProgress_Start;
                return 0.0f;
            }
            if (Has(_flags, Flag::StartBattle)) {
                state.numLoadingScreenRequests += 1;
                _state = State::LoadingBattle_Start;
                return 0.0f;
            }
            if (Has(_flags, Flag::StartGDPR)) {
                state.numLoadingScreenRequests += 1;
                _state = State::LoadingGDPR;
                return 0.0f;
            }
            return keepCounting;

        case State::LoadingGDPR:
            // The scene is asked for once the screen is covered, so the player does not see the
            // change.
            if (ui.loadingScreen->screenIsCovered) {
                _subSceneId = AddScene(s_gdprSceneName);
                _subSceneName = s_gdprSceneName;
                _state = State::Loading;
            }
            return 0.0f;

        case State::Loading:
            if (IsSceneLoaded(_subSceneId)) {
                state.numLoadingScreenRequests -= 1;
                _state = State::Idle;
                return keepCounting;
            }
            if (FindScene(_subSceneId) == nullptr) {
                // The loader dropped the scene it could not open; waiting on
                // it would keep the game behind the cover for good.
                engine::LogError("Application > gave up waiting for scene '" + _subSceneName +
                                 "', which could not be loaded.");
                _subSceneId = -1;
                state.numLoadingScreenRequests -= 1;
                _state = State::Idle;
                return keepCounting;
            }
            return 0.0f;

        case State::LoadingBattle_Start:
            if (ui.loadingScreen->screenIsCovered) {
                HotResume();
                state.battle = VorlApp::State::Battle{};
                // After a reset this id has no entry any more and the call does nothing; otherwise
                // it releases the scene shown until now.
                RemoveScene(_subSceneId);
                _subSceneId = AddScene(s_battleSceneName);
                _subSceneName = s_battleSceneName;
                _state = State::Loading;
            }
            return 0.0f;

        case State::ResetProgress_Start:
            if (ui.loadingScreen->screenIsCovered) {
                // Asks the battle to wind down. Its answer is the ExitBattle event, whose
                // RestartBattle flag the next state waits for.
                state.battle.exitBattle = true;
                _state = State::ResetProgress_WaitForBattle;
            }
            return 0.0f;

        case State::ResetProgress_WaitForBattle:
            if (Has(_flags, Flag::RestartBattle)) {
                RemoveScene(_subSceneId);
                _state = State::ResetProgress_WaitForScenes;
            }
            return 0.0f;

        case State::ResetProgress_WaitForScenes:
            // The old battle must be gone from the registry first. If its entry were still there,
            // AddScene would find it by name and hand back the old scene, and the records would be
            // replaced while its objects still use them.
            if (!IsAnySceneUnloading()) {
                ResetProgressRecords();
                _state = State::LoadingBattle_Start;
            }
            return 0.0f;
    }
    return 0.0f;
}

// Copies the save file to a numbered name before the progress is wiped. Without a data folder or a
// save there is nothing to keep, and the reset goes on either way.
void Application::KeepSaveAsideBeforeReset() const {
    if (_context.dataFolder.empty()) {
        return;
    }
    namespace fs = std::filesystem;
    const fs::path save = _context.dataFolder / std::string(SaveFile::kSaveFileName);
    std::error_code ec;
    if (!fs::is_regular_file(save, ec)) {
        return;
    }
    // The first free name, so that no earlier reset's save is ever replaced.
    for (int n = 1; n <= kMaxSavesKeptAside; ++n) {
        const fs::path aside =
            _context.dataFolder / ("brume_save_before_reset_" + std::to_string(n) + ".json");
        // Looks at the name itself and does not follow links, so a link to a missing file also
        // counts as taken. With 1 and 2 in use, the copy becomes number 3.
        if (fs::exists(fs::symlink_status(aside, ec))) {
            continue;
        }
        // The copy is made under a temporary name and renamed when complete, so a copy that breaks
        // off does not leave a partial file under a numbered name.
        const fs::path temporary = _context.dataFolder / "brume_save_before_reset.tmp";
        fs::copy_file(save, temporary, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            fs::rename(temporary, aside, ec);
        }
        if (ec) {
            fs::remove(temporary, ec);
            engine::LogError(
                "Application > the save could not be kept aside before the "
                "progress reset: " +
                ec.message());
        } else {
            engine::LogInfo("Application > the save before the progress reset is kept as '" +
                            aside.string() + "'.");
        }
        // One free name gets one attempt: after a failure the higher numbers are not tried.
        return;
    }
    engine::LogWarning("Application > " + std::to_string(kMaxSavesKeptAside) +
                       " saves are already kept aside from earlier resets; this one is not.");
}

// Puts fresh records in place of the old ones and carries over the player's id and the loading
// cover. The copy of the save comes first, before a later write can replace the file.
void Application::ResetProgressRecords() {
    KeepSaveAsideBeforeReset();
    GameData& data = *_gameData;
    const std::string playerId = data.player.playerId;
    data.player = Player{};
    data.player.playerId = playerId;

    data.state = VorlApp::State{};
    data.state.appIsReady = true;
    // The fresh state would forget the request raised when the reset began. It is set to 1 again
    // because the battle load that follows does not raise it, and Loading then brings it from 1 to
    // 0.
    data.state.numLoadingScreenRequests = 1;

    // The cover components stay bound to the record they took at creation.
    std::shared_ptr<UI::LoadingScreen> cover = data.ui.loadingScreen;
    data.ui = UI{};
    data.ui.loadingScreen = std::move(cover);

    data.player.Init(*BalancingData());
}

// Keeps a cover up for a few frames after its last request ends, so that it does not flicker
// between two loads. With a delay of 3, the frames after the last request count 2, 1, 0: the cover
// shows for two more and hides on the third.
void Application::UpdateLoadingScreens() {
    VorlApp::State& state = _gameData->state;
    UI& ui = _gameData->ui;
    auto cover = [](int requests, int& delay, UI::LoadingScreen& screen) {
        if (requests >= 1) {
            delay = kLoadingScreenFrameDelay;
            screen.shouldBeVisible = true;
        } else {
            delay = std::max(0, delay - 1);
            screen.shouldBeVisible = delay > 0;
        }
    };
    cover(state.numLoadingScreenRequests, _loadingScreenFrameDelay, *ui.loadingScreen);
    cover(state.numBattleLoadingScreenRequests, _smallLoadingScreenFrameDelay,
          *ui.smallLoadingScreen);
}

// Works on one scene at a time, with at most one step per frame. Idle picks an entry, and the
// other two states start its request and then poll it. _currentSceneContext must be null on every
// return to Idle, because the search for a scene to load is skipped otherwise.
void Application::UpdateScenes() {
    engine::SceneManager& scenes = *_context.sceneManager;
    switch (_sceneUpdateState) {
        case SceneUpdateState::Idle: {
            for (SceneContext& context : _scenes) {
                // Released scenes are looked for first, so unloading goes before loading.
                if (context.refCount <= 0) {
                    _currentSceneContext = &context;
                    context.currentRequest.reset();
                    _sceneUpdateState = SceneUpdateState::DestroyScene;
                    break;
                }
            }
            if (_currentSceneContext == nullptr) {
                for (SceneContext& context : _scenes) {
                    if (!context.isLoaded) {
                        _currentSceneContext = &context;
                        _sceneUpdateState = SceneUpdateState::LoadScene;
                        break;
                    }
                }
            }
            break;
        }

        case SceneUpdateState::LoadScene: {
            SceneContext& context = *_currentSceneContext;
            // No request means the load has not begun. The same state therefore starts it on one
            // frame and waits for it on later ones.
            if (!context.currentRequest) {
                context.currentRequest = scenes.LoadSceneAsync(context.sceneName);
                if (!context.currentRequest) {
                    engine::LogError("Could not load scene '" + context.sceneName + "'.");
                    // Erasing the entry is how UpdateState learns of the failure: it no longer
                    // finds the id and stops waiting.
                    Erase(&context);
                    _sceneUpdateState = SceneUpdateState::Idle;
                }
            } else if (context.currentRequest->IsDone()) {
                context.currentRequest.reset();
                // Set even if the last holder let go during the load. Idle then finds the count at
                // zero and unloads the scene in the normal way.
                context.isLoaded = true;
                _currentSceneContext = nullptr;
                _sceneUpdateState = SceneUpdateState::Idle;
            }
            break;
        }

        case SceneUpdateState::DestroyScene: {
            SceneContext& context = *_currentSceneContext;
            if (!context.currentRequest) {
                if (context.refCount > 0) {
                    // Asked for again before the unload began: it stays open.
                    _currentSceneContext = nullptr;
                    _sceneUpdateState = SceneUpdateState::Idle;
                    break;
                }
                if (!context.isLoaded) {
                    // Released before it was ever opened: there is nothing to
                    // unload, only the entry to forget.
                    Erase(&context);
                    _sceneUpdateState = SceneUpdateState::Idle;
                    break;
                }
                // From now on the scene is going away; a holder that comes
                // back meanwhile must not see it as open.
                context.isLoaded = false;
                context.currentRequest = scenes.UnloadSceneAsync(context.sceneName);
                if (!context.currentRequest) {
                    engine::LogError("Could not unload scene '" + context.sceneName + "'.");
                    Erase(&context);
                    _sceneUpdateState = SceneUpdateState::Idle;
                }
            } else if (context.currentRequest->IsDone()) {
                context.currentRequest.reset();
                if (context.refCount > 0) {
                    // Asked for again while it was unloading: the holder keeps
                    // its id, and the loader opens the scene anew.
                    _currentSceneContext = nullptr;
                } else {
                    Erase(&context);
                }
                // Runs after the unload has finished, whether the entry was erased or is about to
                // be loaded again.
                scenes.UnloadUnusedAssets();
                _sceneUpdateState = SceneUpdateState::Idle;
            }
            break;
        }
    }
    UpdateActiveScene();
}

// Follows the scene id the game state asks for. If that scene is missing or not loaded yet,
// _activeScene stays as it was, so the request is tried again on the next frame.
void Application::UpdateActiveScene() {
    const int target = _gameData->state.activeSceneId;
    if (target == _activeScene) {
        return;
    }
    const SceneContext* context = FindScene(target);
    if (context == nullptr || !context->isLoaded) {
        return;
    }
    _activeScene = target;
    engine::SceneManager& scenes = *_context.sceneManager;
    if (engine::Scene* scene = scenes.GetSceneByName(context->sceneName)) {
        scenes.SetActiveScene(scene);
    }
}

void Application::OnApplicationPause(bool paused) {
    OnPaused(paused);
}

// Pausing saves, waits for the writer and then plans the reminder. Resuming tells the UI that the
// focus is back, once the game is ready.
void Application::OnPaused(bool paused) {
    if (!_started) {
        return;
    }
    if (paused) {
        // The process may never come back from the background: what the
        // player did since the last idle save goes to the file now, even
        // while the writer waits after a failure.
        WriteSaveGame(SaveWriter::Attempt::Now);
        // Bounded: a hanging device must not hold the pause; a failure is logged by the
        // writer and retried once the game runs again.
        _saveWriter->Flush(SaveWriter::kFlushTimeout);
        ScheduleLocalAlarms();
    } else if (_gameData->state.appIsReady) {
        // Events and saving need no restart here: Step carries on with the next frame and picks up
        // a pending save by itself.
        _gameData->ui.OnApplicationFocus->Raise();
    }
}

void Application::OnQuitting() {
    if (!_started) {
        return;
    }
    // The last chance to keep the progress: no wait after a failure holds it back.
    WriteSaveGame(SaveWriter::Attempt::Now);
    // The flush waits for a queued save up to the time limit, and its result is kept as the
    // outcome of the final save.
    _finalSaveResult = _saveWriter->Flush(SaveWriter::kFlushTimeout);
    ScheduleLocalAlarms();
}

}  // namespace VorlApp
