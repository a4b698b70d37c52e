#include "core/SaveWriter.h"
#include "support/FileText.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Result = SaveWriter::Result;

// Long enough for any loaded machine: the tests wait for the writer's outcome, never for time.
constexpr std::chrono::milliseconds kPatience{60'000};

Player WithLifeTime(int seconds) {
    Player player;
    player.lifeTimeSeconds = seconds;
    return player;
}

// The real system calls, with the file's content held back until the test opens the gate, and
// a count of the files written (one flush each).
class Gate {
public:
    AtomicFile::System System() {
        AtomicFile::System system = AtomicFile::RealSystem();
        system.write = [this](int fd, const void* data, size_t size) -> ssize_t {
            std::unique_lock<std::mutex> guard(_lock);
            _held = true;
            _changed.notify_all();
            _changed.wait(guard, [this] { return _open; });
            _held = false;
            return ::write(fd, data, size);
        };
        system.fsync = [this](int fd) {
            std::lock_guard<std::mutex> guard(_lock);
            ++_files;
            return ::fsync(fd);
        };
        return system;
    }
    // Returns once the writer thread waits inside a write.
    void WaitUntilHeld() {
        std::unique_lock<std::mutex> guard(_lock);
        _changed.wait(guard, [this] { return _held; });
    }
    void Open() {
        std::lock_guard<std::mutex> guard(_lock);
        _open = true;
        _changed.notify_all();
    }
    int Files() {
        std::lock_guard<std::mutex> guard(_lock);
        return _files;
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    bool _open = false;
    bool _held = false;
    int _files = 0;
};

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::MakeTemporaryFolder("brume-writer");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path Target() const { return SaveFile::TargetPath(folder); }
    SaveWriter::Options Background(AtomicFile::System system) {
        return SaveWriter::Options{SaveWriter::Mode::Background, std::move(system)};
    }

    fs::path folder;
    engine::LogCapture log;
};

// The caller gets its answer while the disk is still held: the frame never waits for it. The
// outcome arrives with Flush, logged on the caller's side as a synchronous save is.
TEST_F(SaveWriterTest, ABackgroundSaveReturnsBeforeTheDiskIsDone) {
    Gate gate;
    SaveWriter writer(folder, Background(gate.System()));
    EXPECT_EQ(writer.Save(WithLifeTime(1)), Result::Queued);
    gate.WaitUntilHeld();
    writer.Step(1.0f / 60.0f);
    EXPECT_TRUE(writer.Busy());
    EXPECT_FALSE(writer.RetryWanted());
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);

    gate.Open();
    EXPECT_EQ(writer.Flush(kPatience), Result::Written);
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(WithLifeTime(1)));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "GameData.Save > saved game state to '" + Target().string() + "'."));
}

// Saves handed in while the thread is busy do not queue up: the newest replaces the one still
// waiting, so the disk sees the save in progress and then only the latest.
TEST_F(SaveWriterTest, ANewerSaveReplacesOneStillWaiting) {
    Gate gate;
    SaveWriter writer(folder, Background(gate.System()));
    ASSERT_EQ(writer.Save(WithLifeTime(1)), Result::Queued);
    gate.WaitUntilHeld();
    EXPECT_EQ(writer.Save(WithLifeTime(2)), Result::Queued);
    EXPECT_EQ(writer.Save(WithLifeTime(3)), Result::Queued);
    gate.Open();
    EXPECT_EQ(writer.Flush(kPatience), Result::Written);
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(WithLifeTime(3)));
    EXPECT_EQ(gate.Files(), 2);
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
}

// Pause and quit wait a bounded time; a save still on its way then counts as not written.
TEST_F(SaveWriterTest, FlushGivesUpAfterItsTimeAndReportsTheSaveAsFailed) {
    Gate gate;
    SaveWriter writer(folder, Background(gate.System()));
    ASSERT_EQ(writer.Save(WithLifeTime(1)), Result::Queued);
    gate.WaitUntilHeld();
    EXPECT_EQ(writer.Flush(std::chrono::milliseconds(0)), Result::Failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameData.Save > the save to '" + Target().string() +
                                                  "' was still being written after 0 ms."));
    gate.Open();
    EXPECT_EQ(writer.Flush(kPatience), Result::Written);
}

