/*
 * Turns the command line into a ClientOptions, or into an error text for the first problem found.
 * ParseClientOptions walks the arguments once, checking each value as it is taken, and afterwards
 * checks which options may stand together, so their order does not matter there. The small helpers
 * parse the values that need more than one test. The usage text repeats defaults and limits by
 * hand and has to change along with them.
 */
#include "client/ClientOptions.h"

#include "engine/CommandLine.h"
#include "game/PlayScreens.h"

namespace VorlApp {

const char* const kClientUsage =
    "usage: brume [options]\n"
    "Plays Brume in a window.\n"
    "  --data-dir DIR       the player's data folder (default: $XDG_DATA_HOME/brume)\n"
    "  --seed N             seed of the random source (default: from the clock)\n"
    "  --window WxH         window size in pixels (default 540x960)\n"
    "  --screenshot FILE    render --frames frames of 1/60 s, unpaced, write FILE (PNG), quit\n"
    "  --frames N           frames to render before the screenshot (default 60)\n"
    "  --page NAME          the page the screenshot shows: battle, talents, prestige, boosts,\n"
    "                       settings or pause (locked pages open too)\n"
    "  --cheats             the development panel, opened and closed with F1 (a development\n"
    "                       build always has it); with --screenshot it is shown open\n"
    "  --frame-report N     time N frames of play in the window, print mean, 95th percentile\n"
    "                       and worst frame time and the peak memory, quit\n"
    "  --quality LEVEL      low, middle, high, ultra, or all (a report per level); default:\n"
    "                       the level the game's benchmark picks\n"
    "  --empty              with --frame-report: a bare window only (memory base line)\n"
    "  --verbose            print every log line, not only warnings and errors\n"
    "  --record FILE        record the play to FILE, for brume-sim --replay FILE\n"
    "  --notifications      list the reminders scheduled in the data folder\n"
    "  --render-audio DIR   write every sound and music loop of the game as WAV into DIR\n"
    "  --help               show this help\n"
    "  --version            print the version\n";

namespace {

// Window sides beyond this are a typing error, not a wish.
constexpr int kMaxWindowSide = 8192;
// Both limits are themselves allowed, and the error text of --window spells them out again.
constexpr int kMinWindowSide = 64;
// Bounds --frame-report as well as --frames; both error texts name the number.
constexpr int kMaxScreenshotFrames = 100000;

// Splits at the first small x, so "540x960" gives 540 and 960 while "540X960" is refused. The
// outputs are written only on success, so a refused size leaves the defaults in place.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!engine::ParseWholeNumber(text.substr(0, x), w) ||
        !engine::ParseWholeNumber(text.substr(x + 1), h)) {
        return false;
    }
    // Checked per side: 64x8192 passes, 63x960 does not.
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// --record FILE; false when the value is missing.
bool ParseRecordOption(engine::ArgumentCursor& cursor, ClientOptions& o) {
    std::string file;
    // An empty name counts as missing, as with the other file and folder options.
    if (!cursor.TakeValue(file) || file.empty()) {
        return false;
    }
    o.record = file;
    return true;
}

}  // namespace

