#include "client/GameClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "audio/AudioLibrary.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "client/CheatsPanel.h"
#include "core/GameData.h"
#include "core/SaveFile.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/FrameTimes.h"
#include "engine/Log.h"
#include "engine/PeakMemory.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Stopwatch.h"
#include "engine/WallClock.h"
#include "engine/sdl/ImGuiOverlay.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/Window.h"
#include "game/HeadlessGame.h"
#include "game/PlayRecorder.h"
#include "game/PlayScreens.h"
#include "platform/PyxoSdkBuilder.h"
#include "presentation/QualityManager.h"

namespace VorlApp {

namespace {

#ifdef BRUME_DEVELOPMENT_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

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

using Quality = State::QualitySettings::Quality;

// The levels a frame report covers, in the order they are measured; empty = the level the
// game's benchmark picks.
std::vector<Quality> ReportLevels(const std::optional<std::string>& quality) {
    if (!quality) {
        return {};
    }
    if (*quality == "all") {
        return {Quality::Low, Quality::Middle, Quality::High, Quality::Ultra};
    }
    if (*quality == "low") {
        return {Quality::Low};
    }
    if (*quality == "middle") {
        return {Quality::Middle};
    }
    if (*quality == "high") {
        return {Quality::High};
    }
    return {Quality::Ultra};
}

void PrintPeakMemory() {
    if (const std::optional<double> peak = engine::PeakResidentMebibytes()) {
        std::printf("peak resident memory: %.1f MiB\n", *peak);
    } else {
        std::printf("peak resident memory: not known on this system\n");
    }
}

// Processor time of the whole process (the driver's drawing threads included), in
// milliseconds: on a busy machine it tells the work a frame costs better than the wall clock.
double ProcessCpuMilliseconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) {
        return 0.0;
    }
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

constexpr const char* kReportColumns = "%-8s %6s %8s %8s %8s %7s %8s %6s\n";

void PrintColumns() {
    std::printf(kReportColumns, "level", "frames", "mean ms", "p95 ms", "worst ms", "fps", "cpu ms",
                "calls");
}

void PrintFrameLine(const char* level, const engine::FrameTimes& times, double cpuMs, int calls) {
    const engine::FrameTimes::Summary s = times.Summarize();
    std::printf("%-8s %6zu %8.2f %8.2f %8.2f %7.1f %8.2f %6d\n", level, s.count, s.meanMs, s.p95Ms,
                s.worstMs, s.meanMs > 0.0 ? 1000.0 / s.meanMs : 0.0,
                s.count > 0 ? cpuMs / static_cast<double>(s.count) : 0.0, calls);
}

// Drives a --frame-report run: lets the game settle (the first start's benchmark included),
// then times the asked number of frames at each level, and prints the figures.
class FrameReport {
public:
    // Frames before the first timed one: the loading cover goes, the battle starts, the game's
    // own benchmark runs. And frames after a change of level before its timing starts.
    static constexpr int kSettleFrames = 240;
    static constexpr int kLevelSettleFrames = 30;
    // The settling gives up waiting for the game's benchmark after this many frames.
    static constexpr int kMaxSettleFrames = 2400;

    FrameReport(int frames, std::vector<Quality> levels)
        : _frames(frames), _levels(std::move(levels)) {}

    void BeginFrame() { _stopwatch.Restart(); }

