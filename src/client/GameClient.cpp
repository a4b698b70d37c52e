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
#include "game/HeadlessGame.h"
#include "game/PlayRecorder.h"
#include "game/PlayScreens.h"

namespace VorlApp {

namespace {

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The recorder of --record FILE, or null (also when the file cannot be written: said once).
std::unique_ptr<PlayRecorder> OpenRecorder(const ClientOptions& options, bool& failed) {
    failed = false;
    if (!options.record) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<PlayRecorder> recorder = PlayRecorder::Open(*options.record, error);
    if (recorder == nullptr) {
        std::fprintf(stderr, "brume: %s\n", error.c_str());
        failed = true;
    }
    return recorder;
}

// Completes the record after the game quit; false when it could not be written.
bool FinishRecord(PlayRecorder* recorder) {
    if (recorder == nullptr) {
        return true;
    }
    std::string error;
    if (!recorder->Finish(error)) {
        std::fprintf(stderr, "brume: %s\n", error.c_str());
        return false;
    }
    std::printf("brume: the play is recorded in %s\n", recorder->File().string().c_str());
    return true;
}

}  // namespace

int GameClient::Run(const ClientOptions& options, const std::filesystem::path& dataFolder) {
    const bool screenshot = options.screenshot.has_value();
    engine::sdl::Window window;
    engine::sdl::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.hidden = screenshot;
    // A screenshot renders as fast as it can: the frame time is fixed anyway.
    windowOptions.vsync = !screenshot;
    if (!window.Open(windowOptions)) {
        std::fprintf(stderr, "brume: the window could not be opened (see the log above)\n");
        return 1;
    }

    bool recordFailed = false;
    std::unique_ptr<PlayRecorder> recorder = OpenRecorder(options, recordFailed);
    if (recordFailed) {
        return 1;
    }

    HeadlessGameOptions gameOptions;
    gameOptions.dataFolder = dataFolder;
    gameOptions.seed = options.seed.value_or(SeedFromClock());
    gameOptions.frameSeconds = 1.0f / 60.0f;
    gameOptions.startTicks = engine::SystemWallClock().NowTicks();
    gameOptions.recorder = recorder.get();
    HeadlessGame game(std::move(gameOptions));
    if (!game.IsStarted()) {
        std::fprintf(stderr, "brume: the game could not start (see the log above)\n");
        return 1;
    }

    PlayScreens screens(game);

    window.onPointerDown = [&](int id, engine::ui::Vec2 p) { screens.PointerDown(id, p); };
    window.onPointerMove = [&](int id, engine::ui::Vec2 p) { screens.PointerMove(id, p); };
    window.onPointerUp = [&](int id, engine::ui::Vec2 p) { screens.PointerUp(id, p); };
    window.onPointerLeave = [&](int id) { screens.PointerLeave(id); };
    // Losing focus is where a phone would pause the game: the Application saves there.
    window.onFocus = [&](bool focused) {
        if (!focused) {
            screens.CancelPointers();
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

    int frame = 0;
    int exitCode = 0;
    while (true) {
        window.PumpEvents();
        if (window.QuitRequested()) {
            break;
        }
        game.Step();
        screens.Dress();
        ++frame;

        engine::DrawList list;
        list.SetTextMeasurer(&window.Measurer());
        float time = static_cast<float>(game.Runner().Clock().UnscaledTime());
        screens.Draw(list, window.OutputSize(), time);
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
    // Quitting saves and schedules the reminder.
    game.Quit();
    if (!FinishRecord(recorder.get())) {
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace VorlApp
