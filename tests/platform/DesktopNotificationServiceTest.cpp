/*
 * Checks the desktop store of reminders, which keeps scheduled notifications in a JSON file in the
 * data folder. Schedule rewrites that file through a temporary one, ReadFile loads it without a
 * service object, and Pending gives the reminders that are still to come by the injected clock.
 * The tests cover the order and bound of the list, a broken file, a disk that fails in the middle
 * of a write, and a link planted in the way. In the failure cases the reminders already stored
 * must come through unchanged.
 */
#include "platform/DesktopNotificationService.h"

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace {

using VorlApp::DesktopNotificationService;
using VorlApp::GameNotification;

class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { _folder = engine::MakeTemporaryFolder("brume-notifications"); }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // The ticks are absolute and on the same scale as _clock, which starts at 1,000,000. A
    // reminder at 1,500,000 is thus still to come until a test moves the clock past it.
    GameNotification At(int64_t ticks, std::string title = "t") {
        GameNotification n;
        n.title = std::move(title);
        n.body = "b";
        n.deliveryTimeTicks = ticks;
        return n;
    }

    // Gives the raw bytes, so that a rewrite with the same reminders but other text would show. A
    // missing file reads as an empty string.
    std::string FileText() const {
        std::ifstream in(_folder / DesktopNotificationService::kFileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _folder;
    engine::ManualWallClock _clock{1'000'000};
};

TEST_F(DesktopNotificationServiceTest, ScheduledRemindersSurviveInTheDataFolderInDeliveryOrder) {
    {
        // The service is gone before the file is read, so the result comes from the disk and not
        // from its memory. The later reminder goes in first to show that the list is sorted by
        // delivery time.
        DesktopNotificationService service(_folder, _clock);
        service.Schedule(At(5'000'000, "later"));
        service.Schedule(At(2'000'000, "sooner"));
    }
    auto read = DesktopNotificationService::ReadFile(_folder);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].title, "sooner");
    EXPECT_EQ(read[1].title, "later");
}

TEST_F(DesktopNotificationServiceTest, DeliveredRemindersAreDroppedAndTheListIsBounded) {
    DesktopNotificationService service(_folder, _clock);
    service.Schedule(At(1'500'000));
    _clock.SetTicks(2'000'000);
    EXPECT_TRUE(service.Pending().empty());
    for (size_t i = 0; i < DesktopNotificationService::kMaxPending + 5; ++i) {
        service.Schedule(At(3'000'000 + static_cast<int64_t>(i)));
    }
    auto pending = service.Pending();
    ASSERT_EQ(pending.size(), DesktopNotificationService::kMaxPending);
    // Five more than the bound are scheduled, so five have to go. The last one added has offset
    // kMaxPending + 4 and must be among those kept.
    EXPECT_EQ(pending.back().deliveryTimeTicks,
              3'000'000 + static_cast<int64_t>(DesktopNotificationService::kMaxPending + 4));
}

TEST_F(DesktopNotificationServiceTest, ABrokenFileIsAWarningNotACrash) {
    std::ofstream(_folder / DesktopNotificationService::kFileName) << "{not json";
    engine::LogCapture log;
    EXPECT_TRUE(DesktopNotificationService::ReadFile(_folder).empty());
    // Counted before a service is built on the same folder, so the one warning belongs to the read
    // above.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    DesktopNotificationService service(_folder, _clock);
    service.Schedule(At(9'000'000));  // replaces the broken file
    EXPECT_EQ(DesktopNotificationService::ReadFile(_folder).size(), 1u);
}

// A device that fails in the middle of the write (full disk, flush error) costs the new reminder,
// never the ones already scheduled: the old file stays whole and no temporary file is left.
TEST_F(DesktopNotificationServiceTest, AFailingDiskKeepsThePreviousReminders) {
    // Each case replaces one system call with one that sets errno and returns -1, as the real call
    // does when it fails.
    struct Case {
        const char* name;
        std::function<void(VorlApp::AtomicFile::System&)> breakIt;
    } cases[] = {
        {"full disk",
         [](VorlApp::AtomicFile::System& s) {
             s.write = [](int, const void*, size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"flush fails",
         [](VorlApp::AtomicFile::System& s) {
             s.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a file, so the text stored in before holds the reminder "kept"
        // alone.
        std::filesystem::remove(_folder / DesktopNotificationService::kFileName);
        DesktopNotificationService(_folder, _clock).Schedule(At(4'000'000, "kept"));
        const std::string before = FileText();
        // Without this check, two missing files would compare as equal and the test would pass
        // with nothing kept.
        ASSERT_FALSE(before.empty());

        // A copy of the real calls with one broken: the others still work, so the service is able
        // to remove its temporary file.
        VorlApp::AtomicFile::System failing = VorlApp::AtomicFile::RealSystem();
        c.breakIt(failing);
        engine::LogCapture log;
        DesktopNotificationService(_folder, _clock, failing).Schedule(At(6'000'000, "lost"));
        EXPECT_EQ(FileText(), before);
        EXPECT_FALSE(std::filesystem::exists(_folder / DesktopNotificationService::kTempFileName));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        auto read = DesktopNotificationService::ReadFile(_folder);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].title, "kept");
    }
}

// A link planted at the temporary name never makes the game write a file outside its folder.
TEST_F(DesktopNotificationServiceTest, ALinkAtTheTemporaryNameIsNotFollowed) {
    const std::filesystem::path outside = engine::MakeTemporaryFolder("brume-outside");
    // If the temporary file were opened through the link, this text would be overwritten. The
    // target sits in a second folder, away from the one the service writes to.
    const std::filesystem::path victim = outside / "victim.txt";
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, _folder / DesktopNotificationService::kTempFileName);

    DesktopNotificationService(_folder, _clock).Schedule(At(4'000'000, "new"));
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    // The link must not block the write either: the reminder still arrives in the real file.
    auto read = DesktopNotificationService::ReadFile(_folder);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].title, "new");
    // exists follows links, and the target is still there, so a link left at this name would be
    // noticed.
    EXPECT_FALSE(std::filesystem::exists(_folder / DesktopNotificationService::kTempFileName));
    std::filesystem::remove_all(outside);
}

}  // namespace