// A failing device is treated as in the synchronous mode: one error per streak, a growing
// wait, the request wanted again, the old save untouched, and one line when it works again.
TEST_F(SaveWriterTest, BackgroundFailuresKeepTheStreakAndTheBackOff) {
    auto full = std::make_shared<std::atomic<bool>>(false);
    AtomicFile::System system = AtomicFile::RealSystem();
    system.write = [full](int fd, const void* data, size_t size) -> ssize_t {
        if (*full) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    SaveWriter writer(folder, Background(system));
    ASSERT_EQ(writer.Save(WithLifeTime(1)), Result::Queued);
    ASSERT_EQ(writer.Flush(kPatience), Result::Written);

    *full = true;
    ASSERT_EQ(writer.Save(WithLifeTime(2)), Result::Queued);
    EXPECT_EQ(writer.Flush(kPatience), Result::Failed);
    EXPECT_EQ(writer.FailureCount(), 1);
    EXPECT_FALSE(writer.CanWrite());
    EXPECT_TRUE(writer.RetryWanted());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string error = log.Texts(LogLevel::Error).front();
    EXPECT_EQ(error.rfind("GameData.Save > could not save game state to '" + Target().string() +
                              "': cannot write '",
                          0),
              0u)
        << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;

    EXPECT_EQ(writer.Save(WithLifeTime(3)), Result::Deferred);
    EXPECT_EQ(writer.SaveNow(WithLifeTime(3)), Result::Queued);
    EXPECT_FALSE(writer.RetryWanted()) << "a newer save is on its way";
    EXPECT_EQ(writer.Flush(kPatience), Result::Failed);
    EXPECT_EQ(writer.FailureCount(), 2);
    EXPECT_FLOAT_EQ(writer.RetryIn(), 2.0f * SaveWriter::kFirstRetryDelay);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line per streak";
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(WithLifeTime(1)));
    EXPECT_FALSE(fs::exists(SaveFile::TempPath(folder)));

    *full = false;
    writer.Step(SaveWriter::kMaxDelay);
    ASSERT_EQ(writer.Save(WithLifeTime(4)), Result::Queued);
    EXPECT_EQ(writer.Flush(kPatience), Result::Written);
    EXPECT_FALSE(writer.RetryWanted());
    EXPECT_EQ(writer.FailureCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "GameData.Save > saving works again after 2 failed attempts."));
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(WithLifeTime(4)));
}

// The writer's end writes what was handed in: a quit right after a save loses nothing.
TEST_F(SaveWriterTest, WhatWasHandedInIsWrittenBeforeTheWriterEnds) {
    Gate gate;
    {
        SaveWriter writer(folder, Background(gate.System()));
        ASSERT_EQ(writer.Save(WithLifeTime(1)), Result::Queued);
        gate.WaitUntilHeld();
        ASSERT_EQ(writer.Save(WithLifeTime(2)), Result::Queued);
        gate.Open();
    }
    EXPECT_EQ(brume_test::ReadFileBytes(Target()), SaveFormat::Write(WithLifeTime(2)));
}

TEST_F(SaveWriterTest, ASynchronousWriterFlushesAtOnceWithItsLastOutcome) {
    SaveWriter writer(folder);
    EXPECT_EQ(writer.Flush(), Result::Deferred) << "nothing was ever saved";
    ASSERT_EQ(writer.Save(WithLifeTime(1)), Result::Written);
    EXPECT_EQ(writer.Flush(), Result::Written);
    fs::create_directory(SaveFile::TempPath(folder));
    ASSERT_EQ(writer.Save(WithLifeTime(2)), Result::Failed);
    EXPECT_EQ(writer.Flush(), Result::Failed);
    EXPECT_TRUE(writer.RetryWanted());
}

}  // namespace
}  // namespace VorlApp
