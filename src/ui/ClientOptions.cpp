/*
 * Turns the command line into a ClientOptions, reading the arguments from left to right. The first
 * argument that cannot be used ends the parse with an error text; otherwise a repeated option
 * overrides the earlier one. Help, version and notifications only set the mode and do not stop the
 * loop, so a bad option after --help is still an error. Rules that join two options are checked
 * after the loop, when their order no longer matters.
 */
#include "ui/ClientOptions.h"

#include <charconv>

namespace VorlApp {

const char* const kClientUsage =
    "usage: brume [options]\n"
    "Plays Brume in a window.\n"
    "  --data-dir DIR       the player's data folder (default: $XDG_DATA_HOME/brume)\n"
    "  --seed N             seed of the random source (default: from the clock)\n"
    "  --window WxH         window size in pixels (default 540x960)\n"
    "  --screenshot FILE    render --frames frames at a fixed frame time, write FILE (PNG), quit\n"
    "  --frames N           frames to render before the screenshot (default 60)\n"
    "  --notifications      list the reminders scheduled in the data folder\n"
    "  --help               show this help\n"
    "  --version            print the version\n";

namespace {

// The whole text has to be the number: "12abc", an empty text, a leading space or plus sign and a
// value too large for T all fail. For an unsigned T, so does "-1".
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

// Window sides beyond this are a typing error, not a wish.
constexpr int kMaxWindowSide = 8192;
constexpr int kMinWindowSide = 64;
constexpr int kMaxScreenshotFrames = 100000;

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
    // is not a whole number.
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) {
        return false;
    }
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
        return false;
    }
    // Written only after both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

ClientOptionsResult ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptionsResult result;
    ClientOptions& o = result.options;
    bool framesGiven = false;
    auto fail = [&](std::string text) {
        result.error = std::move(text);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value never starts with "--": "--data-dir --seed 3" is a missing folder.
        auto value = [&](std::string& out) {
            // Only the "--" prefix counts as an option here, so "--seed -5" does take "-5" as its
            // value and is then refused by ParseWhole.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                return false;
            }
            // Moves the outer loop's index too, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.mode = ClientOptions::Mode::Help;
        } else if (arg == "--version") {
            o.mode = ClientOptions::Mode::Version;
        } else if (arg == "--notifications") {
            o.mode = ClientOptions::Mode::Notifications;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return fail("--data-dir needs a folder");
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseWhole(v, seed)) {
                return fail("--seed needs a whole number >= 0 (got '" + v + "')");
            }
            o.seed = seed;
        } else if (arg == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                return fail("--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '" + v + "')");
            }
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) {
                return fail("--screenshot needs a file name");
            }
            o.screenshot = v;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseWhole(v, o.frames) || o.frames < 1 ||
                o.frames > kMaxScreenshotFrames) {
                return fail("--frames needs a whole number from 1 to 100000 (got '" + v + "')");
            }
            framesGiven = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Waits for the end because --screenshot may come after --frames. The other modes let a lone
    // --frames pass.
    if (framesGiven && !o.screenshot && o.mode == ClientOptions::Mode::Play) {
        return fail("--frames only counts with --screenshot");
    }
    return result;
}

}  // namespace VorlApp
