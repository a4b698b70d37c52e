// The brume-sim program itself, run as a child process: what it prints, what it leaves in its
// data folder and its exit codes.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Player.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "sim/SimSummary.h"

namespace {

namespace fs = std::filesystem;

// An exitCode of -1 means that the command could not be started or did not end by a normal exit,
// so it cannot be mistaken for one of the program's own codes.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Within single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens the word again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A file that is missing gives an empty string and no error, so a test that compares two files
// must first make sure that one of them is not empty. Binary mode keeps the bytes as they were
// written.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The summary without the lines that depend on the machine's speed.
std::string WithoutWallClockLines(const std::string& summary) {
    std::istringstream in(summary);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // A line without a colon is its own key, since find then gives npos and substr takes the
        // whole line.
        const std::string key = line.substr(0, line.find(':'));
        if (!brume_sim::SimSummary::IsWallClockKey(key)) {
            kept += line + "\n";
        }
    }
    return kept;
}

// Gives each test a fresh folder for everything its runs write, and the means to start the program
// there. Only what lies under scratch is cleared away at the end; a test that makes folders
// elsewhere must remove them itself.
struct SimProgramTest : ::testing::Test {
    fs::path scratch = engine::MakeTemporaryFolder("brume-sim-program-test");

    // The error_code form of remove_all reports a failure instead of throwing, which would end the
    // whole test program if it happened in a destructor.
    ~SimProgramTest() override {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // `environment` goes before the program, e.g. "BRUME_RESOURCES='/x'".
    ProgramRun Run(const std::vector<std::string>& args, const std::string& environment = "") {
        // The shell reads this part as it stands, so the caller must quote the value. Arguments
        // are quoted below.
        std::string command = environment;
        command += ' ';
        command += Quoted(BRUME_SIM_PROGRAM);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quoted(arg);
        }
        // popen with "r" carries only stdout, so stderr goes to a file. Each run writes over the
        // same file, which is why its text is copied into the result before returning.
        const fs::path errFile = scratch / "stderr.txt";
        command += " 2>";
        command += Quoted(errFile.string());
        ProgramRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "could not start " << command;
            return run;
        }
        char buffer[4096];
        size_t n = 0;
        // Reads to the end of the output before pclose. A program that fills the pipe would wait
        // for a reader, and closing early could end it in the middle of a write.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        // pclose gives a wait status, not an exit code; WEXITSTATUS has a meaning only after a
        // normal exit.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadText(errFile);
        return run;
    }

    fs::path Folder(const std::string& name) {
        fs::path folder = scratch / name;
        fs::create_directories(folder);
        return folder;
    }
};

