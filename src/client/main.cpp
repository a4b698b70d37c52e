// `brume`, the desktop game: the game's Application behind a window, with the battle screen,
// the first-start consent screen and the loading cover drawn by the engine's UI toolkit.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "client/ClientOptions.h"
#include "client/GameClient.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/LogFile.h"
#include "engine/Version.h"
#include "engine/WallClock.h"
#include "platform/DesktopNotificationService.h"

namespace {
constexpr const char* kLogFileName = "brume.log";
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    VorlApp::ClientOptionsResult parsed = VorlApp::ParseClientOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "brume: %s\n%s", parsed.error.c_str(), VorlApp::kClientUsage);
        return 2;
    }
    const VorlApp::ClientOptions& options = parsed.options;
    switch (options.mode) {
        case VorlApp::ClientOptions::Mode::Help:
            std::fputs(VorlApp::kClientUsage, stdout);
            return 0;
        case VorlApp::ClientOptions::Mode::Version:
            std::printf("brume %.*s\n", static_cast<int>(engine::Version().size()),
                        engine::Version().data());
            return 0;
        case VorlApp::ClientOptions::Mode::RenderAudio:
            return VorlApp::GameClient::RenderAudio(options.renderAudio);
        case VorlApp::ClientOptions::Mode::Notifications:
        case VorlApp::ClientOptions::Mode::Play:
            break;
    }
    // The empty window of a frame report has nothing of the player's: no folder, no log.
    if (options.frameReport && options.emptyWindow) {
        return VorlApp::GameClient::Run(options, {});
    }
    engine::DataFolderResult folder = engine::ResolveDataFolder(options.dataDir);
    if (!folder.ok()) {
        std::fprintf(stderr, "brume: %s\n", folder.error.c_str());
        return 1;
    }
    if (options.mode == VorlApp::ClientOptions::Mode::Notifications) {
        auto pending = VorlApp::DesktopNotificationService::ReadFile(folder.path);
        if (pending.empty()) {
            std::printf("No reminders are scheduled in %s\n", folder.path.string().c_str());
        } else {
            std::fputs(VorlApp::DesktopNotificationService::Describe(pending).c_str(), stdout);
        }
        return 0;
    }
    // The full log is kept in the data folder; the terminal shows what needs the player's eye.
    const engine::SystemWallClock calendar;
    engine::LogFile logFile(folder.path / kLogFileName, calendar);
    const int console = engine::Log::AttachConsole(options.verbose ? engine::LogLevel::Info
                                                                   : engine::LogLevel::Warning);
    if (logFile.IsOpen()) {
        logFile.Attach();
    } else {
        engine::LogWarning("brume > the log is not kept in a file: " + logFile.Error());
    }
    const int exitCode = VorlApp::GameClient::Run(options, folder.path);
    engine::Log::Detach(console);
    return exitCode;
}
