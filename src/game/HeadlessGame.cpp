/*
 * Assembles a playable game around a frame runner and lets the caller advance it by frames or by
 * time. The constructor's order matters: the recorder's header is taken before the application can
 * touch the save, shared state is reset before the new game uses it, and attaching the application
 * starts it. Single steps, pause, resume and quit go to the recorder first and then to the runner.
 * Runs by time are recorded afterwards, when their number of frames is known. Destruction quits a
 * game still running and then takes down the shared hooks and the scenes.
 */
#include "game/HeadlessGame.h"

#include <fstream>
#include <iterator>

#include "app/Application.h"
#include "app/RoutineRunner.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Version.h"
#include "game/AdsStartup.h"
#include "game/PlayRecord.h"
#include "game/PlayRecorder.h"
#include "game/SceneBuilders.h"
#include "platform/DesktopNotificationService.h"
#include "tutorial/TutorialManager.h"

namespace VorlApp {

namespace {

// Problems are logged and do not stop the start; whatever the loader produced is handed on.
std::unique_ptr<Balancing> LoadBuiltInBalancing() {
    BalancingLoadResult result = LoadBalancing(engine::ResourceFolder());
    for (const std::string& problem : result.problems) {
        engine::LogError("HeadlessGame > balancing data 'GrubbBalancing': " + problem);
    }
    return std::move(result.balancing);
}

// What a recorded play starts from; the save is read before the Application reads it.
PlayRecordHeader RecordHeader(const HeadlessGameOptions& options,
                              const std::filesystem::path& dataFolder) {
    PlayRecordHeader header;
    header.version = std::string(engine::Version());
    header.data = PlayRecord::DataFingerprint(engine::ResourceFolder());
    header.seed = options.seed;
    header.frameSeconds = options.frameSeconds;
    header.startTicks = options.startTicks;
    const std::filesystem::path save = dataFolder / "brume_save.json";
    std::error_code error;
    // The error_code form does not throw: without a save, the header keeps its default start save.
    if (std::filesystem::is_regular_file(save, error)) {
        std::ifstream in(save, std::ios::binary);
        header.startSave =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return header;
}

}  // namespace

// The wall clock is built from the runner's clock, so the runner has to be initialized first;
// members are initialized in the order the class declares them.
HeadlessGame::HeadlessGame(HeadlessGameOptions options)
    : _dataFolder(std::move(options.dataFolder)),
      _random(options.seed),
      _runner(std::make_unique<engine::FrameRunner>(options.frameSeconds, options.startTicks)),
      _wall(std::make_unique<PlayClock>(
          _runner->Clock(), options.startTicks,
          options.wallClock != nullptr ? *options.wallClock : _runner->Wall())),
      _recorder(options.recorder) {
    if (_recorder != nullptr) {
        PlayRecordHeader header = RecordHeader(options, _dataFolder);
        // The runner refuses a frame time that is not above 0; the record says what it used.
        header.frameSeconds = _runner->FrameSeconds();
        _recorder->Begin(header);
    }
    // Replayed answers win over recording: when both are given, wall readings are not passed to
    // the recorder here.
    if (options.replayedWallClock) {
        _wall->SetAnswer(std::move(options.replayedWallClock));
    } else if (_recorder != nullptr) {
        // The source is read once and that same value is both recorded and returned, so the record
        // holds exactly what the game was told. The recorder is held by plain pointer and must
        // outlive its use here.
        _wall->SetAnswer(
            [recorder = _recorder, wall = _wall.get()](uint64_t reading, int64_t calendarTicks) {
                const int64_t ticks = wall->Source().NowTicks();
                recorder->WallReading(reading, calendarTicks, ticks);
                return ticks;
            });
    }
    // A game started in a process where another one ran (tests) begins with
    // fresh shared records and an application that has not quit.
    GameData::ResetInstance();
    Application::ResetForTests();
    VorlLib::RoutineRunner::ResetForTests();
    // The shared helpers made on first access (the routine runner) live on
    // this game's persistent scene, where the frames step them.
    SingletonHome::Set(&_runner->Scenes());
    _gameData = &GameData::Instance();
    // A balancing passed in by the caller replaces the built-in files, which are then not loaded.
    _gameData->AdoptBalancing(options.balancing ? std::move(options.balancing)
                                                : LoadBuiltInBalancing());

    // A service passed in stays the caller's. The fallback is owned here and uses the game's own
    // wall clock, so its times agree with the rest of the game.
    LocalNotificationService* notifications = options.notifications;
    if (notifications == nullptr) {
        _ownedNotifications = std::make_unique<DesktopNotificationService>(_dataFolder, *_wall);
        notifications = _ownedNotifications.get();
    }

    engine::SceneManager& scenes = _runner->Scenes();
    SceneBuilders::Register(scenes.Registry(), _gameData, &_random, &_runner->Clock());
    Application::RunOnStart(scenes);

    ApplicationContext context;
    context.wallClock = _wall.get();
    context.random = &_random;
    context.notifications = notifications;
    context.dataFolder = _dataFolder;
    context.saveInBackground = options.saveInBackground;
    context.sceneManager = &scenes;
    context.gameData = _gameData;
    context.hooks = std::move(options.hooks);
    context.requireEveryHook = options.requireEveryHook;
    // Both programs have rewarded ads: the desktop's own bonus video, started after consent.
    if (!context.hooks.initializeAds) {
        engine::SceneObject* startupObject = scenes.PersistentScene().CreateObject("AdsStartup");
        _adsStartup = startupObject->AddComponent<AdsStartup>(*_gameData);
        context.hooks.initializeAds = [startup = _adsStartup] { startup->Request(); };
    }

    auto app = std::make_unique<Application>(std::move(context));
    // Ownership passes to the scene object below, so this plain pointer is valid as long as the
    // runner's scenes are.
    _app = app.get();
    // Set before attaching, so code run by the start-up can already find the application.
    Application::SetFinder([app = _app] { return app; });
    engine::SceneObject* holder =
        scenes.PersistentScene().CreateObject(Application::FullTypeName() + " (Singleton)");
    // Attaching wakes the application: its start-up runs before any frame.
    holder->AttachComponent(std::move(app));
    // Comes after the start-up, so it works on the player record as the start-up left it.
    if (options.tutorialsPassed) {
        const Balancing* balancing = _gameData->Balancing;
        TutorialManager::PassAll(_gameData->player,
                                 balancing != nullptr ? balancing->Tutorials : nullptr);
    }
}

HeadlessGame::~HeadlessGame() {
    // Quitting comes first, while the finder, the singleton home and the scenes are still in place
    // for the final save.
    if (!_runner->HasQuit()) {
        Quit();
    }
    Application::SetFinder(nullptr);
    // A game created later may have set its own home, which must stay.
    if (SingletonHome::Get() == &_runner->Scenes()) {
        SingletonHome::Set(nullptr);
    }
    // Done by hand so that the scenes, and the application in them, go before the members they
    // point to, such as the random source, the wall clock and the notifications.
    _runner.reset();
}

void HeadlessGame::Step() {
    // Written before the frame runs, so wall readings made during the frame follow its step in the
    // record. After the quit nothing more is written.
    if (_recorder != nullptr && !_runner->HasQuit()) {
        _recorder->Step(_runner->FrameSeconds());
    }
    _runner->Step();
}

void HeadlessGame::Run(int frames) {
    // Ends early when the game quits by itself during a frame.
    for (int i = 0; i < frames && !_runner->HasQuit(); ++i) {
        Step();
    }
}

int HeadlessGame::RunFor(double seconds) {
    // The recorded count is the difference of the runner's counter: from 120 to 180 is written as
    // 60 steps.
    const int64_t before = _runner->FramesRun();
    const int frames = _runner->RunFor(seconds);
    // Nothing else reaches the game between these frames, so they are written as one run.
    if (_recorder != nullptr) {
        _recorder->Steps(_runner->FramesRun() - before, _runner->FrameSeconds());
    }
    return frames;
}

void HeadlessGame::Pause() {
    if (_recorder != nullptr) {
        _recorder->Pause();
    }
    _runner->Pause();
}

void HeadlessGame::Resume() {
    if (_recorder != nullptr) {
        _recorder->Resume();
    }
    _runner->Resume();
}

int HeadlessGame::RunRealTime(double realNowSeconds) {
    const int64_t before = _runner->FramesRun();
    const int frames = _runner->RunRealTime(realNowSeconds);
    // The record gets the frames that ran, not the real time that was passed in.
    if (_recorder != nullptr) {
        _recorder->Steps(_runner->FramesRun() - before, _runner->FrameSeconds());
    }
    return frames;
}

bool HeadlessGame::Quit() {
    // A second call, such as the destructor's after an explicit quit, adds no second quit to the
    // record.
    if (_recorder != nullptr && !_runner->HasQuit()) {
        _recorder->Quit();
    }
    _runner->Quit();
    const std::optional<SaveWriter::Result> saved = _app->FinalSaveResult();
    // An absent result compares unequal to Written, so a quit without a final save returns false,
    // as does an application that never started.
    return _app->IsStarted() && saved == SaveWriter::Result::Written;
}

bool HeadlessGame::IsStarted() const {
    return _app->IsStarted();
}

// The flag is set before the save event, so the save it triggers can contain the consent; the play
// event follows last.
void HeadlessGame::AcceptPrivacyPolicy() {
    _gameData->player.hasAcceptedPrivacyPolicy = true;
    _app->HandleEvent(Application::EventTriggerSave{});
    _app->HandleEvent(GDPRControllerRequests::EventPlay{});
}

}  // namespace VorlApp
