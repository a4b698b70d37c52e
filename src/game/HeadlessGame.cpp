#include "game/HeadlessGame.h"

#include "app/Application.h"
#include "app/RoutineRunner.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/SceneBuilders.h"
#include "platform/DesktopNotificationService.h"

namespace VorlApp {

namespace {

std::unique_ptr<Balancing> LoadBuiltInBalancing() {
    BalancingLoadResult result = LoadBalancing(engine::ResourceFolder());
    for (const std::string& problem : result.problems) {
        engine::LogError("HeadlessGame > balancing data 'GrubbBalancing': " + problem);
    }
    return std::move(result.balancing);
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessGameOptions options)
    : _dataFolder(std::move(options.dataFolder)),
      _random(options.seed),
      _runner(std::make_unique<engine::FrameRunner>(options.frameSeconds, options.startTicks)) {
    // A game started in a process where another one ran (tests) begins with
    // fresh shared records and an application that has not quit.
    GameData::ResetInstance();
    Application::ResetForTests();
    VorlLib::RoutineRunner::ResetForTests();
    // The shared helpers made on first access (the routine runner) live on
    // this game's persistent scene, where the frames step them.
    SingletonHome::Set(&_runner->Scenes());
    _gameData = &GameData::Instance();
    _gameData->AdoptBalancing(options.balancing ? std::move(options.balancing)
                                                : LoadBuiltInBalancing());

    const engine::WallClock* wallClock =
        options.wallClock != nullptr ? options.wallClock : &_runner->Wall();
    LocalNotificationService* notifications = options.notifications;
    if (notifications == nullptr) {
        _ownedNotifications = std::make_unique<DesktopNotificationService>(_dataFolder, *wallClock);
        notifications = _ownedNotifications.get();
    }

    engine::SceneManager& scenes = _runner->Scenes();
    SceneBuilders::Register(scenes.Registry(), _gameData, &_random, &_runner->Clock());
    Application::RunOnStart(scenes);

    ApplicationContext context;
    context.wallClock = wallClock;
    context.random = &_random;
    context.notifications = notifications;
    context.dataFolder = _dataFolder;
    context.saveInBackground = options.saveInBackground;
    context.sceneManager = &scenes;
    context.gameData = _gameData;
    context.hooks = std::move(options.hooks);

    auto app = std::make_unique<Application>(std::move(context));
    _app = app.get();
    Application::SetFinder([app = _app] { return app; });
    engine::SceneObject* holder =
        scenes.PersistentScene().CreateObject(Application::FullTypeName() + " (Singleton)");
    // Attaching wakes the application: its start-up runs before any frame.
    holder->AttachComponent(std::move(app));
}

HeadlessGame::~HeadlessGame() {
    if (!_runner->HasQuit()) {
        _runner->Quit();
    }
    Application::SetFinder(nullptr);
    if (SingletonHome::Get() == &_runner->Scenes()) {
        SingletonHome::Set(nullptr);
    }
    _runner.reset();
}

bool HeadlessGame::Quit() {
    _runner->Quit();
    const std::optional<SaveWriter::Result> saved = _app->FinalSaveResult();
    return _app->IsStarted() && saved == SaveWriter::Result::Written;
}

bool HeadlessGame::IsStarted() const {
    return _app->IsStarted();
}

void HeadlessGame::AcceptPrivacyPolicy() {
    _gameData->player.hasAcceptedPrivacyPolicy = true;
    _app->HandleEvent(Application::EventTriggerSave{});
    _app->HandleEvent(GDPRControllerRequests::EventPlay{});
}

}  // namespace VorlApp