ClientOptionsResult ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptionsResult result;
    ClientOptions& o = result.options;
    // The frame count has a default of 60, so its value cannot tell whether --frames was given.
    bool framesGiven = false;
    // Returns a copy of the result with the error set, which makes ok() false; the options read
    // before the bad argument stay filled in.
    auto fail = [&](std::string text) {
        result.error = std::move(text);
        return result;
    };
    engine::ArgumentCursor cursor(args);
    while (cursor.Next()) {
        const std::string& arg = cursor.Current();
        // Takes the argument after the option, so the loop does not meet it again as an option of
        // its own.
        auto value = [&](std::string& out) { return cursor.TakeValue(out); };
        std::string v;
        // Reading goes on after a mode option: the last one wins, so "--help --version" prints the
        // version, and a bad argument further on still fails.
        if (arg == "--help" || arg == "-h") {
            o.mode = ClientOptions::Mode::Help;
        } else if (arg == "--version") {
            o.mode = ClientOptions::Mode::Version;
        } else if (arg == "--notifications") {
            o.mode = ClientOptions::Mode::Notifications;
        } else if (arg == "--render-audio") {
            if (!value(v) || v.empty()) {
                return fail("--render-audio needs a folder");
            }
            o.mode = ClientOptions::Mode::RenderAudio;
            o.renderAudio = v;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--cheats") {
            o.cheats = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return fail("--data-dir needs a folder");
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            // Parsed into a plain number first, so the optional seed stays unset unless the text
            // was valid.
            uint64_t seed = 0;
            if (!value(v) || !engine::ParseWholeNumber(v, seed)) {
                return fail("--seed needs a whole number >= 0 (got '" + v + "')");
            }
            o.seed = seed;
        } else if (arg == "--window") {
            // The value is taken before it is parsed, so the error can quote it; if none follows,
            // the quotes are empty.
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                return fail("--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '" + v + "')");
            }
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) {
                return fail("--screenshot needs a file name");
            }
            o.screenshot = v;
        } else if (arg == "--frames") {
            if (!value(v) || !engine::ParseWholeNumber(v, o.frames) || o.frames < 1 ||
                o.frames > kMaxScreenshotFrames) {
                return fail("--frames needs a whole number from 1 to 100000 (got '" + v + "')");
            }
            framesGiven = true;
        } else if (arg == "--page") {
            // Only the name is checked and stored; GameClient looks the page up again and can
            // count on finding it.
            if (!value(v) || !PlayScreens::PageNamed(v).has_value()) {
                return fail("--page needs one of " + std::string(PlayScreens::kPageNames) +
                            " (got '" + v + "')");
            }
            o.page = v;
        } else if (arg == "--frame-report") {
            int n = 0;
            if (!value(v) || !engine::ParseWholeNumber(v, n) || n < 1 || n > kMaxScreenshotFrames) {
                return fail("--frame-report needs a whole number from 1 to 100000 (got '" + v +
                            "')");
            }
            o.frameReport = n;
        } else if (arg == "--quality") {
            // This check has to keep other words out: ReportLevels in GameClient treats whatever
            // it does not recognise as ultra.
            if (!value(v) ||
                (v != "low" && v != "middle" && v != "high" && v != "ultra" && v != "all")) {
                return fail("--quality needs low, middle, high, ultra or all (got '" + v + "')");
            }
            o.quality = v;
        } else if (arg == "--empty") {
            o.emptyWindow = true;
        } else if (arg == "--record") {
            if (!ParseRecordOption(cursor, o)) {
                return fail("--record needs a file name");
            }
        } else {
            // Also reached by a bare word without dashes, since there are no positional arguments.
            return fail("unknown option '" + arg + "'");
        }
    }
    // Only when playing: with a mode such as --help the stray option is let through.
    if (framesGiven && !o.screenshot && o.mode == ClientOptions::Mode::Play) {
        return fail("--frames only counts with --screenshot");
    }
    // Each of the two decides by itself when the run ends and how the window is opened.
    if (o.frameReport && o.screenshot) {
        return fail("--frame-report and --screenshot do not go together");
    }
    // In ordinary play the level comes from the benchmark or the player's settings, so the option
    // would have no effect.
    if (o.quality && !o.frameReport && !o.screenshot) {
        return fail("--quality only counts with --frame-report or --screenshot");
    }
    // A screenshot uses just the first level of the list, which for "all" would be low. An unset
    // quality compares unequal here.
    if (o.quality == "all" && o.screenshot) {
        return fail("--quality all only counts with --frame-report");
    }
    // The bare window is timed for the number of frames that --frame-report gives.
    if (o.emptyWindow && !o.frameReport) {
        return fail("--empty only counts with --frame-report");
    }
    // The page has no default, so the optional itself tells whether it was given, and no flag like
    // framesGiven is needed.
    if (o.page && !o.screenshot && o.mode == ClientOptions::Mode::Play) {
        return fail("--page only counts with --screenshot");
    }
    return result;
}

}  // namespace VorlApp