    // After a frame has been shown, with the geometry calls it took; true when the report is
    // done.
    bool EndFrame(int calls) {
        const double ms = _stopwatch.ElapsedMilliseconds();
        State::QualitySettings& settings = GameData::Instance().state.qualitySettings;
        ++_frame;
        if (_settling) {
            const bool benchmarkDone = !settings.isCalibrationRunning;
            if (_frame >= kSettleFrames && (benchmarkDone || _frame >= kMaxSettleFrames)) {
                _settling = false;
                _frame = 0;
                if (_levels.empty()) {
                    _levels.push_back(settings.GetQuality());
                    _picked = true;
                }
                Header();
                settings.qualityOverride = _levels[_level];
            }
            return false;
        }
        if (_frame <= kLevelSettleFrames) {
            return false;
        }
        if (_frame == kLevelSettleFrames + 1) {
            // The processor time of the frames timed from here on (this one's is not known).
            _cpuStart = ProcessCpuMilliseconds();
            return false;
        }
        _times.Add(ms);
        _calls = calls;
        if (_frame < kLevelSettleFrames + 1 + _frames) {
            return false;
        }
        PrintFrameLine(std::string(State::QualitySettings::GetQualityStr(_levels[_level])).c_str(),
                       _times, ProcessCpuMilliseconds() - _cpuStart, _calls);
        _times.Clear();
        _frame = 0;
        if (++_level >= _levels.size()) {
            PrintPeakMemory();
            return true;
        }
        settings.qualityOverride = _levels[_level];
        return false;
    }

private:
    void Header() const {
        std::printf("frame report: %d frames per level%s\n", _frames,
                    _picked ? ", at the level the benchmark picked" : "");
        PrintColumns();
    }

    int _frames;
    std::vector<Quality> _levels;
    std::size_t _level = 0;
    bool _settling = true;
    bool _picked = false;
    int _frame = 0;
    int _calls = 0;
    double _cpuStart = 0.0;
    engine::SteadyStopwatch _stopwatch;
    engine::FrameTimes _times;
};

// --frame-report N --empty: the window and its renderer drawing the least a picture can (see
// Window::PresentBaseline), for the memory figure the game's own share is measured against.
int RunEmptyWindow(int frames) {
    engine::sdl::Window window;
    engine::sdl::WindowOptions windowOptions;
    windowOptions.vsync = false;
    windowOptions.paced = false;
    if (!window.Open(windowOptions)) {
        std::fprintf(stderr, "brume: the window could not be opened (see the log above)\n");
        return 1;
    }
    engine::FrameTimes times;
    engine::SteadyStopwatch stopwatch;
    const double cpuStart = ProcessCpuMilliseconds();
    for (int i = 0; i < frames && !window.QuitRequested(); ++i) {
        stopwatch.Restart();
        window.PumpEvents();
        window.PresentBaseline();
        times.Add(stopwatch.ElapsedMilliseconds());
    }
    std::printf("frame report: an empty window, %d frames\n", frames);
    PrintColumns();
    PrintFrameLine("empty", times, ProcessCpuMilliseconds() - cpuStart, 0);
    PrintPeakMemory();
    return 0;
}

}  // namespace

