// The browser build in a real headless browser: what it draws, that its save outlives the tab,
// and that its saves and the simulator's load in each other unchanged.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "support/BattleScreenPicture.h"
#include "support/FileText.h"
#include "support/PngReader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNoBrowser = 3;

fs::path SourceFolder() {
    return fs::path(BRUME_TEST_FIXTURES).parent_path().parent_path();
}

// Where the web preset builds the page; BRUME_WEB_BUILD overrides.
fs::path WebBuild() {
    if (const char* given = std::getenv("BRUME_WEB_BUILD"); given && *given) {
        return given;
    }
    return SourceFolder() / "build" / "web";
}

struct PageRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;
    fs::path picture;
    std::string consoleLog;
};

// One visit of the page with the browser profile `profile`, its results in `out`.
PageRun Visit(const fs::path& profile, const fs::path& out, const std::string& name, int frames,
              const fs::path& save = {}, const std::string& tap = {}, bool sound = false) {
    std::string command = "\"" + (SourceFolder() / "scripts" / "web-browser-run").string() +
                          "\" --page \"" + WebBuild().string() + "\" --profile \"" +
                          profile.string() + "\" --out \"" + out.string() + "\" --name " + name +
                          " --frames " + std::to_string(frames);
    if (!save.empty()) {
        command += " --save \"" + save.string() + "\"";
    }
    if (!tap.empty()) {
        command += " --tap " + tap;
    }
    if (sound) {
        command += " --sound";
    }
    PageRun run;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 512> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
            run.output += chunk.data();
        }
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (run.exitCode == 0) {
        run.report = nlohmann::json::parse(brume_test::ReadFileBytes(out / (name + ".json")),
                                           nullptr, false);
        run.picture = out / (name + ".png");
        run.consoleLog = brume_test::ReadFileBytes(out / (name + ".log"));
    }
    return run;
}

// Why the browser test cannot run here, or empty. A missing page build is a failure when the
// caller says it must be there (scripts/test builds it).
std::string WhyThePageCannotRun(bool& mustRun) {
    mustRun = std::getenv("BRUME_WEB_REQUIRED") != nullptr;
    if (!fs::exists(WebBuild() / "brume.html")) {
        return "the browser build is not built (cmake --preset web && cmake --build --preset "
               "web): " +
               (WebBuild() / "brume.html").string() + " is missing";
    }
    return {};
}

#define SKIP_WITHOUT_PAGE()                                                       \
    do {                                                                          \
        bool mustRun = false;                                                     \
        if (const std::string why = WhyThePageCannotRun(mustRun); !why.empty()) { \
            if (mustRun) {                                                        \
                FAIL() << why;                                                    \
            }                                                                     \
            GTEST_SKIP() << why;                                                  \
        }                                                                         \
    } while (false)

// Only where no browser can start is the test skipped, with the reason.
#define SKIP_WITHOUT_BROWSER(run)                     \
    do {                                              \
        if ((run).exitCode == kNoBrowser) {           \
            GTEST_SKIP() << (run).output;             \
        }                                             \
        ASSERT_EQ((run).exitCode, 0) << (run).output; \
    } while (false)

// The game's own warnings and errors, as the page printed them to the browser's console.
bool GameComplained(const std::string& consoleLog) {
    return consoleLog.find("[WARNING]") != std::string::npos ||
           consoleLog.find("[ERROR]") != std::string::npos;
}

