#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "balancing/BalancingLoader.h"
#include "balancing/DataCheck.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Version.h"
#include "game/HeadlessGame.h"
#include "platform/DesktopNotificationService.h"
#include "sim/ProgressBar.h"
#include "sim/Replay.h"
#include "sim/SimOptions.h"
#include "sim/Simulation.h"

namespace {

using brume_sim::SimOptions;

// Set by Ctrl-C or a polite kill: the run stops after its current game second and ends as a
// finished one does (last save, CSV, summary, temporary folder removed).
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int) {
    g_stopRequested = 1;
}

int ListNotifications(const SimOptions& options) {
    engine::DataFolderResult folder = engine::ResolveDataFolder(options.dataDir);
    if (!folder.ok()) {
        std::fprintf(stderr, "brume-sim: %s\n", folder.error.c_str());
        return 1;
    }
    std::fputs(VorlApp::DesktopNotificationService::Describe(
                   VorlApp::DesktopNotificationService::ReadFile(folder.path))
                   .c_str(),
               stdout);
    return 0;
}

// The temporary data folders of runs: "brume-sim-<pid>-XXXXXX", and "brume-sim-kept-XXXXXX"
// for those asked to be kept.
constexpr const char* kTemporaryPrefix = "brume-sim";
constexpr const char* kKeptPrefix = "brume-sim-kept";

double WallSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "12:34" of game time, hours and minutes.
std::string Clock(double gameSeconds) {
    const auto minutes = static_cast<long long>(gameSeconds / 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

// The data folder of a run: the one asked for, or a fresh temporary one removed at the end.
struct RunFolder {
    std::filesystem::path path;
    bool temporary = false;
    bool keep = false;

    ~RunFolder() {
        if (temporary && !keep && !path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

int Play(const SimOptions& options) {
    RunFolder folder;
    folder.keep = options.keep;
    if (options.dataDir) {
        engine::DataFolderResult resolved = engine::ResolveDataFolder(options.dataDir);
        if (!resolved.ok()) {
            std::fprintf(stderr, "brume-sim: %s\n", resolved.error.c_str());
            return 1;
        }
        folder.path = resolved.path;
    } else {
        // The folders of runs that died without clearing up (killed, crashed) go first.
        engine::RemoveStaleProcessTemporaryFolders(kTemporaryPrefix);
        // A folder to keep is named apart, so that no later run takes it for a dead one's.
        folder.path = options.keep ? engine::MakeTemporaryFolderInMemory(kKeptPrefix)
                                   : engine::MakeProcessTemporaryFolder(kTemporaryPrefix);
        if (folder.path.empty()) {
            std::fprintf(stderr, "brume-sim: cannot make a temporary data folder\n");
            return 1;
        }
        folder.temporary = true;
    }

    // The game never runs on half-valid data: every problem is listed before anything starts.
    const std::filesystem::path resources = engine::ResourceFolder();
    VorlApp::BalancingLoadResult loaded = VorlApp::LoadBalancing(resources);
    if (!loaded.problems.empty()) {
        for (const std::string& problem : loaded.problems) {
            std::fprintf(stderr, "%s\n", problem.c_str());
        }
        std::fprintf(stderr, "brume-sim: %zu problem%s in the balancing data in %s\n",
                     loaded.problems.size(), loaded.problems.size() == 1 ? "" : "s",
                     resources.string().c_str());
        return 1;
    }

    std::ofstream csv;
    if (options.csv) {
        csv.open(*options.csv, std::ios::binary | std::ios::trunc);
        if (!csv) {
            std::fprintf(stderr, "brume-sim: cannot write the CSV file '%s'\n",
                         options.csv->string().c_str());
            return 1;
        }
        csv << brume_sim::SimSample::CsvHeader() << "\n";
    }

    brume_sim::ProgressBar bar(stderr, !options.quiet && ::isatty(STDERR_FILENO) == 1);
    brume_sim::SimulationSetup setup;
    setup.dataFolder = folder.path;
    setup.seed = options.seed;
    setup.videoChance = options.videoChance;
    setup.tutorialsPassed = options.tutorialsPassed;
    setup.balancing = std::move(loaded.balancing);
    // The run's own counts of warnings and errors are in the summary; the lines themselves only
    // when asked for, above the progress bar, which redraws at its next step.
    const bool drawsBar = !options.quiet && ::isatty(STDERR_FILENO) == 1;
    int verboseSink = -1;
    if (options.verbose) {
        verboseSink = engine::Log::Attach([drawsBar](const engine::LogRecord& record) {
            std::fprintf(stderr, "%s%.*s: %s\n", drawsBar ? "\r\x1b[K" : "",
                         static_cast<int>(engine::LogLevelName(record.level).size()),
                         engine::LogLevelName(record.level).data(), record.text.c_str());
        });
    }
    struct DetachOnExit {
        int id;
        ~DetachOnExit() {
            if (id >= 0) {
                engine::Log::Detach(id);
            }
        }
    } detachVerbose{verboseSink};
    brume_sim::Simulation sim(std::move(setup));
    if (!sim.IsStarted()) {
        std::fprintf(stderr, "brume-sim: the game did not start%s\n",
                     options.verbose ? "" : " (--verbose shows why)");
        return 1;
    }

    constexpr int64_t kFps = brume_sim::Simulation::kFramesPerSecond;
    auto framesOf = [](double seconds) {
        return static_cast<int64_t>(std::llround(seconds * kFps));
    };
    // The frames of play: the whole run, or each day's sessions one after another.
    const std::optional<brume_sim::SessionPattern>& sessions = options.sessions;
    const int64_t totalFrames = sessions ? framesOf(sessions->PlaySecondsIn(*options.days))
                                         : framesOf(options.minutes * 60.0);
    const double totalSeconds = static_cast<double>(totalFrames) / kFps;
    const auto wallStart = std::chrono::steady_clock::now();
    size_t rowsWritten = 0;
    auto writeRows = [&] {
        const auto& rows = sim.Minutes();
        for (; rowsWritten < rows.size(); ++rowsWritten) {
            if (csv.is_open()) {
                csv << rows[rowsWritten].CsvRow() << "\n";
            }
        }
    };
    // Plays until `untilFrame` frames of play have run (or a stop is asked for).
    auto playUntil = [&](int64_t untilFrame) {
        while (sim.Frames() < untilFrame && g_stopRequested == 0) {
            sim.Run(std::min<int64_t>(kFps, untilFrame - sim.Frames()));
            writeRows();
            const brume_sim::SimSample now = sim.Sample();
            bar.Update(sim.GameSeconds(), totalSeconds,
                       Clock(sim.GameSeconds()) + "  day " + std::to_string(now.day) + "  gold " +
                           now.gold.ToString() + "  stage " + std::to_string(now.stage));
            if (options.speed > 0.0) {
                // Real time paced: game seconds per wall second. Waited in short naps, counted
                // in seconds as doubles: no long wait overflows the clock's ticks, and Ctrl-C is
                // heard within half a second.
                const double due = sim.GameSeconds() / options.speed;
                for (double ahead = due - WallSecondsSince(wallStart);
                     ahead > 0.0 && g_stopRequested == 0;
                     ahead = due - WallSecondsSince(wallStart)) {
                    std::this_thread::sleep_for(
                        std::chrono::duration<double>(std::min(ahead, 0.5)));
                }
            }
        }
    };

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (sessions) {
        // Whole sessions of each day; a part day (--days 2.5) plays the sessions that begin in
        // it, the last one cut at the run's end.
        const double daySeconds = brume_sim::SessionPattern::kDaySeconds;
        const double runSeconds = *options.days * daySeconds;
        double calendar = 0.0;
        int64_t played = 0;
        for (int day = 0; calendar < runSeconds && g_stopRequested == 0; ++day) {
            for (int s = 0;
                 s < sessions->sessionsPerDay && calendar < runSeconds && g_stopRequested == 0;
                 ++s) {
                played = std::min(totalFrames, played + framesOf(sessions->playSeconds));
                playUntil(played);
                calendar += sessions->playSeconds;
                const double away = sessions->AwaySecondsAfter(s);
                if (played >= totalFrames || g_stopRequested != 0) {
                    sim.EndSession();
                    calendar = runSeconds;
                } else {
                    sim.Away(away);
                    calendar += away;
                }
            }
            sim.EndDay();
        }
    } else {
        const int64_t dayFrames = framesOf(brume_sim::SessionPattern::kDaySeconds);
        while (sim.Frames() < totalFrames && g_stopRequested == 0) {
            const int64_t dayEnd =
                std::min(totalFrames, (sim.Frames() / dayFrames + 1) * dayFrames);
            playUntil(dayEnd);
            // A day line for each whole day of a long run, and one for the run's end.
            if (sim.Frames() % dayFrames == 0 || sim.Frames() >= totalFrames ||
                g_stopRequested != 0) {
                sim.EndSession();
                sim.EndDay();
            }
        }
    }
    sim.Finish();
    // The quit wrote the last save; a run whose progress did not reach the file has failed.
    const bool saved = sim.Game().Quit();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    bar.Finish();
    writeRows();
    if (csv.is_open()) {
        csv.flush();
        if (!csv) {
            std::fprintf(stderr, "brume-sim: could not write the CSV file '%s'\n",
                         options.csv->string().c_str());
            return 1;
        }
    }

    if (!options.quiet) {
        std::fputs(sim.Summary(wallSeconds).Text().c_str(), stdout);
        // The prestige and day lines belong to runs of days; a short run keeps its summary.
        if (options.days) {
            std::fputs(sim.Log().Text().c_str(), stdout);
        }
    }
    if (folder.temporary && folder.keep) {
        std::printf("data folder: %s\n", folder.path.string().c_str());
    }
    if (g_stopRequested != 0) {
        std::fprintf(stderr, "brume-sim: stopped at %s of game time\n",
                     Clock(sim.GameSeconds()).c_str());
    }
    if (!saved) {
        std::fflush(stdout);
        std::fprintf(stderr, "brume-sim: the last save could not be written to %s\n",
                     folder.path.string().c_str());
        return 1;
    }
    return g_stopRequested != 0 ? 130 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    brume_sim::SimOptionsResult parsed = brume_sim::ParseSimOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "brume-sim: %s\n%s", parsed.error.c_str(), brume_sim::kSimUsage);
        return 2;
    }
    const SimOptions& options = parsed.options;
    switch (options.mode) {
        case SimOptions::Mode::Help:
            std::fputs(brume_sim::kSimUsage, stdout);
            return 0;
        case SimOptions::Mode::Version:
            std::printf("brume-sim %.*s\n", static_cast<int>(engine::Version().size()),
                        engine::Version().data());
            return 0;
        case SimOptions::Mode::CheckData:
            return VorlApp::RunDataCheck(options.checkDataDir.value_or(engine::ResourceFolder()),
                                         std::cout);
        case SimOptions::Mode::Notifications:
            return ListNotifications(options);
        case SimOptions::Mode::Replay:
            return brume_sim::Replay::Run(*options.replayFile, stdout, stderr);
        case SimOptions::Mode::Play:
            break;
    }
    return Play(options);
}
