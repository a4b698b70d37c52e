#include <unistd.h>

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
#include "engine/Version.h"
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
        folder.path = engine::MakeTemporaryFolderInMemory("brume-sim");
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
    setup.balancing = std::move(loaded.balancing);
    setup.onProblem = [](const engine::LogRecord& record) {
        // Above the progress bar, which redraws at its next step.
        std::fprintf(stderr, "\r\x1b[K%.*s: %s\n",
                     static_cast<int>(engine::LogLevelName(record.level).size()),
                     engine::LogLevelName(record.level).data(), record.text.c_str());
    };
    brume_sim::Simulation sim(std::move(setup));
    if (!sim.IsStarted()) {
        std::fprintf(stderr, "brume-sim: the game did not start\n");
        return 1;
    }

    const auto totalFrames = static_cast<int64_t>(
        std::llround(options.minutes * 60.0 * brume_sim::Simulation::kFramesPerSecond));
    const double totalSeconds =
        static_cast<double>(totalFrames) / brume_sim::Simulation::kFramesPerSecond;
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

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (sim.Frames() < totalFrames && g_stopRequested == 0) {
        sim.Run(
            std::min<int64_t>(brume_sim::Simulation::kFramesPerSecond, totalFrames - sim.Frames()));
        writeRows();
        const brume_sim::SimSample now = sim.Sample();
        bar.Update(sim.GameSeconds(), totalSeconds,
                   Clock(sim.GameSeconds()) + "  gold " + now.gold.ToString() + "  merges " +
                       std::to_string(now.merges) + "  bought " + std::to_string(now.cardsBought));
        if (options.speed > 0.0) {
            // Real time paced: game seconds per wall second.
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(sim.GameSeconds() / options.speed)));
        }
    }
    sim.Finish();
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
    }
    if (folder.temporary && folder.keep) {
        std::printf("data folder: %s\n", folder.path.string().c_str());
    }
    if (g_stopRequested != 0) {
        std::fprintf(stderr, "brume-sim: stopped at %s of game time\n",
                     Clock(sim.GameSeconds()).c_str());
        return 130;
    }
    return 0;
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
