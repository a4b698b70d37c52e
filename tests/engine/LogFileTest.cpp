/*
 * Drives the file log and the console log with known lines and compares the exact bytes they leave
 * behind. The fixture gives each file test its own temporary folder and a clock moved by hand, so
 * time stamps can be written out in the expected text. A LogFile gets lines either through the
 * global log functions, once attached, or by direct calls to Write. The tests also cover file
 * permissions, the size bound and names already taken by something that is not a plain file.
 */
#include "engine/LogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so comparisons see the real line ends. A file
// that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LogFileTest : ::testing::Test {
    // Declared before the file path because members are initialized in this order and the path is
    // built from the folder.
    fs::path folder = engine::MakeTemporaryFolder("brume-log-test");
    fs::path file = folder / "brume.log";
    // 2026-12-25 00:18:00 UTC
    engine::ManualWallClock clock{engine::TicksFromUnixSeconds(1'798'157'880)};

    ~LogFileTest() override {
        std::error_code ignored;
        // The error code overload does not throw on a file system error, which would end the
        // program if it left a destructor.
        fs::remove_all(folder, ignored);
    }
};

TEST_F(LogFileTest, EveryLevelIsWrittenDatedWithItsLevel) {
    engine::LogCapture quiet;
    {
        // The inner scope ends the log's life before the next message, so that message proves that
        // a destroyed log no longer receives lines.
        engine::LogFile log(file, clock);
        ASSERT_TRUE(log.IsOpen()) << log.Error();
        log.Attach();
        engine::LogInfo("GameData.Save > saved game state to 'x'.");
        // 61 seconds take the clock from 00:18:00 to 00:19:01, which shows that the time is read
        // per line and not once at opening.
        clock.AdvanceSeconds(61.0);
        engine::LogWarning("Unhandled event!");
        engine::LogError("Could not load scene 'Nowhere'.");
    }
    engine::LogInfo("after the file closed");
    EXPECT_EQ(ReadText(file),
              "2026-12-25T00:18:00Z INFO GameData.Save > saved game state to 'x'.\n"
              "2026-12-25T00:19:01Z WARNING Unhandled event!\n"
              "2026-12-25T00:19:01Z ERROR Could not load scene 'Nowhere'.\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later start appends.
    engine::LogFile again(file, clock);
    // Write works without Attach. The search below spans the end of the old text and the start of
    // the new, so a truncated file would fail.
    again.Write({engine::LogLevel::Info, "second start"});
    EXPECT_NE(ReadText(file).find("Nowhere'.\n2026-12-25T00:19:01Z INFO second start\n"),
              std::string::npos);
}

TEST_F(LogFileTest, TheFileStaysWithinItsBoundAndTheLastTwoAreKept) {
    // Each line is 20 + 1 + 4 + 1 + 10 + 1 = 37 bytes: "2026-12-25T00:18:00Z INFO line-00000\n".
    constexpr uint64_t kBound = 37 * 10;
    engine::LogFile log(file, clock, kBound);
    ASSERT_TRUE(log.IsOpen()) << log.Error();
    char text[16];
    for (int i = 0; i < 35; ++i) {
        // Five padded digits keep each text at ten characters, on which the 37 byte line length
        // rests.
        std::snprintf(text, sizeof text, "line-%05d", i);
        log.Write({engine::LogLevel::Info, text});
        // Checked after each write: ten lines fill the 370 bytes exactly and may stay, and the
        // eleventh has to go to a fresh file.
        EXPECT_LE(fs::file_size(file), kBound);
    }
    // 35 lines: 0-9, 10-19, 20-29 filled files; the newest holds 30-34, the one before 20-29.
    const std::string newest = ReadText(file);
    const std::string previous = ReadText(log.PreviousPath());
    EXPECT_EQ(log.PreviousPath(), folder / "brume.log.1");
    EXPECT_EQ(newest.rfind("2026-12-25T00:18:00Z INFO line-00030\n", 0), 0u) << newest;
    EXPECT_NE(newest.find("line-00034\n"), std::string::npos);
    EXPECT_EQ(previous.rfind("2026-12-25T00:18:00Z INFO line-00020\n", 0), 0u) << previous;
    EXPECT_NE(previous.find("line-00029\n"), std::string::npos);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(LogFileTest, ALinkOrAnotherKindOfFileUnderTheNameIsNeverWrittenThrough) {
    const fs::path elsewhere = folder / "elsewhere.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before a link
    // is planted.
    std::ofstream(elsewhere) << "keep me";
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file, const fs::path& target);
    } cases[] = {
        {"symbolic link", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }},
        {"hard link", [](const fs::path& f, const fs::path& t) { fs::create_hard_link(t, f); }},
        {"folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
        {"named pipe", [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(file, elsewhere);
        {
            // A plain blocking open of a pipe for writing waits for a reader, and there is none
            // here, so the constructor must refuse without waiting.
            engine::LogFile log(file, clock);
            EXPECT_FALSE(log.IsOpen());
            EXPECT_NE(log.Error().find(file.string()), std::string::npos) << log.Error();
            log.Write({engine::LogLevel::Error, "must not land anywhere"});
        }
        // Both link cases lead to this file, so a line written through either would show up here.
        EXPECT_EQ(ReadText(elsewhere), "keep me");
        // Removes the link itself and not its target, which frees the name for the next case.
        fs::remove(file);
    }
}

TEST(LogConsole, TheConsoleShowsLinesFromItsLevelOnInTheUsualForm) {
    engine::LogCapture quiet;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const int id = engine::Log::AttachConsole(engine::LogLevel::Warning, out);
    engine::LogInfo("GameData.Save > saved game state to 'x'.");
    engine::LogWarning("Unhandled event!");
    engine::LogError("Could not load scene 'Nowhere'.");
    // The id from AttachConsole ends the output before the stream is closed, and the next error
    // must leave no trace.
    engine::Log::Detach(id);
    engine::LogError("after detaching");
    // Switching a stream from writing to reading needs a reposition in between, and reading has to
    // begin at the first line.
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        text += buffer;
    }
    std::fclose(out);
    EXPECT_EQ(text, "[WARNING] Unhandled event!\n[ERROR] Could not load scene 'Nowhere'.\n");
}

}  // namespace