int GameClient::Run(const ClientOptions& options, const std::filesystem::path& dataFolder) {
    if (options.frameReport && options.emptyWindow) {
        return RunEmptyWindow(*options.frameReport);
    }
    const bool screenshot = options.screenshot.has_value();
    // A frame report plays like a screenshot (fixed frames, unpaced, the save's calendar) but
    // in the shown window, with the game's benchmark running as in play.
    const bool report = options.frameReport.has_value();
    const bool fixedFrames = screenshot || report;
    engine::sdl::Window window;
    // Made before the game and gone after it: the game's sources play on its mixer.
    engine::sdl::SdlAudioDevice audio;
    engine::sdl::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.hidden = screenshot;
    windowOptions.frameTexture = screenshot;
    // A screenshot renders as fast as it can: each picture is one fixed frame of game time.
    windowOptions.vsync = !fixedFrames;
    windowOptions.paced = !fixedFrames;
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
        fixedFrames ? ScreenshotCalendarStart(dataFolder) : engine::SystemWallClock().NowTicks();
    // A save costs the frame only its text; the disk is the writer thread's.
    gameOptions.saveInBackground = true;
    // Played, the game dates its saves and the time away on the real calendar; a screenshot
    // keeps the virtual one that moves with its fixed frames, so the picture replays.
    engine::SystemWallClock realCalendar;
    if (!fixedFrames) {
        gameOptions.wallClock = &realCalendar;
    }
    gameOptions.recorder = recorder.get();
    // The desktop game has every service the game starts; one left empty is an error.
    gameOptions.requireEveryHook = true;
    // The game steps fixed frames of 1/60 s on the real clock whatever the rate; the rate it asks
    // for paces the window's pictures.
    gameOptions.hooks.setTargetFrameRate = [&window](int framesPerSecond) {
        window.SetTargetFrameRate(framesPerSecond);
    };
    // The game's "screen never sleeps".
    gameOptions.hooks.keepScreenOn = [&window] { window.KeepScreenOn(); };
    // A screenshot runs unpaced, faster than its sound could play, so it stays silent unless
    // an audio driver is named (the tests name SDL's disk driver to hear what the game plays).
    if (!fixedFrames || std::getenv("SDL_AUDIODRIVER") != nullptr) {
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
    // The development panel: with --cheats, and always in a development build. F1 opens and
    // closes it; a screenshot with --cheats shows it open. ImGui starts with its first opening.
    const bool cheatsAvailable = options.cheats || kDevelopmentBuild;
    CheatsPanel cheats(game);
    std::unique_ptr<engine::sdl::ImGuiOverlay> overlay;
    auto showCheats = [&](bool open) {
        if (open && overlay == nullptr) {
            overlay = std::make_unique<engine::sdl::ImGuiOverlay>(window);
        }
        cheats.SetOpen(open && overlay->IsReady());
        if (overlay != nullptr) {
            overlay->SetShown(cheats.IsOpen());
        }
    };
    if (cheatsAvailable && screenshot && options.cheats) {
        showCheats(true);
    }

    // Escape is the window's back key: it pauses the fight, and on the pause screen goes back.
    window.onKey = [&](std::string_view key) {
        if (key == "Escape") {
            screens.Back();
        } else if (key == "F1" && cheatsAvailable) {
            showCheats(!cheats.IsOpen());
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
    engine::DrawList list;
    std::optional<FrameReport> frameReport;
    if (report) {
        frameReport.emplace(*options.frameReport, ReportLevels(options.quality));
    } else if (screenshot && options.quality) {
        // The level stays put: a screenshot never runs the benchmark.
        GameData::Instance().state.qualitySettings.qualityOverride =
            ReportLevels(options.quality).front();
    }
    while (true) {
        if (frameReport) {
            frameReport->BeginFrame();
        }
        window.PumpEvents();
        if (window.QuitRequested()) {
            break;
        }
        if (!pageShown) {
            pageShown = screens.ShowPage(*page);
        }
        if (fixedFrames) {
            game.Step();
        } else {
            game.RunRealTime(realSeconds());
        }
        screens.Dress();
        ++frame;

        // One list for the whole run: a screen's thousand commands would otherwise be allocated
        // and given back to the system every frame.
        list.Clear();
        list.SetTextMeasurer(&window.Measurer());
        float time = static_cast<float>(game.Runner().Clock().UnscaledTime());
        screens.Draw(list, window.OutputSize(), time);
        window.BeginFrame();
        window.Draw(list);
        if (overlay != nullptr) {
            // The panel's own close box closes it too.
            overlay->SetShown(cheats.IsOpen());
            if (cheats.IsOpen()) {
                overlay->NewFrame();
                cheats.Build();
                overlay->Render();
            }
        }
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
        if (frameReport && frameReport->EndFrame(window.Renderer().LastCallCount())) {
            // More than a reset now and then would mean one screen shows more text than the
            // atlas holds.
            std::printf("text atlas emptied %zu times, %zu texts in it\n",
                        window.Renderer().Texts().AtlasResets(),
                        window.Renderer().Texts().TextureCount());
            break;
        }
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
