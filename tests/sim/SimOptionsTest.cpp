/*
 * Checks how command-line arguments become SimOptions, and what the parser says when they cannot.
 * ParseSimOptions is called directly with lists of strings, so no simulation runs and no file is
 * needed. The tests go from single options to their limits and then to options that depend on each
 * other: days with sessions or minutes, and a replay with what its record already fixes. Error
 * texts are compared whole, so changing a message means changing its row here.
 */
#include "sim/SimOptions.h"

#include <gtest/gtest.h>

namespace {

using brume_sim::ParseSimOptions;
using brume_sim::SimOptions;

TEST(SimOptions, ReadsEveryOption) {
    auto r = ParseSimOptions({"--data-dir", "/tmp/x", "--minutes", "2.5", "--seed", "42", "--speed",
                              "30", "--csv", "out.csv", "--quiet", "--keep", "--verbose"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, SimOptions::Mode::Play);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_DOUBLE_EQ(r.options.minutes, 2.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_DOUBLE_EQ(r.options.speed, 30.0);
    EXPECT_EQ(r.options.csv, std::filesystem::path("out.csv"));
    EXPECT_TRUE(r.options.quiet);
    EXPECT_TRUE(r.options.keep);
    EXPECT_TRUE(r.options.verbose);
    // An empty argument list leaves verbose off, so the true above comes from the option and not
    // from a default.
    EXPECT_FALSE(ParseSimOptions({}).options.verbose);

    auto check = ParseSimOptions({"--check-data"});
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.options.mode, SimOptions::Mode::CheckData);
    // The folder after --check-data is optional. Without one the field stays empty, which a caller
    // can tell apart from a folder that was named.
    EXPECT_FALSE(check.options.checkDataDir.has_value());
    auto checkDir = ParseSimOptions({"--check-data", "some/dir"});
    // An empty optional never equals a path, so this also proves that the folder was set.
    EXPECT_EQ(checkDir.options.checkDataDir, std::filesystem::path("some/dir"));
}

TEST(SimOptions, BadArgumentsNameWhatIsWrong) {
    struct Case {
        // An option after --data-dir is not taken as its folder, while -3 after --minutes is taken
        // as the value and quoted in the error. Keep at least one argument in a row, because the
        // failure message reads args[0].
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--minutes"}, "--minutes needs a number of game minutes above 0 (got '')"},
        {{"--minutes", "-3"}, "--minutes needs a number of game minutes above 0 (got '-3')"},
        {{"--minutes", "nan"}, "--minutes needs a number of game minutes above 0 (got 'nan')"},
        {{"--seed", "1x"}, "--seed needs a whole number >= 0 (got '1x')"},
        {{"--seed", "-1"}, "--seed needs a whole number >= 0 (got '-1')"},
        {{"--speed", "0"}, "--speed needs 'max' or a factor above 0 (got '0')"},
        {{"--data-dir", "--quiet"}, "--data-dir needs a folder"},
        {{"--csv"}, "--csv needs a file name"},
        // Beyond the real limit the message names it.
        {{"--minutes", "600000"},
         "--minutes allows at most 525600 game minutes, a year (got '600000')"},
        {{"--minutes", "525600.5"},
         "--minutes allows at most 525600 game minutes, a year (got '525600.5')"},
        // Plain decimals only: not hexadecimal 16, not an exponent.
        {{"--minutes", "0x10"}, "--minutes needs a number of game minutes above 0 (got '0x10')"},
        {{"--minutes", "1e3"}, "--minutes needs a number of game minutes above 0 (got '1e3')"},
        {{"--minutes", " 5"}, "--minutes needs a number of game minutes above 0 (got ' 5')"},
        // A pace so slow its waits would overflow the clock.
        {{"--speed", "0.0000000001"},
         "--speed needs a factor of at least 0.01 (got '0.0000000001')"},
        {{"--speed", "0.009"}, "--speed needs a factor of at least 0.01 (got '0.009')"},
        {{"--speed", "1e-300"}, "--speed needs 'max' or a factor above 0 (got '1e-300')"},
        {{"--speed", "0x1p-9"}, "--speed needs 'max' or a factor above 0 (got '0x1p-9')"},
        {{"--speed", "-2"}, "--speed needs 'max' or a factor above 0 (got '-2')"},
        // Runs of days and sessions.
        {{"--days", "0"}, "--days needs a number of days above 0 (got '0')"},
        {{"--days", "400"}, "--days allows at most 365 days, a year (got '400')"},
        {{"--days", "3", "--minutes", "5"},
         "--days and --minutes both give the run's length; choose one"},
        {{"--sessions", "3x20m/8h"}, "--sessions needs --days, the number of days to play"},
        {{"--days", "1", "--sessions", "3x20m"},
         "bad --sessions '3x20m': sessions are written NxLEN/PERIOD, for example 3x20m/8h"},
        {{"--days", "1", "--sessions"}, "--sessions needs a pattern such as 3x20m/8h"},
    };
    // The spelling of a number is judged before its size: 1e-300 is far below the minimum speed,
    // yet it gets the message about the form, while 0.009 gets the one about the minimum.
    for (const Case& c : cases) {
        auto r = ParseSimOptions(c.args);
        EXPECT_EQ(r.error, c.error) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
    // The limits themselves are accepted.
    for (const char* edge : {"525600", "0.01"}) {
        // 525600 is 365 * 24 * 60. The table refuses 525600.5, so the limit itself is the last
        // value allowed.
        EXPECT_TRUE(ParseSimOptions({"--minutes", edge}).ok()) << edge;
    }
    EXPECT_TRUE(ParseSimOptions({"--speed", "0.01"}).ok());
}

TEST(SimOptions, DaysAreAContinuousRunUnlessSessionsSplitThem) {
    auto continuous = ParseSimOptions({"--days", "2"});
    ASSERT_TRUE(continuous.ok()) << continuous.error;
    // Days without sessions are turned into minutes, here 2 * 24 * 60 = 2880, and the sessions
    // field stays empty.
    EXPECT_DOUBLE_EQ(continuous.options.minutes, 2 * 24 * 60.0);
    EXPECT_FALSE(continuous.options.sessions.has_value());

    auto sessions = ParseSimOptions({"--days", "30", "--sessions", "3x20m/8h"});
    ASSERT_TRUE(sessions.ok()) << sessions.error;
    ASSERT_TRUE(sessions.options.sessions.has_value());
    EXPECT_EQ(sessions.options.sessions->sessionsPerDay, 3);
    // The pattern holds its lengths in seconds: 20m is 1200 and 8h is 28800.
    EXPECT_DOUBLE_EQ(sessions.options.sessions->playSeconds, 1200.0);
    EXPECT_DOUBLE_EQ(sessions.options.sessions->periodSeconds, 8 * 3600.0);
    // A replay plays what was recorded: no days or sessions of its own.
    EXPECT_FALSE(ParseSimOptions({"--replay", "r.json", "--days", "1"}).ok());
}

TEST(SimOptions, ReplayTakesARecordAndNothingTheRecordDecides) {
    auto r = ParseSimOptions({"--replay", "play.rec", "--quiet"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, SimOptions::Mode::Replay);
    EXPECT_EQ(r.options.replayFile, std::filesystem::path("play.rec"));

    EXPECT_EQ(ParseSimOptions({"--replay"}).error, "--replay needs a record file");
    // The player's folder in particular: a replay never plays there.
    for (const char* option : {"--data-dir", "--seed", "--minutes", "--csv", "--keep"}) {
        // Each option gets a value in a form it accepts, 3 for the seed and 2 for the minutes, and
        // --keep gets none. That leaves the pairing with --replay as the only thing to refuse; an
        // x after --minutes would be an error of its own.
        std::vector<std::string> args = {"--replay", "play.rec", option};
        if (std::string(option) != "--keep") {
            args.push_back(std::string(option) == "--seed" ? "3" : "x");
        }
        if (std::string(option) == "--minutes") {
            args.back() = "2";
        }
        // One sentence serves all five options, with only the option's name put in.
        EXPECT_EQ(ParseSimOptions(args).error,
                  "--replay takes its seed and length from the record and plays in a fresh "
                  "temporary folder; " +
                      std::string(option) + " cannot go with it")
            << option;
    }
}

}  // namespace
