#include "client/GameClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "engine/sdl/Window.h"
#include "engine/ui/EventSystem.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/AdManager.h"
#include "ui/BattleScreen.h"
#include "ui/FirstStartScreen.h"
#include "ui/LoadingCoverView.h"
#include "ui/PageScreen.h"
#include "ui/PopupScreen.h"
#include "ui/PopupSwitcher.h"

namespace VorlApp {

namespace {

constexpr const char* kBattleScreenObject = "BattleScreen";
constexpr const char* kFirstStartScreenObject = "FirstStartScreen";
constexpr const char* kPopupScreenObject = "PopupScreen";
constexpr const char* kPageScreenObject = "PageScreen";
// Canvas units the finger must travel before a press becomes a drag.
constexpr float kDragThreshold = 10.0f;

// Finds a screen component on its object in a loaded scene, or null.
template <typename T>
T* FindScreen(engine::SceneManager& scenes, const char* sceneName, const char* objectName) {
    engine::Scene* scene = scenes.GetSceneByName(sceneName);
    if (scene == nullptr) {
        return nullptr;
    }
    engine::SceneObject* object = scene->FindObject(objectName);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Puts the screens into the game's scenes as they load: the scenes hold the game's own
// objects, the client adds what the player sees and touches.
class ScreenDresser {
public:
    ScreenDresser(HeadlessGame& game, engine::ui::EventSystem& events)
        : _game(game), _events(events) {}

    void Dress() {
        engine::SceneManager& scenes = _game.Runner().Scenes();
        if (engine::Scene* battle = scenes.GetSceneByName(Application::s_battleSceneName)) {
            // The screen shows the scene's own grid controller, built with the scene.
            MergeGridController* grid = nullptr;
            for (const auto& root : battle->RootObjects()) {
                if (grid == nullptr) {
                    grid = root->GetComponentInChildren<MergeGridController>(true);
                }
            }
            if (grid != nullptr && battle->FindObject(kBattleScreenObject) == nullptr) {
                engine::SceneObject* object = battle->CreateObject(kBattleScreenObject);
                auto* screen = object->AddComponent<BattleScreen>(_game.Data(), *grid);
                _events.AddCanvas(&screen->Canvas());
            }
        }
        // The page bar and its pages sit on the main scene, beside the UI root they talk to.
        if (engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName)) {
            if (main->FindObject(kPageScreenObject) == nullptr) {
                engine::SceneObject* object = main->CreateObject(kPageScreenObject);
                auto* screen = object->AddComponent<PageScreen>(_game.Data());
                _events.AddCanvas(&screen->Canvas());
            }
        }
        // The popup views join the popup flow's switcher, wherever the game put it.
        if (_popups == nullptr) {
            if (auto* switcher = scenes.FindObjectOfType<PopupSwitcher>(true)) {
                if (engine::Scene* scene = switcher->Owner()->GetScene()) {
                    engine::SceneObject* object = scene->CreateObject(kPopupScreenObject);
                    _popups = object->AddComponent<PopupScreen>(_game.Data());
                    _popups->Attach(*switcher, scenes.FindObjectOfType<AdManager>(true));
                    _popupsToken = _popups->LifeToken();
                    _events.AddCanvas(&_popups->Canvas());
                }
            }
        } else if (_popupsToken.expired()) {
            _popups = nullptr;
        }
        if (engine::Scene* first = scenes.GetSceneByName(Application::s_gdprSceneName)) {
            if (first->FindObject(kFirstStartScreenObject) == nullptr) {
                engine::SceneObject* object = first->CreateObject(kFirstStartScreenObject);
                auto* screen = object->AddComponent<FirstStartScreen>(_game.Data(), _game.App());
                _events.AddCanvas(&screen->Canvas());
            }
        }
    }

    void Draw(engine::DrawList& list, engine::ui::Vec2 pixels, float time) {
        engine::SceneManager& scenes = _game.Runner().Scenes();
        if (auto* battle = FindScreen<BattleScreen>(scenes, Application::s_battleSceneName,
                                                    kBattleScreenObject)) {
            battle->Canvas().SetScreenSize(pixels);
            battle->Canvas().Draw(list);
        }
        if (auto* pages =
                FindScreen<PageScreen>(scenes, Application::s_mainSceneName, kPageScreenObject)) {
            if (pages->Canvas().active) {
                pages->Canvas().SetScreenSize(pixels);
                pages->Canvas().Draw(list);
            }
        }
        if (auto* first = FindScreen<FirstStartScreen>(scenes, Application::s_gdprSceneName,
                                                       kFirstStartScreenObject)) {
            first->Canvas().SetScreenSize(pixels);
            first->Canvas().Draw(list);
        }
        if (_popups != nullptr && !_popupsToken.expired()) {
            _popups->Canvas().SetScreenSize(pixels);
            _popups->Canvas().Draw(list);
        }
        // The prestige transition covers the screen the same way while the run is reset.
        float cover = std::max(LoadingCoverView::Coverage(scenes),
                               LoadingCoverView::PrestigeCoverage(scenes));
        // Before the first scene is up there is nothing to show but the cover.
        if (!_anyScreen(scenes)) {
            cover = 1.0f;
        }
        LoadingCoverView::Draw(list, {0, 0, pixels.x, pixels.y}, cover, time);
    }

private:
    static bool _anyScreen(engine::SceneManager& scenes) {
        return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr ||
               scenes.GetSceneByName(Application::s_gdprSceneName) != nullptr;
    }

    HeadlessGame& _game;
    engine::ui::EventSystem& _events;
    PopupScreen* _popups = nullptr;
    std::weak_ptr<int> _popupsToken;
};

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int GameClient::Run(const ClientOptions& options, const std::filesystem::path& dataFolder) {
    const bool screenshot = options.screenshot.has_value();
    engine::sdl::Window window;
    engine::sdl::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.hidden = screenshot;
    // A screenshot renders as fast as it can: each picture is one fixed frame of game time.
    windowOptions.vsync = !screenshot;
    windowOptions.paced = !screenshot;
    if (!window.Open(windowOptions)) {
        std::fprintf(stderr, "brume: the window could not be opened (see the log above)\n");
        return 1;
    }

    HeadlessGameOptions gameOptions;
    gameOptions.dataFolder = dataFolder;
    gameOptions.seed = options.seed.value_or(SeedFromClock());
    gameOptions.frameSeconds = 1.0f / 60.0f;
    gameOptions.startTicks = engine::SystemWallClock().NowTicks();
    // A save costs the frame only its text; the disk is the writer thread's.
    gameOptions.saveInBackground = true;
    // Played, the game dates its saves and the time away on the real calendar; a screenshot
    // keeps the virtual one that moves with its fixed frames, so the picture replays.
    engine::SystemWallClock realCalendar;
    if (!screenshot) {
        gameOptions.wallClock = &realCalendar;
    }
    HeadlessGame game(std::move(gameOptions));
    if (!game.IsStarted()) {
        std::fprintf(stderr, "brume: the game could not start (see the log above)\n");
        return 1;
    }

    engine::ui::EventSystem events;
    events.SetDragThreshold(kDragThreshold);
    ScreenDresser dresser(game, events);

    window.onPointerDown = [&](int id, engine::ui::Vec2 p) { events.PointerDown(id, p); };
    window.onPointerMove = [&](int id, engine::ui::Vec2 p) { events.PointerMove(id, p); };
    window.onPointerUp = [&](int id, engine::ui::Vec2 p) { events.PointerUp(id, p); };
    window.onPointerLeave = [&](int id) { events.PointerLeave(id); };
    // Losing focus is where a phone would pause the game: the Application saves there.
    window.onFocus = [&](bool focused) {
        if (!focused) {
            events.CancelAll();
            game.Pause();
        } else {
            game.Resume();
        }
    };
    window.onPause = [&](bool paused) {
        if (paused) {
            game.Pause();
        } else {
            game.Resume();
        }
    };

    // Played, the frames follow the real clock: as many fixed frames as the real time since the
    // last picture holds, whatever the display's rate or the machine's speed.
    auto realSeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const double realStart = realSeconds();
    game.RunRealTime(realStart);
    int frame = 0;
    int exitCode = 0;
    while (true) {
        window.PumpEvents();
        if (window.QuitRequested()) {
            break;
        }
        if (screenshot) {
            game.Step();
        } else {
            game.RunRealTime(realSeconds());
        }
        dresser.Dress();
        ++frame;

        engine::DrawList list;
        list.SetTextMeasurer(&window.Measurer());
        float time = static_cast<float>(game.Runner().Clock().UnscaledTime());
        dresser.Draw(list, window.OutputSize(), time);
        window.BeginFrame();
        window.Draw(list);
        if (screenshot && frame >= options.frames) {
            if (!window.SaveScreenshot(*options.screenshot)) {
                exitCode = 1;
            }
            window.EndFrame();
            break;
        }
        window.EndFrame();
    }
    char pace[160];
    std::snprintf(pace, sizeof pace, "GameClient > %d pictures, %.2f s of game time in %.2f s",
                  frame, game.Runner().Clock().UnscaledTime(), realSeconds() - realStart);
    engine::LogInfo(pace);
    // Quitting saves and schedules the reminder. A last save that did not reach the file is a
    // failed run, said on the last line.
    if (!game.Quit()) {
        std::fprintf(stderr,
                     "brume: the last save could not be written to %s; the progress since the "
                     "last save that was written is lost\n",
                     dataFolder.string().c_str());
        return 1;
    }
    return exitCode;
}

}  // namespace VorlApp