TEST(BrumeWeb, TheBrowserDrawsTheBattleScreenAndTheNextVisitFindsItsSave) {
    SKIP_WITHOUT_PAGE();
    const fs::path folder = engine::MakeTemporaryFolder("brume-web");
    const fs::path profile = folder / "profile";
    // The browser lets this visit sound without a tap, so the game's sound is heard too.
    const PageRun first =
        Visit(profile, folder, "first", 120,
              fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json", {}, true);
    SKIP_WITHOUT_BROWSER(first);

    brume_test::PngReadResult read = brume_test::ReadPng(first.picture);
    ASSERT_TRUE(read.ok()) << read.error;
    const brume_test::Picture& p = read.picture;
    ASSERT_NO_FATAL_FAILURE(brume_test::ExpectTheBattleScreen(p));

    // The battle's sounds and the music went through the page's Web Audio context.
    EXPECT_GT(first.report.value("audioFramesPlayed", 0L), 0L);
    EXPECT_GT(first.report.value("audioPeak", 0.0), 0.01);
    EXPECT_TRUE(first.report.value("saveFoundAtStart", false));
    EXPECT_TRUE(first.report.value("storageKept", false));
    EXPECT_FALSE(GameComplained(first.consoleLog)) << first.consoleLog;
    const nlohmann::json saved =
        nlohmann::json::parse(first.report.value("save", std::string()), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // The picture's calendar began where the fixture's save was left, as on the desktop.
    const int64_t stamp = saved.value("timeStampOfLastSaveInSeconds", int64_t{0});
    EXPECT_GE(stamp, 63'900'000'000);
    EXPECT_LE(stamp, 63'900'000'010);

    // The tab is gone; the same browser opens the page again, without a save of the test's:
    // the one the first visit wrote is in the browser's storage.
    const PageRun second = Visit(profile, folder, "second", 10);
    SKIP_WITHOUT_BROWSER(second);
    EXPECT_TRUE(second.report.value("saveFoundAtStart", false));
    EXPECT_EQ(second.report.value("playerId", std::string()),
              first.report.value("playerId", std::string()));
    EXPECT_FALSE(GameComplained(second.consoleLog)) << second.consoleLog;
    fs::remove_all(folder);
}

// A tap on the page bar's settings button, by mouse and by finger, goes through the browser's
// own events to the game: the settings page opens, its toggles on screen.
TEST(BrumeWeb, AMouseClickAndAFingerTapOpenTheSettingsPage) {
    SKIP_WITHOUT_PAGE();
    const fs::path folder = engine::MakeTemporaryFolder("brume-web-tap");
    for (const char* kind : {"mouse", "touch"}) {
        SCOPED_TRACE(kind);
        const PageRun run = Visit(folder / kind, folder, kind, 90,
                                  fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                                  std::string(kind) + ":480,925@40");
        SKIP_WITHOUT_BROWSER(run);
        brume_test::PngReadResult read = brume_test::ReadPng(run.picture);
        ASSERT_TRUE(read.ok()) << read.error;
        const brume_test::Picture& p = read.picture;
        // The switched-on toggles' green, where the sound, music and bonus video toggles stand
        // (the battle screen has a fifth as much there, the prices of cards).
        long green = 0;
        for (int y = 470; y < 620; ++y) {
            for (int x = 160; x < 500; ++x) {
                const uint8_t* c = p.At(x, y);
                green += std::abs(c[0] - 0x4C) + std::abs(c[1] - 0xC9) + std::abs(c[2] - 0x5F) < 30;
            }
        }
        EXPECT_GT(green, 4000) << "the settings page is not on screen after the tap";
    }
    fs::remove_all(folder);
}

#ifdef BRUME_SIM_PROGRAM
// No file of a save kept aside (unreadable or repaired) in `folder`.
bool AnySaveKeptAside(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("unreadable") != std::string::npos ||
            name.find("repaired") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(BrumeWeb, SavesMoveBetweenTheBrowserAndTheSimulatorUnchanged) {
    SKIP_WITHOUT_PAGE();
    const fs::path folder = engine::MakeTemporaryFolder("brume-web-sim");
    const fs::path simFolder = folder / "sim";
    fs::create_directories(simFolder);
    const std::string sim = std::string("\"") + BRUME_SIM_PROGRAM + "\"";
    ASSERT_EQ(std::system((sim + " --data-dir \"" + simFolder.string() +
                           "\" --minutes 5 --seed 1 --quiet --keep >/dev/null 2>&1")
                              .c_str()),
              0);
    const nlohmann::json simSave = nlohmann::json::parse(
        brume_test::ReadFileBytes(simFolder / "brume_save.json"), nullptr, false);
    ASSERT_TRUE(simSave.is_object());

    // The simulator's save in the browser: loaded as it is, no repair, no warning.
    const PageRun web =
        Visit(folder / "profile", folder, "fromsim", 10, simFolder / "brume_save.json");
    SKIP_WITHOUT_BROWSER(web);
    EXPECT_TRUE(web.report.value("saveFoundAtStart", false));
    EXPECT_EQ(web.report.value("playerId", std::string()), simSave.value("playerId", ""));
    EXPECT_FALSE(GameComplained(web.consoleLog)) << web.consoleLog;
    for (const auto& file : web.report.value("files", nlohmann::json::array())) {
        const std::string name = file.get<std::string>();
        EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
        EXPECT_EQ(name.find("repaired"), std::string::npos) << name;
    }

    // The browser's save in the simulator: it plays on from it without a warning.
    const fs::path back = folder / "back";
    fs::create_directories(back);
    brume_test::WriteFileBytes(back / "brume_save.json", web.report.value("save", std::string()));
    const fs::path simLog = folder / "sim.log";
    EXPECT_EQ(
        std::system((sim + " --data-dir \"" + back.string() +
                     "\" --minutes 1 --seed 2 --quiet --keep >\"" + simLog.string() + "\" 2>&1")
                        .c_str()),
        0);
    const std::string simOutput = brume_test::ReadFileBytes(simLog);
    EXPECT_FALSE(GameComplained(simOutput)) << simOutput;
    EXPECT_FALSE(AnySaveKeptAside(back));
    const nlohmann::json after =
        nlohmann::json::parse(brume_test::ReadFileBytes(back / "brume_save.json"), nullptr, false);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after.value("playerId", std::string()), simSave.value("playerId", ""));
    fs::remove_all(folder);
}
#endif

}  // namespace
