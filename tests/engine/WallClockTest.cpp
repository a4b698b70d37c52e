/*
 * Checks the conversions between Unix seconds, ticks and calendar fields, then two clocks that
 * report ticks. Known dates go from Unix seconds through ticks to the calendar, so a mistake in
 * either step shows up in the fields. The manual clock is stepped from a fixed start, while the
 * system clock is only held against a lower bound.
 */
#include "engine/WallClock.h"

#include <gtest/gtest.h>

namespace {

TEST(WallClock, UnixConversionRoundTripsAndMatchesTheCalendar) {
    EXPECT_EQ(engine::TicksFromUnixSeconds(0), engine::kUnixEpochTicks);
    EXPECT_EQ(engine::UnixSecondsFromTicks(engine::TicksFromUnixSeconds(1'766'448'000)),
              1'766'448'000);
    // The rows take in the epoch, the leap day of 2000 and the second before the epoch, where a
    // negative count must land on 23:59:59 of the previous day.
    struct Case {
        int64_t unixSeconds;
        engine::CalendarTime expected;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {951'782'400, {2000, 2, 29, 0, 0, 0}},
        {1'798'072'263, {2026, 12, 24, 0, 31, 3}},
        {-1, {1969, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        engine::CalendarTime t =
            engine::CalendarFromTicks(engine::TicksFromUnixSeconds(c.unixSeconds));
        EXPECT_EQ(t.year, c.expected.year) << c.unixSeconds;
        EXPECT_EQ(t.month, c.expected.month) << c.unixSeconds;
        EXPECT_EQ(t.day, c.expected.day) << c.unixSeconds;
        EXPECT_EQ(t.hour, c.expected.hour) << c.unixSeconds;
        EXPECT_EQ(t.minute, c.expected.minute) << c.unixSeconds;
        EXPECT_EQ(t.second, c.expected.second) << c.unixSeconds;
    }
    // Day 1 of year 1 is tick 0.
    engine::CalendarTime origin = engine::CalendarFromTicks(0);
    EXPECT_EQ(origin.year, 1);
    EXPECT_EQ(origin.month, 1);
    EXPECT_EQ(origin.day, 1);
}

TEST(WallClock, ManualClockAddsSmallStepsWithoutDrift) {
    engine::ManualWallClock clock(1000);
    for (int i = 0; i < 600; ++i) {
        clock.AdvanceSeconds(1.0 / 60.0);
    }
    // Rounding each step to whole ticks could lose up to half a tick 600 times over; a tolerance
    // of 1 tick demands that fractions carry over.
    EXPECT_NEAR(static_cast<double>(clock.NowTicks() - 1000), 10.0 * engine::kTicksPerSecond, 1.0);
    clock.AdvanceSeconds(-5.0);  // time never runs backwards
    EXPECT_NEAR(static_cast<double>(clock.NowTicks() - 1000), 10.0 * engine::kTicksPerSecond, 1.0);
}

TEST(WallClock, SystemClockIsAfterTheYear2020) {
    engine::SystemWallClock clock;
    EXPECT_GT(clock.NowTicks(), engine::TicksFromUnixSeconds(1'577'836'800));
}

}  // namespace
