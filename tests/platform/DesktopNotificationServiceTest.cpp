#include "platform/DesktopNotificationService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace {

using VorlApp::DesktopNotificationService;
using VorlApp::GameNotification;

class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { _folder = engine::MakeTemporaryFolder("brume-notifications"); }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    GameNotification At(int64_t ticks, std::string title = "t") {
        GameNotification n;
        n.title = std::move(title);
        n.body = "b";
        n.deliveryTimeTicks = ticks;
        return n;
    }

    std::filesystem::path _folder;
    engine::ManualWallClock _clock{1'000'000};
};

TEST_F(DesktopNotificationServiceTest, ScheduledRemindersSurviveInTheDataFolderInDeliveryOrder) {
    {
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
    EXPECT_EQ(pending.back().deliveryTimeTicks,
              3'000'000 + static_cast<int64_t>(DesktopNotificationService::kMaxPending + 4));
}

TEST_F(DesktopNotificationServiceTest, ABrokenFileIsAWarningNotACrash) {
    std::ofstream(_folder / DesktopNotificationService::kFileName) << "{not json";
    engine::LogCapture log;
    EXPECT_TRUE(DesktopNotificationService::ReadFile(_folder).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    DesktopNotificationService service(_folder, _clock);
    service.Schedule(At(9'000'000));  // replaces the broken file
    EXPECT_EQ(DesktopNotificationService::ReadFile(_folder).size(), 1u);
}

}  // namespace
