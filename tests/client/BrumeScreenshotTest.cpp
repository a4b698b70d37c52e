/*
 * Runs the desktop program as a child process and judges it from outside, by its exit code, its
 * picture, the save and log in its data folder and what it prints to standard error. Tests that
 * open a window are skipped where none can run, while the command line test needs just the built
 * program. The log tests share RunScreenshot, which hands back exit code and error text together,
 * so a failed check can show what the game said.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "support/BattleScreenPicture.h"
#include "support/DesktopProgram.h"
#include "support/FileText.h"
#include "support/PngReader.h"

namespace {

namespace fs = std::filesystem;

using brume_test::BrumeProgram;
using brume_test::kDesktopEnvironment;
using brume_test::kVirtualDisplay;
using brume_test::Shell;
using brume_test::WhyTheWindowCannotRun;

// Save, seed, window size and frame count are all fixed, so the picture and the saved time stamp
// can be held against set values.
TEST(BrumeScreenshot, PopulatedGridRendersTheBattleScreen) {
    fs::path program = BrumeProgram();
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    fs::path folder = engine::MakeTemporaryFolder("brume-screenshot");
    fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                  folder / "brume_save.json");
    fs::path shot = folder / "shot.png";
    std::string command = std::string(kDesktopEnvironment) + kVirtualDisplay + "\"" +
                          program.string() + "\" --data-dir \"" + folder.string() +
                          "\" --seed 5 --window 540x960 --screenshot \"" + shot.string() +
                          "\" --frames 120";
    ASSERT_EQ(Shell(command), 0) << command;

    brume_test::PngReadResult read = brume_test::ReadPng(shot);
    ASSERT_TRUE(read.ok()) << read.error;
    const brume_test::Picture& p = read.picture;
    // A fatal failure inside the helper ends only the helper, so the macro is needed to end this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(brume_test::ExpectTheBattleScreen(p));
    // Quitting saved the game where it was asked to, and the picture's calendar began where the
    // save was left (the fixture's stamp, years ago): 120 frames later, not today.
    ASSERT_TRUE(fs::exists(folder / "brume_save.json"));
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // no object and fails the next check.
    const nlohmann::json saved = nlohmann::json::parse(
        brume_test::ReadFileBytes(folder / "brume_save.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // A missing key gives 0, which lies below the accepted range and so fails the test.
    const int64_t stamp = saved.value("timeStampOfLastSaveInSeconds", int64_t{0});
    EXPECT_GE(stamp, 63'900'000'000);
    EXPECT_LE(stamp, 63'900'000'010);
    fs::remove_all(folder);
}

// These options must work without a screen, so no virtual display is put in front of the commands.
TEST(BrumeCommandLine, HelpVersionAndUnknownOptions) {
    fs::path program = BrumeProgram();
    if (!fs::exists(program)) {
        GTEST_SKIP() << "brume is not built in this build (" << program << ")";
    }
    std::string quoted = "\"";
    quoted += program.string();
    quoted += '"';
    EXPECT_EQ(Shell(quoted + " --help"), 0);
    EXPECT_EQ(Shell(quoted + " --version"), 0);
    // Shell returns a wait status, in which exit code 2 is not stored as plain 2, so it is
    // unpacked before the comparison. The checks for 0 need no such step.
    int unknown = Shell(quoted + " --no-such-option");
    ASSERT_TRUE(WIFEXITED(unknown));
    EXPECT_EQ(WEXITSTATUS(unknown), 2);
    // The folder is empty, so the option has to succeed even where no game was ever saved.
    fs::path folder = engine::MakeTemporaryFolder("brume-notifications");
    EXPECT_EQ(Shell(quoted + " --notifications --data-dir \"" + folder.string() + "\""), 0);
    fs::remove_all(folder);
}

// A file that cannot be opened gives an empty text, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ClientRun {
    // Stays -1 when the command did not end by a normal exit. Real exit codes run from 0 to 255,
    // so the two cannot be confused.
    int exitCode = -1;
    std::string err;
};

// The extra options are appended as they stand, so they must begin with a space, as in "
// --verbose". The folder must exist already and its path must not end in a slash, because its last
// part names the error file.
ClientRun RunScreenshot(const fs::path& folder, int frames, const std::string& extra = "") {
    // The error text goes beside the data folder, "x.err" next to "x", so the folder holds nothing
    // that the test's own redirection put there.
    const fs::path errFile = folder.parent_path() / (folder.filename().string() + ".err");
    const std::string command = std::string(kDesktopEnvironment) + kVirtualDisplay + "\"" +
                                BrumeProgram().string() + "\" --data-dir \"" + folder.string() +
                                "\" --seed 5 --screenshot \"" + (folder / "shot.png").string() +
                                "\" --frames " + std::to_string(frames) + extra +
                                " >/dev/null 2>\"" + errFile.string() + "\"";
    ClientRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(errFile);
    fs::remove(errFile);
    return run;
}

// Newlines at the end are stripped first, or the last line would be empty: "a\nb\n\n" gives "b". A
// text of one line comes back whole, an empty one stays empty.
std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    const size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

// The saves of a run (one every few seconds) no longer flood the terminal: the full log is in
// the data folder, the terminal shows only warnings and errors unless asked for more.
TEST(BrumeLog, TheFullLogGoesToTheDataFolderAndTheTerminalShowsOnlyProblems) {
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-log");
    const std::string saved =
        "INFO GameData.Save > saved game state to '" + (folder / "brume_save.json").string() + "'.";
    // 400 frames: the first save, an idle one after five seconds and the one on quitting.
    const ClientRun run = RunScreenshot(folder, 400);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[INFO]"), std::string::npos) << run.err;
    const std::string log = ReadText(folder / "brume.log");
    size_t saves = 0;
    // Stepping on by one character is enough to leave a hit behind, as the message cannot overlap
    // itself.
    for (size_t at = log.find(saved); at != std::string::npos; at = log.find(saved, at + 1)) {
        ++saves;
    }
    EXPECT_GE(saves, 3u) << log;

    // This run plays on in the same folder, which is fine because the first run's log has already
    // been read and counted.
    const ClientRun verbose = RunScreenshot(folder, 10, " --verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("[INFO] GameData.Save > saved game state to '"), std::string::npos)
        << verbose.err;
    fs::remove_all(folder);
}

// The failure has to show twice: in the exit code, for a calling script, and in the last line on
// the terminal, for the player.
TEST(BrumeLog, AGameWhoseLastSaveFailedExitsWithOneAndSaysSoLast) {
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-unwritable");
    // The save's temporary name is taken by a folder: no write can replace it, not even root's.
    fs::create_directory(folder / "brume_tmp.json");
    const ClientRun run = RunScreenshot(folder, 30);
    EXPECT_EQ(run.exitCode, 1);
    // Only the last line is compared, so warnings printed before it do not matter, but that line
    // must match in full, folder path included.
    EXPECT_EQ(LastLine(run.err), "brume: the last save could not be written to " + folder.string() +
                                     "; the progress since the last save that was written is lost")
        << run.err;
    // The folder began without a save, so a file here would mean that a write got through after
    // all.
    EXPECT_FALSE(fs::exists(folder / "brume_save.json"));
    fs::remove_all(folder);
}

}  // namespace
