/*
 * Pins down how a list of command-line words turns into options or into an error text. Each test
 * hands ParseClientOptions a literal list and reads the result: ok(), then either the options or
 * the exact message. The lists begin with the first option, with no program name in front, and an
 * empty list stands for a plain start. The tests share no state, so their order does not matter.
 */
#include "client/ClientOptions.h"

#include <gtest/gtest.h>

namespace {

using VorlApp::ClientOptions;
using VorlApp::ParseClientOptions;

TEST(ClientOptions, DefaultsArePortraitPlayWithoutScreenshot) {
    auto r = ParseClientOptions({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.mode, ClientOptions::Mode::Play);
    EXPECT_EQ(r.options.windowWidth, 540);
    EXPECT_EQ(r.options.windowHeight, 960);
    EXPECT_FALSE(r.options.screenshot.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.dataDir.has_value());
}

TEST(ClientOptions, ReadsEveryOption) {
    // Options that take a value use the word after them, while --verbose and --cheats stand alone;
    // mixing both kinds in one list shows that no option swallows its neighbour.
    auto r =
        ParseClientOptions({"--data-dir", "/tmp/x", "--seed", "42", "--window", "720x1280",
                            "--screenshot", "shot.png", "--frames", "12", "--verbose", "--cheats"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The optional is compared with a plain value: an empty one equals no value, so this line also
    // fails when the folder was not set.
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_EQ(r.options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_TRUE(r.options.verbose);
    // The same flag without its switch, so that a default of true could not pass for a parsed one.
    EXPECT_FALSE(ParseClientOptions({}).options.verbose);
    EXPECT_TRUE(r.options.cheats);
    EXPECT_FALSE(ParseClientOptions({}).options.cheats);

    struct ModeCase {
        const char* arg;
        ClientOptions::Mode mode;
    } modes[] = {
        {"--help", ClientOptions::Mode::Help},
        {"-h", ClientOptions::Mode::Help},
        {"--version", ClientOptions::Mode::Version},
        {"--notifications", ClientOptions::Mode::Notifications},
    };
    for (const ModeCase& c : modes) {
        auto m = ParseClientOptions({c.arg});
        ASSERT_TRUE(m.ok()) << c.arg << ": " << m.error;
        EXPECT_EQ(m.options.mode, c.mode) << c.arg;
    }
    // This mode carries a folder, so it sits outside the table: one option must set both the mode
    // and the path.
    auto render = ParseClientOptions({"--render-audio", "/tmp/wav"});
    ASSERT_TRUE(render.ok()) << render.error;
    EXPECT_EQ(render.options.mode, ClientOptions::Mode::RenderAudio);
    EXPECT_EQ(render.options.renderAudio, std::filesystem::path("/tmp/wav"));
}

TEST(ClientOptions, PageTakesEachPageByItsName) {
    EXPECT_FALSE(ParseClientOptions({"--screenshot", "a.png"}).options.page.has_value());
    // These names also stand, in this order, in the --page error text checked by
    // BadArgumentsNameWhatIsWrong, so a new page means changing both places.
    for (const char* page : {"battle", "talents", "prestige", "boosts", "settings", "pause"}) {
        auto r = ParseClientOptions({"--screenshot", "a.png", "--page", page});
        ASSERT_TRUE(r.ok()) << page << ": " << r.error;
        EXPECT_EQ(r.options.page, std::optional<std::string>(page));
    }
}

TEST(ClientOptions, BadArgumentsNameWhatIsWrong) {
    // One command line and the message it must give. The table covers unknown words, a missing
    // value even when another option follows (--data-dir --seed 3), values out of range or with
    // trailing characters (7x), and options that need or exclude another one.
    struct Case {
        // Must not be empty, because the loop names a failing case by its first word.
        std::vector<std::string> args;
        // Compared in full, so a changed wording or limit in the parser has to be changed here as
        // well.
        std::string error;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"screenshot.png"}, "unknown option 'screenshot.png'"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir", "--seed", "3"}, "--data-dir needs a folder"},
        {{"--seed", "-1"}, "--seed needs a whole number >= 0 (got '-1')"},
        {{"--seed", "7x"}, "--seed needs a whole number >= 0 (got '7x')"},
        {{"--window", "540"}, "--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '540')"},
        {{"--window", "0x960"}, "--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '0x960')"},
        {{"--window", "540x-9"},
         "--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '540x-9')"},
        {{"--window", "99999x960"},
         "--window needs WIDTHxHEIGHT, each from 64 to 8192 (got '99999x960')"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--render-audio"}, "--render-audio needs a folder"},
        {{"--screenshot", "a.png", "--frames", "0"},
         "--frames needs a whole number from 1 to 100000 (got '0')"},
        {{"--screenshot", "a.png", "--frames", "ten"},
         "--frames needs a whole number from 1 to 100000 (got 'ten')"},
        {{"--frames", "5"}, "--frames only counts with --screenshot"},
        {{"--screenshot", "a.png", "--page", "Talents"},
         "--page needs one of battle, talents, prestige, boosts, settings, pause (got 'Talents')"},
        {{"--screenshot", "a.png", "--page"},
         "--page needs one of battle, talents, prestige, boosts, settings, pause (got '')"},
        {{"--page", "pause"}, "--page only counts with --screenshot"},
        {{"--frame-report", "0"}, "--frame-report needs a whole number from 1 to 100000 (got '0')"},
        {{"--frame-report"}, "--frame-report needs a whole number from 1 to 100000 (got '')"},
        {{"--frame-report", "9", "--screenshot", "a.png"},
         "--frame-report and --screenshot do not go together"},
        {{"--frame-report", "9", "--quality", "Low"},
         "--quality needs low, middle, high, ultra or all (got 'Low')"},
        {{"--quality", "low"}, "--quality only counts with --frame-report or --screenshot"},
        {{"--screenshot", "a.png", "--quality", "all"},
         "--quality all only counts with --frame-report"},
        {{"--empty"}, "--empty only counts with --frame-report"},
    };
    for (const Case& c : cases) {
        auto r = ParseClientOptions(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ClientOptions, FrameReportTakesFramesLevelAndTheEmptyWindow) {
    auto plain = ParseClientOptions({"--frame-report", "600"});
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.options.frameReport, std::optional<int>(600));
    EXPECT_FALSE(plain.options.quality.has_value());
    EXPECT_FALSE(plain.options.emptyWindow);
    // The word all is accepted here, while the table of bad arguments has it refused together with
    // --screenshot.
    for (const char* level : {"low", "middle", "high", "ultra", "all"}) {
        auto r = ParseClientOptions({"--frame-report", "5", "--quality", level});
        ASSERT_TRUE(r.ok()) << level << ": " << r.error;
        EXPECT_EQ(r.options.quality, std::optional<std::string>(level));
    }
    auto empty = ParseClientOptions({"--frame-report", "5", "--empty"});
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_TRUE(empty.options.emptyWindow);
    auto shot = ParseClientOptions({"--screenshot", "a.png", "--quality", "low"});
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.options.quality, std::optional<std::string>("low"));
}

TEST(ClientOptions, RecordTakesTheFileThePlayIsWrittenTo) {
    auto r = ParseClientOptions({"--record", "plays/today.rec", "--seed", "5"});
    ASSERT_TRUE(r.ok()) << r.error;
    // Recording has no mode of its own: the mode stays Play and the path is added to it.
    EXPECT_EQ(r.options.mode, ClientOptions::Mode::Play);
    EXPECT_EQ(r.options.record, std::filesystem::path("plays/today.rec"));
    EXPECT_FALSE(ParseClientOptions({}).options.record.has_value());
    // A missing word and an empty word must end in the same message, so an empty path does not
    // count as a file name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--record"}, std::vector<std::string>{"--record", ""}}) {
        EXPECT_EQ(ParseClientOptions(args).error, "--record needs a file name");
    }
}

}  // namespace
