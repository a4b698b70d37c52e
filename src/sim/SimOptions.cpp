/*
 * Turns the command-line words into a SimOptions, or into an error text that names the bad
 * argument. ParseSimOptions walks the arguments once with a cursor, where an option that takes a
 * value pulls the next word itself, and stops at the first one it can't accept. Rules that involve
 * several options are checked after the walk, so the order in which options were typed doesn't
 * affect them. An option that is not given keeps its default from SimOptions.
 */
#include "sim/SimOptions.h"

#include <algorithm>

#include "engine/CommandLine.h"

namespace brume_sim {

// The limits in this text are typed by hand: 525600 minutes, 365 days and 0.01 repeat kMaxMinutes,
// kMaxDays and kMinSpeed, and the defaults repeat the initial values in SimOptions. A change there
// must be made here and in the error texts below as well.
const char* const kSimUsage =
    "usage: brume-sim [options]\n"
    "Plays the game headless with an auto-player.\n"
    "  --data-dir DIR       data folder of the run (default: a fresh temporary folder)\n"
    "  --keep               keep the temporary data folder and print its path\n"
    "  --minutes M          game minutes to play, at most 525600 (default 1)\n"
    "  --days D             calendar days to play, at most 365, instead of --minutes\n"
    "  --sessions NxLEN/PERIOD\n"
    "                       with --days: play like a person, N sessions of LEN a day, one\n"
    "                       every PERIOD (s, m or h, e.g. 3x20m/8h), the rest of the time\n"
    "                       away (default: one continuous run)\n"
    "  --seed N             seed of the random source (default 1)\n"
    "  --speed max|F        as fast as possible (default), or F >= 0.01 game seconds per wall\n"
    "                       second\n"
    "  --videos never|always|P\n"
    "                       the share of bonus videos watched to their end, the others closed\n"
    "                       early: none, all, or P in [0, 1] (default 0.5)\n"
    "  --csv FILE           write one row per game minute to FILE\n"
    "  --tutorials-passed   play as a player who has been through every tutorial\n"
    "  --quiet              no progress bar and no summary\n"
    "  --verbose            print the game's log lines (default: only progress and summary)\n"
    "  --check-data [DIR]   validate the balancing data in DIR (default: the shipped data)\n"
    "  --notifications      list the scheduled notifications of the data folder\n"
    "  --replay FILE        replay a play recorded by brume --record, in a fresh temporary\n"
    "                       folder, and print where its final save is\n"
    "  --help               show this help\n"
    "  --version            print the version\n";

namespace {

// A replay takes everything from its record and plays in a folder of its own: options that
// say otherwise would be ignored, so they are refused.
std::string CheckReplayOptions(const std::vector<std::string>& args) {
    // Looks at the raw words rather than the parsed options, because a parsed value can't tell
    // whether it was typed: "--seed 1" leaves the same seed as no --seed at all. The first match
    // is the one reported; an empty string means no conflict.
    for (const std::string& arg : args) {
        if (arg == "--data-dir" || arg == "--minutes" || arg == "--days" || arg == "--sessions" ||
            arg == "--seed" || arg == "--csv" || arg == "--tutorials-passed" || arg == "--keep" ||
            arg == "--speed") {
            return "--replay takes its seed and length from the record and plays in a fresh "
                   "temporary folder; " +
                   arg + " cannot go with it";
        }
    }
    return {};
}

}  // namespace

// Returns on the first error with the text set, and the options then hold whatever was read before
// it, so callers must check ok() before using them. When several options choose a mode, the last
// one wins: "--help --replay f" ends as Replay. An unknown word is still an error next to --help,
// since the walk doesn't stop at a mode.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptionsResult result;
    SimOptions& o = result.options;
    // Sets the error on the shared result and returns a copy of it, so each branch can reject its
    // argument in one statement.
    auto fail = [&](std::string text) {
        result.error = std::move(text);
        return result;
    };
    engine::ArgumentCursor cursor(args);
    while (cursor.Next()) {
        const std::string& arg = cursor.Current();
        auto value = [&](std::string& out) { return cursor.TakeValue(out); };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.mode = SimOptions::Mode::Help;
        } else if (arg == "--version") {
            o.mode = SimOptions::Mode::Version;
        } else if (arg == "--notifications") {
            o.mode = SimOptions::Mode::Notifications;
        } else if (arg == "--check-data") {
            o.mode = SimOptions::Mode::CheckData;
            // The folder is optional here, unlike the values of the other options: when none can
            // be taken, checkDataDir stays unset, which stands for the shipped data, and no error
            // is raised.
            if (std::string dir; cursor.TakeValue(dir)) {
                o.checkDataDir = dir;
            }
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--keep") {
            o.keep = true;
        } else if (arg == "--tutorials-passed") {
            o.tutorialsPassed = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return fail("--data-dir needs a folder");
            }
            o.dataDir = v;
        } else if (arg == "--csv") {
            if (!value(v) || v.empty()) {
                return fail("--csv needs a file name");
            }
            o.csv = v;
        } else if (arg == "--minutes") {
            // The order of the tests matters: a value is taken first, then parsed, and the range
            // is tested only once o.minutes holds the parsed number. Zero and negative lengths are
            // refused.
            if (!value(v) || !engine::ParseFiniteNumber(v, o.minutes) || o.minutes <= 0.0) {
                return fail("--minutes needs a number of game minutes above 0 (got '" + v + "')");
            }
            // The limit itself is allowed: 60 * 24 * 365 = 525600 passes, and anything above it
            // fails.
            if (o.minutes > SimOptions::kMaxMinutes) {
                return fail("--minutes allows at most 525600 game minutes, a year (got '" + v +
                            "')");
            }
        } else if (arg == "--days") {
            // Parsed into a local and stored only after both range checks, because a set o.days is
            // what later tells that --days was given.
            double days = 0.0;
            if (!value(v) || !engine::ParseFiniteNumber(v, days) || days <= 0.0) {
                return fail("--days needs a number of days above 0 (got '" + v + "')");
            }
            if (days > SimOptions::kMaxDays) {
                return fail("--days allows at most 365 days, a year (got '" + v + "')");
            }
            o.days = days;
        } else if (arg == "--sessions") {
            if (!value(v)) {
                return fail("--sessions needs a pattern such as 3x20m/8h");
            }
            // The pattern parser explains its own failures, so its text is passed on unchanged.
            SessionPatternResult pattern = ParseSessionPattern(v);
            if (!pattern.ok()) {
                return fail(pattern.error);
            }
            o.sessions = pattern.pattern;
        } else if (arg == "--seed") {
            if (!value(v) || !engine::ParseWholeNumber(v, o.seed)) {
                return fail("--seed needs a whole number >= 0 (got '" + v + "')");
            }
        } else if (arg == "--videos") {
            if (!value(v)) {
                return fail("--videos needs 'never', 'always' or a chance in [0, 1]");
            }
            // The two words are the ends of the same scale, 0 and 1, so only the chance is stored
            // and "always" equals typing 1. Both ends are accepted as numbers too.
            if (v == "never") {
                o.videoChance = 0.0;
            } else if (v == "always") {
                o.videoChance = 1.0;
            } else if (!engine::ParseFiniteNumber(v, o.videoChance) || o.videoChance < 0.0 ||
                       o.videoChance > 1.0) {
                return fail("--videos needs 'never', 'always' or a chance in [0, 1] (got '" + v +
                            "')");
            }
        } else if (arg == "--speed") {
            if (!value(v)) {
                return fail("--speed needs 'max' or a factor above 0");
            }
            // 0 is the stored mark for "as fast as possible", which is why a typed 0 is refused
            // below: it would otherwise silently mean the fastest run instead of the slowest.
            if (v == "max") {
                o.speed = 0.0;
            } else if (!engine::ParseFiniteNumber(v, o.speed) || o.speed <= 0.0) {
                return fail("--speed needs 'max' or a factor above 0 (got '" + v + "')");
            } else if (o.speed < SimOptions::kMinSpeed) {
                // Slower than this a run of any length would wait for years, beyond what the
                // pacing's clock can count.
                return fail("--speed needs a factor of at least 0.01 (got '" + v + "')");
            }
        } else if (arg == "--replay") {
            if (!value(v) || v.empty()) {
                return fail("--replay needs a record file");
            }
            o.mode = SimOptions::Mode::Replay;
            o.replayFile = v;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // o.minutes starts at 1, so its value can't show whether --minutes was typed; the arguments
    // are searched instead.
    const bool hasMinutes =
        std::find(args.begin(), args.end(), std::string("--minutes")) != args.end();
    if (o.days && hasMinutes) {
        return fail("--days and --minutes both give the run's length; choose one");
    }
    if (o.sessions && !o.days) {
        return fail("--sessions needs --days, the number of days to play");
    }
    // Brings a length in days to minutes, replacing the default of 1: 2 days give 2 * 24 * 60 =
    // 2880. The most days allowed, 365, give exactly kMaxMinutes, so the result needs no second
    // range check.
    if (o.days) {
        o.minutes = *o.days * 24.0 * 60.0;
    }
    // Tests the final mode, so the check is skipped when a later option such as --version replaced
    // Replay. It comes after the length checks, so --replay with both --days and --minutes reports
    // the clash of those two first.
    if (o.mode == SimOptions::Mode::Replay) {
        if (std::string problem = CheckReplayOptions(args); !problem.empty()) {
            return fail(problem);
        }
    }
    return result;
}

}  // namespace brume_sim
