/*
 * Starts headless games with one start-up hook removed at a time and reads the captured log to see
 * whether the gap was reported. Each row of the table is tried twice, once with every hook
 * required and once without, which makes ten games from five rows. An error naming the removed
 * hook is expected just in the required runs, and no other hook of the table may be named in
 * either. The list of missing hooks is also checked directly, without a game.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::ApplicationHooks;

// Every hook set, each doing nothing.
ApplicationHooks EveryHook() {
    ApplicationHooks hooks;
    hooks.setTargetFrameRate = [](int) {};
    hooks.keepScreenOn = [] {};
    hooks.initializeAudio = [] {};
    hooks.initializeQuality = [] {};
    // Returns a null bridge, yet the hook counts as set: what matters is that the function is
    // there, not what it yields.
    hooks.buildPyxoSdk = [] { return std::shared_ptr<VorlApp::AnalyticsBridge>(); };
    hooks.initializeAds = [] {};
    return hooks;
}

struct HookCase {
    const char* name;
    void (*clear)(ApplicationHooks&);
};

const HookCase kHookCases[] = {
    {"setTargetFrameRate", [](ApplicationHooks& h) { h.setTargetFrameRate = nullptr; }},
    {"keepScreenOn", [](ApplicationHooks& h) { h.keepScreenOn = nullptr; }},
    {"initializeAudio", [](ApplicationHooks& h) { h.initializeAudio = nullptr; }},
    {"initializeQuality", [](ApplicationHooks& h) { h.initializeQuality = nullptr; }},
    {"buildPyxoSdk", [](ApplicationHooks& h) { h.buildPyxoSdk = nullptr; }},
};

// Has to match the application's own wording, since the log is searched for this text.
std::string MissingHookError(const std::string& name) {
    return "Application > the start-up hook '" + name +
           "' is not set; the game runs without that service.";
}

// A program that must give every hook hears about the one it forgot, by name; a game that was
// not asked to (the tests) starts quietly with what it was given.
TEST(StartupHooksTest, AProgramThatLeavesAHookEmptyIsToldWhichOne) {
    for (const HookCase& c : kHookCases) {
        for (bool required : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (required ? " required" : " optional"));
            const std::filesystem::path folder = engine::MakeTemporaryFolder("brume-hooks");
            VorlApp::RecordingNotificationService notifications;
            // Stands outside the inner scope so that it captures the game's start and can still be
            // read once the game is gone.
            engine::LogCapture log;
            {
                VorlApp::HeadlessGameOptions options;
                options.dataFolder = folder;
                options.notifications = &notifications;
                options.hooks = EveryHook();
                c.clear(options.hooks);
                options.requireEveryHook = required;
                VorlApp::HeadlessGame game(std::move(options));
                ASSERT_TRUE(game.IsStarted());
            }
            EXPECT_EQ(log.Contains(engine::LogLevel::Error, MissingHookError(c.name)), required);
            for (const HookCase& other : kHookCases) {
                // Both loops refer to rows of the same array, so comparing addresses is enough to
                // skip the cleared hook.
                if (&other != &c) {
                    EXPECT_FALSE(
                        log.Contains(engine::LogLevel::Error, MissingHookError(other.name)));
                }
            }
            VorlApp::GameData::ResetInstance();
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
}

TEST(StartupHooksTest, EveryHookIsNamedWhenNoneIsSet) {
    // Vectors compare element by element, so the order of the names counts as well as their
    // presence.
    EXPECT_EQ(
        ApplicationHooks{}.Missing(),
        (std::vector<std::string_view>{"setTargetFrameRate", "keepScreenOn", "initializeAudio",
                                       "initializeQuality", "buildPyxoSdk", "initializeAds"}));
    EXPECT_TRUE(EveryHook().Missing().empty());
}

}  // namespace
