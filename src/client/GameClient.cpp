#include "client/GameClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "audio/AudioLibrary.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/Window.h"
#include "game/HeadlessGame.h"
#include "game/PlayRecorder.h"
#include "game/PlayScreens.h"
#include "platform/PyxoSdkBuilder.h"
#include "presentation/QualityManager.h"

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
// Where a screenshot's calendar starts: the moment the save in `folder` was written, so the
// picture shows the game as it was left, whatever day it is taken (a save made by the simulator
// on its own calendar would otherwise greet the picture with a year's "Welcome back"). Without a
// readable stamp, the real now. The game itself reads and checks the save afterwards.
int64_t ScreenshotCalendarStart(const std::filesystem::path& folder) {
    const int64_t now = engine::SystemWallClock().NowTicks();
    const SaveFile::ReadResult read = SaveFile::Read(folder);
    if (read.status != SaveFile::ReadStatus::Read) {
        return now;
    }
    const nlohmann::json save = nlohmann::json::parse(read.content, nullptr, false);
    if (!save.is_object()) {
        return now;
    }
    const auto stamp = save.find("timeStampOfLastSaveInSeconds");
    // The same bound as the save's own: at most 9999-12-31.
    constexpr int64_t kLatestSeconds = 315'537'897'599;
    if (stamp == save.end() || !stamp->is_number_integer()) {
        return now;
    }
    const int64_t seconds = stamp->get<int64_t>();
    return seconds > 0 && seconds <= kLatestSeconds ? seconds * engine::kTicksPerSecond : now;
}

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
    // Made before the game and gone after it: the game's sources play on its mixer.
    engine::sdl::SdlAudioDevice audio;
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

    bool recordFailed = false;
    std::unique_ptr<PlayRecorder> recorder = OpenRecorder(options, recordFailed);
    if (recordFailed) {
        return 1;
    }

    HeadlessGameOptions gameOptions;
    gameOptions.dataFolder = dataFolder;
    gameOptions.seed = options.seed.value_or(SeedFromClock());
    gameOptions.frameSeconds = 1.0f / 60.0f;
    gameOptions.startTicks =
        screenshot ? ScreenshotCalendarStart(dataFolder) : engine::SystemWallClock().NowTicks();
    // A save costs the frame only its text; the disk is the writer thread's.
    gameOptions.saveInBackground = true;
    // Played, the game dates its saves and the time away on the real calendar; a screenshot
    // keeps the virtual one that moves with its fixed frames, so the picture replays.
    engine::SystemWallClock realCalendar;
    if (!screenshot) {
        gameOptions.wallClock = &realCalendar;
    }
    gameOptions.recorder = recorder.get();
    // The game's "screen never sleeps". Its frame rate needs no hook here: the game steps fixed
    // frames of 1/60 s on the real clock, and the display's rate only paces the pictures.
    gameOptions.hooks.keepScreenOn = [&window] { window.KeepScreenOn(); };
    // A screenshot runs unpaced, faster than its sound could play, so it stays silent unless
    // an audio driver is named (the tests name SDL's disk driver to hear what the game plays).
    if (!screenshot || std::getenv("SDL_AUDIODRIVER") != nullptr) {
        audio.Open();
    }
    gameOptions.hooks.initializeAudio = [&audio] {
        if (const Balancing* balancing = GameData::Instance().Balancing) {
            AudioLibrary::StartAudio(*balancing, audio.Output());
        }
    };
    // The window times its own frames to pick the quality level. A screenshot keeps the level
    // the game starts at, so its picture does not depend on the machine that takes it.
    // The player's choice in the settings applies in both.
    gameOptions.hooks.initializeQuality = [screenshot] {
        if (QualityManager* quality = QualityManager::Instance()) {
            if (screenshot) {
                quality->InitializeWithoutMeasuring();
            } else {
                quality->Initialize(std::make_unique<engine::SteadyStopwatch>());
            }
        }
    };
    // Analytics stay on the player's computer: after the consent, one line per event in the
    // data folder, written on a thread of its own so that no frame waits for the disk. The
    // lines are dated on the real calendar even in a screenshot (they are not part of it).
    gameOptions.hooks.buildPyxoSdk = [dataFolder, &realCalendar] {
        // The desktop has no platform account: the id the settings page shows is the
        // player's own.
        GameData& data = GameData::Instance();
        data.state.platformUserId = data.player.playerId;
        return Pyxoworks::PyxoSdkBuilder::Build(
            dataFolder, Pyxoworks::AnalyticsFile::Mode::Background,
            [&realCalendar] { return realCalendar.NowTicks(); });
    };
    HeadlessGame game(std::move(gameOptions));
    if (!game.IsStarted()) {
        std::fprintf(stderr, "brume: the game could not start (see the log above)\n");
        return 1;
    }

    PlayScreens screens(game);
    screens.SetOpenUrl([](const std::string& url) { engine::sdl::Window::OpenUrl(url); });
    screens.SetScreenDensity(window);

    window.onPointerDown = [&](int id, engine::ui::Vec2 p) { screens.PointerDown(id, p); };
    window.onPointerMove = [&](int id, engine::ui::Vec2 p) { screens.PointerMove(id, p); };
    window.onPointerUp = [&](int id, engine::ui::Vec2 p) { screens.PointerUp(id, p); };
    window.onPointerLeave = [&](int id) { screens.PointerLeave(id); };
    window.onWheel = [&](int id, engine::ui::Vec2 p, engine::ui::Vec2 notches) {
        screens.Scroll(id, p, notches);
    };
    // Escape is the window's back key: it pauses the fight, and on the pause screen goes back.
    window.onKey = [&](std::string_view key) {
        if (key == "Escape") {
            screens.Back();
        }
    };
    // Losing focus is where a phone would pause the game: the Application saves there.
    window.onFocus = [&](bool focused) {
        audio.SetPaused(!focused);
        if (!focused) {
            screens.CancelPointers();
            game.Pause();
        } else {
            game.Resume();
        }
    };
    window.onPause = [&](bool paused) {
        audio.SetPaused(paused);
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
    const std::optional<PlayScreens::ShownPage> page =
        options.page ? PlayScreens::PageNamed(*options.page) : std::nullopt;
    bool pageShown = !page.has_value();
    while (true) {
        window.PumpEvents();
        if (window.QuitRequested()) {
            break;
        }
        if (!pageShown) {
            pageShown = screens.ShowPage(*page);
        }
        if (screenshot) {
            game.Step();
        } else {
            game.RunRealTime(realSeconds());
        }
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
            if (!pageShown) {
                // The picture is written all the same: it shows why the page is not there.
                std::fprintf(stderr,
                             "brume: the page '%s' was not on screen after %d frames (it opens "
                             "once the battle runs; a first start waits for the consent, and "
                             "a battle behind a popup or a loading cover cannot pause); try "
                             "more --frames\n",
                             options.page->c_str(), options.frames);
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
    // The last sounds play out before the game goes.
    audio.Drain(1.0);
    // Quitting saves and schedules the reminder. A last save that did not reach the file is a
    // failed run, said on the last line.
    const bool saved = game.Quit();
    if (!FinishRecord(recorder.get())) {
        exitCode = 1;
    }
    if (!saved) {
        std::fprintf(stderr,
                     "brume: the last save could not be written to %s; the progress since the "
                     "last save that was written is lost\n",
                     dataFolder.string().c_str());
        return 1;
    }
    return exitCode;
}

int GameClient::RenderAudio(const std::filesystem::path& folder) {
    BalancingLoadResult loaded = LoadBalancing(engine::ResourceFolder());
    if (loaded.balancing == nullptr || !loaded.problems.empty()) {
        for (const std::string& problem : loaded.problems) {
            std::fprintf(stderr, "brume: %s\n", problem.c_str());
        }
        return 1;
    }
    std::shared_ptr<engine::AudioClipBank> clips = AudioLibrary::Render(*loaded.balancing);
    const std::string problem = AudioLibrary::WriteWavFiles(*clips, folder);
    if (!problem.empty()) {
        std::fprintf(stderr, "brume: %s\n", problem.c_str());
        return 1;
    }
    std::printf("brume: %zu sounds written to %s\n", clips->size(), folder.string().c_str());
    return 0;
}

}  // namespace VorlApp