TEST_F(SimProgramTest, BadOptionsGiveTheReasonAndTheUsageAndExitWithTwo) {
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--frobnicate"}, "brume-sim: unknown option '--frobnicate'"},
        {{"--minutes", "0"},
         "brume-sim: --minutes needs a number of game minutes above 0 (got '0')"},
        {{"--speed", "fast"}, "brume-sim: --speed needs 'max' or a factor above 0 (got 'fast')"},
        {{"--seed", "x", "--minutes", "1"},
         "brume-sim: --seed needs a whole number >= 0 (got 'x')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // The newline belongs to the prefix: the reason must be the whole first line, with nothing
        // added to it.
        EXPECT_EQ(run.err.rfind(c.reason + "\n", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: brume-sim"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SimProgramTest, TheSameSeedReplaysExactlyAndAnotherSeedPlaysAnotherRun) {
    // Plays three minutes in a folder of its own and returns the output with the folder, so that
    // the files can be compared afterwards.
    auto play = [&](const std::string& name, const std::string& seed) {
        const fs::path folder = Folder(name);
        ProgramRun run = Run({"--minutes", "3", "--seed", seed, "--data-dir", folder.string(),
                              "--csv", (folder / "run.csv").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return std::make_pair(run, folder);
    };
    const auto [first, firstFolder] = play("first", "5");
    const auto [again, againFolder] = play("again", "5");
    const auto [other, otherFolder] = play("other", "6");

    const std::string save = ReadText(firstFolder / "brume_save.json");
    // Without this, two runs that saved nothing would count as equal.
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(ReadText(againFolder / "brume_save.json"), save);
    EXPECT_EQ(ReadText(againFolder / "run.csv"), ReadText(firstFolder / "run.csv"));
    // The runs use folders with different names, so a path printed in the summary would make this
    // fail.
    EXPECT_EQ(WithoutWallClockLines(again.out), WithoutWallClockLines(first.out));
    EXPECT_NE(first.out.find("game seconds: 180\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("errors: 0\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("wall seconds: "), std::string::npos);

    // Another seed: another player (the moments of play differ too, see the simulation's own
    // tests; on today's small economy they leave no other trace in the save).
    VorlApp::Player a;
    VorlApp::Player b;
    ASSERT_EQ(VorlApp::SaveFormat::Read(save, a).status, VorlApp::SaveFormat::Status::Loaded);
    ASSERT_EQ(VorlApp::SaveFormat::Read(ReadText(otherFolder / "brume_save.json"), b).status,
              VorlApp::SaveFormat::Status::Loaded);
    EXPECT_NE(a.playerId, b.playerId);
}

TEST_F(SimProgramTest, TheCsvHasAHeaderAndARowForTheStartAndEachGameMinute) {
    const fs::path folder = Folder("csv");
    const ProgramRun run = Run({"--minutes", "2", "--quiet", "--data-dir", folder.string(), "--csv",
                                (folder / "run.csv").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::istringstream csv(ReadText(folder / "run.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        lines.push_back(line);
    }
    // The header, the start and two minutes make four lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "time,gold,bolts,gems,stage,encounter,player_level,top_jelly_level,merges,"
              "cards_bought,quests,day,session,prestiges");
    // Before consent: the starting gold and nothing played yet, on the first day's session.
    EXPECT_EQ(lines[1], "0,40,0,0,1,1,1,0,0,0,0,1,1,0");
    // Only the time column is fixed for later rows; the rest depends on how the run was played.
    EXPECT_EQ(lines[2].rfind("60,", 0), 0u);
    EXPECT_EQ(lines[3].rfind("120,", 0), 0u);
}

TEST_F(SimProgramTest, ARunLeavesItsReminderForTheNotificationsListing) {
    const fs::path folder = Folder("reminder");
    ASSERT_EQ(Run({"--minutes", "0.5", "--quiet", "--data-dir", folder.string()}).exitCode, 0);
    // The second program knows of the first only through the folder they share, so the reminder
    // must have been written there by the time the first run ended.
    const ProgramRun list = Run({"--notifications", "--data-dir", folder.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(
        list.out.find("Collect all those Coins now! - Your Jellys destroyed a bunch of Bots."),
        std::string::npos)
        << list.out;
}

TEST_F(SimProgramTest, ARunWritesTheAnalyticsFileAndItsSummaryCountsTheEvents) {
    const fs::path folder = Folder("analytics");
    const ProgramRun run = Run({"--minutes", "0.5", "--data-dir", folder.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The simulator's player accepts at once: one session, written to the same file as the game.
    EXPECT_NE(run.out.find("analytics events: session_start 1"), std::string::npos) << run.out;
    const std::string lines = ReadText(folder / "analytics.jsonl");
    // The text is matched as it is written, so a space after the colon would break this.
    EXPECT_NE(lines.find(R"("event":"session_start")"), std::string::npos) << lines;
}

TEST_F(SimProgramTest, KeepPrintsTheTemporaryFolderAndLeavesItWithTheSave) {
    const ProgramRun run = Run({"--minutes", "0.2", "--quiet", "--keep"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string prefix = "data folder: ";
    ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
    // Cuts off the prefix and the final newline. This works because --quiet leaves the folder's
    // line as the only output.
    const fs::path kept = run.out.substr(prefix.size(), run.out.size() - prefix.size() - 1);
    EXPECT_TRUE(fs::exists(kept / "brume_save.json"));
    std::error_code ignored;
    // No --data-dir was given, so this folder lies outside scratch and the fixture does not remove
    // it.
    fs::remove_all(kept, ignored);
}

TEST_F(SimProgramTest, BalancingDataChecksAndInvalidDataStopsTheRunWithOne) {
    const ProgramRun shipped = Run({"--check-data"});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out;
    EXPECT_EQ(shipped.out.rfind("balancing data OK\n", 0), 0u);

    const fs::path broken = Folder("broken-data");
    // Well-formed JSON with nothing in it, so it is the content that must be refused. The unnamed
    // stream closes at the end of the statement, before the program reads the file.
    std::ofstream(broken / "GrubbBalancing.json") << "{\"Files\": [], \"Balancing\": {}}";
    const ProgramRun checked = Run({"--check-data", broken.string()});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(checked.out.find("GrubbBalancing.json"), std::string::npos) << checked.out;

    const fs::path folder = Folder("play");
    // Points a normal run at the same broken data. A check reports on stdout, but a run reports on
    // stderr and prints no summary.
    const ProgramRun run = Run({"--minutes", "1", "--data-dir", folder.string()},
                               "BRUME_RESOURCES=" + Quoted(broken.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("GrubbBalancing.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in the balancing data in " + broken.string()), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder / "brume_save.json"));
}

// The last line printed (stdout, then stderr, as a terminal shows a finished run).
std::string LastLine(const std::string& text) {
    // Newlines at the end are dropped first, or the last line would be empty: "a\nb\n\n" gives
    // "b". Text without any newline comes back whole.
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    const size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

// A folder where every save fails (the save's temporary name is taken by a folder, which no
// write can replace, not even root's): the run must not end as a success.
TEST_F(SimProgramTest, ARunWhoseLastSaveFailedExitsWithOneAndSaysSoLast) {
    const fs::path folder = Folder("unwritable");
    fs::create_directory(folder / "brume_tmp.json");
    const ProgramRun run = Run({"--minutes", "0.2", "--data-dir", folder.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(LastLine(run.err),
              "brume-sim: the last save could not be written to " + folder.string())
        << run.err;
    // The summary still tells the run, and counts the failures the log had.
    EXPECT_NE(run.out.find("saves written: 0\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("errors: 0\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(folder / "brume_save.json"));
    // Without --verbose nothing but that line reaches the terminal.
    EXPECT_EQ(run.err, LastLine(run.err) + "\n");

    // The blocking folder is still in place, so this run fails in the same way and only the
    // printed log may differ.
    const ProgramRun verbose =
        Run({"--minutes", "0.2", "--verbose", "--data-dir", folder.string()});
    EXPECT_EQ(verbose.exitCode, 1);
    EXPECT_NE(verbose.err.find("ERROR: "), std::string::npos) << verbose.err;
    // The reason must still come after all the log lines.
    EXPECT_EQ(LastLine(verbose.err), LastLine(run.err));
}

TEST_F(SimProgramTest, OnlyVerboseRunsPrintTheLog) {
    const fs::path quietFolder = Folder("not-verbose");
    const ProgramRun quiet = Run({"--minutes", "0.2", "--data-dir", quietFolder.string()});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const fs::path folder = Folder("verbose");
    // Neither run names a seed, so the comparison at the end relies on both getting the same
    // default.
    const ProgramRun verbose =
        Run({"--minutes", "0.2", "--verbose", "--data-dir", folder.string()});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("INFO: GameData.Save > saved game state to '" +
                               (folder / "brume_save.json").string() + "'."),
              std::string::npos)
        << verbose.err;
    // Printing changes nothing of the run.
    EXPECT_EQ(WithoutWallClockLines(verbose.out), WithoutWallClockLines(quiet.out));
}

// A run killed before it could clear up left its temporary folder; the next run removes it.
TEST_F(SimProgramTest, TheTemporaryFolderOfARunThatDiedIsRemovedByTheNext) {
    // A child that exits at once and is waited for supplies the number of a process that no longer
    // runs. Without the wait it would remain as a zombie, and its number would still look taken.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and destructors the child copied from this process, so it
    // cannot clear up anything that belongs to the test.
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Where the program makes its folders: memory when the machine has it.
    const fs::path parent =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process number in the name tells whose folder it is; the ending only has to make it
    // unique.
    const fs::path stale = parent / ("brume-sim-" + std::to_string(child) + "-d1ed00");
    fs::create_directory(stale);
    std::ofstream(stale / "brume_save.json") << "{}";
    // Carries the number of this test's own process, which lives through both runs, so the folder
    // must stay.
    const fs::path alive = parent / ("brume-sim-" + std::to_string(::getpid()) + "-a11ve0");
    fs::create_directory(alive);

    // A folder kept on purpose by an earlier run is the player's, not a leftover.
    const ProgramRun kept = Run({"--minutes", "0.1", "--quiet", "--keep"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    const std::string prefix = "data folder: ";
    ASSERT_EQ(kept.out.rfind(prefix, 0), 0u) << kept.out;
    const fs::path keptFolder = kept.out.substr(prefix.size(), kept.out.size() - prefix.size() - 1);

    // The process that made the kept folder has ended by now too, so a dead owner alone must not
    // be enough to remove a folder.
    const ProgramRun run = Run({"--minutes", "0.1", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(keptFolder / "brume_save.json"));
    std::error_code ignored;
    fs::remove_all(keptFolder, ignored);
    // Normally gone already; this clears it when the expectation above has failed.
    fs::remove_all(stale, ignored);
    fs::remove_all(alive, ignored);
}

}  // namespace
