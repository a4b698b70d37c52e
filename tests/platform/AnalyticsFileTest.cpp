/*
 * Checks the analytics trail from a tracked value to a line on disk. AnalyticsLine turns time,
 * event name and payload into one JSON line, AnalyticsFile appends such lines to files in a
 * folder, and the SDK built by PyxoSdkBuilder joins the two so that each tracking call leaves a
 * line. The file tests cover writing at once and through a background thread, rotation by size,
 * and targets that cannot be written, where lines are dropped and counted instead of stopping the
 * game. The mock SDK writes no file; it is checked through the log.
 */
#include "platform/AnalyticsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "../support/FileText.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AnalyticsLine.h"
#include "platform/PyxoSdkBuilder.h"
#include "platform/PyxoSdkMock.h"

namespace {

using Pyxoworks::AnalyticsFile;
using Pyxoworks::AnalyticsLine;
using VorlApp::TrackingData;

TEST(AnalyticsLine, PayloadKeepsItsOrderAndEveryValueIsValidJson) {
    struct Case {
        const char* name;
        TrackingData payload;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The expected texts are exact, since readers of the lines see the keys in the order the
    // caller gave them. 0.1f has to be printed as a float: widened to double first, it would come
    // out as 0.10000000149011612. JSON has no NaN or infinity, so these become null, as a missing
    // value does.
    const Case cases[] = {
        {"empty", {}, "{}"},
        {"order kept, not sorted", {{"z", 1}, {"a", 2}}, R"({"z":1,"a":2})"},
        {"float shortest", {{"stage", 3.5f}, {"f", 0.1f}}, R"({"stage":3.5,"f":0.1})"},
        {"double", {{"price", 1.25}}, R"({"price":1.25})"},
        {"bool", {{"headstart", true}, {"no", false}}, R"({"headstart":true,"no":false})"},
        {"missing", {{"m", std::monostate{}}}, R"({"m":null})"},
        {"not a number", {{"n", nan}, {"i", inf}, {"j", -inf}}, R"({"n":null,"i":null,"j":null})"},
        {"escapes", {{"q\"k", std::string("a\\b\n")}}, R"({"q\"k":"a\\b\n"})"},
        {"negative int", {{"d", int32_t{-7}}}, R"({"d":-7})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = AnalyticsLine::PayloadText(c.payload);
        EXPECT_EQ(text, c.text);
        // Parsed by a second library as well, so a mistake shared by the writer and the expected
        // text is still noticed.
        EXPECT_TRUE(nlohmann::json::accept(text));
    }
}

TEST(AnalyticsLine, LineHoldsTimeEventAndPayloadInThatOrder) {
    // 1,767,225,600 seconds is midnight UTC on 1 January 2026, and 3661 more are one hour, one
    // minute and one second, hence 01:01:01Z.
    const int64_t ticks = engine::TicksFromUnixSeconds(1'767'225'600 + 3661);
    EXPECT_EQ(AnalyticsLine::Text(ticks, "session_start", {{"lifetime_seconds", 5}}),
              R"({"time":"2026-01-01T01:01:01Z","event":"session_start",)"
              R"("payload":{"lifetime_seconds":5}})");
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override { _folder = engine::MakeTemporaryFolder("brume-analytics"); }
    void TearDown() override {
        std::error_code ignored;
        // The owner's rights are given back first, because a folder without them cannot be
        // emptied. The error code overloads keep a failing cleanup from throwing out of TearDown.
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(_folder, ignored);
    }
    std::filesystem::path _folder;
};

TEST_F(AnalyticsFileTest, DesktopBridgeWritesOneLineACallThatReadsBack) {
    for (AnalyticsFile::Mode mode :
         {AnalyticsFile::Mode::Synchronous, AnalyticsFile::Mode::Background}) {
        // Both modes write to the same folder, so it is emptied first; otherwise the second pass
        // would read the lines of the first as well.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        engine::ManualWallClock clock;
        {
            // The SDK lives in this inner block so that it is destroyed before the file is read.
            // In Background mode its lines must have reached the disk by then. The clock is
            // captured by reference and therefore declared outside the block.
            auto sdk =
                Pyxoworks::PyxoSdkBuilder::Build(_folder, mode, [&] { return clock.NowTicks(); });
            sdk->SetGameUserId("p-1");
            sdk->TrackEvent("prestige", {{"stage", 3.5f}, {"defeat_count", 2}});
            sdk->TrackPurchase(0.99, "EUR", "gems", 3);
        }
        const std::vector<std::string> lines = AnalyticsFile::ReadLines(_folder);
        ASSERT_EQ(lines.size(), 3u);
        std::vector<std::string> events;
        for (const std::string& line : lines) {
            // With exceptions switched off, a bad line gives a discarded value, and the check
            // below can print the line.
            const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
            ASSERT_FALSE(json.is_discarded()) << line;
            events.push_back(json["event"].get<std::string>());
        }
        // TrackEvent uses the caller's name as the event, while the other two calls are filed
        // under their own method names. The order is that of the calls, in the background mode
        // too.
        EXPECT_EQ(events, (std::vector<std::string>{"SetGameUserId", "prestige", "TrackPurchase"}));
        EXPECT_EQ(lines[1], R"({"time":"2026-01-01T00:00:00Z","event":"prestige",)"
                            R"("payload":{"stage":3.5,"defeat_count":2}})");
    }
}

TEST_F(AnalyticsFileTest, RotatesAtTheBoundAndKeepsThreeFiles) {
    AnalyticsFile file(_folder, AnalyticsFile::Mode::Synchronous);
    // Lines of 1000 bytes with their line end: 1048 of them fill a file.
    const std::size_t perFile = AnalyticsFile::kMaxBytes / 1000;
    // With 1048 lines to a file this makes 4202 lines: four full files and 10 lines in a fifth, so
    // the file has to rotate four times.
    const std::size_t total = perFile * 4 + 10;
    for (std::size_t i = 0; i < total; ++i) {
        std::string line = std::to_string(i);
        // The number stays at the front of the padding, so the first line of a file can be told
        // later. The line end brings the 999 characters to 1000 bytes.
        line.resize(999, 'x');
        file.Append(line);
    }
    // Counts what was written over time, including the lines that rotation has since deleted.
    EXPECT_EQ(file.Written(), total);
    struct Expected {
        int index;
        std::size_t firstLine;
        std::size_t lines;
    };
    for (const Expected& e : {Expected{0, perFile * 4, 10}, Expected{1, perFile * 3, perFile},
                              Expected{2, perFile * 2, perFile}}) {
        SCOPED_TRACE(e.index);
        const std::string text =
            brume_test::ReadFileBytes(AnalyticsFile::FilePath(_folder, e.index));
        EXPECT_LE(text.size(), AnalyticsFile::kMaxBytes);
        EXPECT_EQ(text.size(), e.lines * 1000);
        // std::stoul stops at the first x, which leaves the number of the file's first line.
        EXPECT_EQ(std::stoul(text), e.firstLine);
    }
    EXPECT_FALSE(std::filesystem::exists(AnalyticsFile::FilePath(_folder, 3)));
    // The read goes over the kept files together: 2 * 1048 + 10 = 2106 lines.
    EXPECT_EQ(AnalyticsFile::ReadLines(_folder).size(), perFile * 2 + 10);
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeWrittenIsSaidOncePerStreakAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::function<void(const std::filesystem::path&)> mend;
    };
    const Case cases[] = {
        {"a directory", [](const auto& p) { std::filesystem::create_directory(p); },
         [](const auto& p) { std::filesystem::remove(p); }},
        {"a symbolic link",
         [](const auto& p) { std::filesystem::create_symlink(p.parent_path() / "elsewhere", p); },
         [](const auto& p) { std::filesystem::remove(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = AnalyticsFile::FilePath(_folder);
        // Clears the good file that the previous case left behind, so that the obstacle can take
        // its place.
        std::filesystem::remove_all(path);
        c.spoil(path);
        // The capture starts before the file object exists, so a message from its constructor
        // would count too.
        engine::LogCapture log;
        AnalyticsFile file(_folder, AnalyticsFile::Mode::Synchronous);
        file.Append("{}");
        file.Append("{}");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(file.Dropped(), 2u);
        // The link points to a name that does not exist. Writing through it would create that
        // file, so its absence shows that the link was not followed.
        EXPECT_FALSE(std::filesystem::exists(_folder / "elsewhere")) << "a link is never followed";
        c.mend(path);
        // The same object has to recover by itself: it tries the path again at this call. The two
        // lines dropped before are not written later.
        file.Append("{\"a\":1}");
        EXPECT_EQ(file.Written(), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Info), 1u) << "the end of the streak is said";
        EXPECT_EQ(AnalyticsFile::ReadLines(_folder), std::vector<std::string>{"{\"a\":1}"});
    }
}

TEST_F(AnalyticsFileTest, TheWriterThreadDropsWhatCannotBeWrittenWithOneError) {
    // A folder that has gone away fails for every user, the super-user too.
    const std::filesystem::path gone = _folder / "gone";
    engine::LogCapture log;
    {
        AnalyticsFile file(gone, AnalyticsFile::Mode::Background);
        for (int i = 0; i < 5; ++i) {
            file.Append("{}");
        }
        // Waits until the thread has dealt with the queued lines, so the counters below are final.
        // The 30 seconds only bound a hang.
        ASSERT_TRUE(file.Flush(std::chrono::seconds(30)));
        EXPECT_EQ(file.Dropped(), 5u);
        EXPECT_EQ(file.Written(), 0u);
    }
    // Checked after the file object is destroyed, so shutting down the thread must not log a
    // second error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(PyxoSdkMock, LogsEachCallAsItsLineSays) {
    engine::LogCapture log;
    Pyxoworks::PyxoSdkMock mock;
    // The level is only noted in the log: the calls after it still write their Info lines although
    // Warn was asked for.
    mock.SetLogLevel(Pyxoworks::LogLevel::Warn);
    mock.SetGameUserId("u");
    mock.SetPlatformUser("p");
    mock.TrackEvent("a", {});
    mock.TrackEvent("b", {{"k", true}});
    mock.TrackPlayerLevel(4);
    mock.TrackTutorialStep("s");
    mock.TrackTutorialCompleted();
    mock.TrackPurchase(1.5, "EUR", "gems", 2);
    EXPECT_TRUE(mock.HasNewTrackingUserAttributes());
    EXPECT_TRUE(mock.GetTrackingUserAttributes().empty());
    EXPECT_EQ(mock.GetSdkVersion(), "1.0");
    EXPECT_EQ(mock.GetDebugInformation().platformUserId, "mockPlatformId");
    // The log holds 11 lines for 13 calls, because HasNewTrackingUserAttributes and GetSdkVersion
    // write none at this level. An empty payload leaves just the event name, without a pair of
    // braces.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{
                  "[PyxoSDKMock SetLogLevel] : Warn", "[PyxoSDKMock SetGameUserId] u",
                  "[PyxoSDKMock SetPlatformUserId] platformUserId: p", "[PyxoSDKMock TrackEvent] a",
                  "[PyxoSDKMock TrackEvent] b {\"k\":true}", "[PyxoSDKMock TrackPlayerLevel] 4",
                  "[PyxoSDKMock TrackTutorialStep] s", "[PyxoSDKMock TrackTutorialCompleted]",
                  "[PyxoSDKMock TrackPurchase] 2 gems, 1.5 EUR",
                  "[PyxoSDKMock GetTrackingUserAttributes]", "[PyxoSDKMock GetDebugInformation]"}));
}

}  // namespace
