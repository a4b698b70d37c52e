/*
 * Checks the text form of a play schedule, NxLEN/PERIOD, in both directions. Good texts go through
 * ParseSessionPattern, their numbers and away times are compared, and the pattern is written out
 * again; bad texts must come back with an error instead. Both tests are tables run through one
 * loop, so a new case is one more row.
 */
#include "sim/SessionPattern.h"

#include <gtest/gtest.h>

namespace {

using brume_sim::ParseSessionPattern;
using brume_sim::SessionPattern;

TEST(SessionPattern, ReadsSessionsLengthsAndPeriodsAndSpendsTheRestOfTheDayAway) {
    struct Case {
        const char* text;
        int sessions;
        double play;
        double period;
        // Away after a session within the day, and after the day's last.
        double awayBetween;
        // The last gap also holds the hours in which no session starts. 4x90s/1h fills 4 hours, so
        // 20 * 3600 is added to 3600 - 90 = 3510.
        double awayAfterLast;
    } cases[] = {
        {"3x20m/8h", 3, 1200, 28800, 27600, 27600},
        // One session: its away time is the rest of the day.
        {"1x1h/2h", 1, 3600, 7200, 23 * 3600, 23 * 3600},
        {"4x90s/1h", 4, 90, 3600, 3510, 3510 + 20 * 3600},
        {"96x5m/15m", 96, 300, 900, 600, 600},
    };
    for (const Case& c : cases) {
        auto r = ParseSessionPattern(c.text);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.pattern.sessionsPerDay, c.sessions) << c.text;
        EXPECT_DOUBLE_EQ(r.pattern.playSeconds, c.play) << c.text;
        EXPECT_DOUBLE_EQ(r.pattern.periodSeconds, c.period) << c.text;
        EXPECT_DOUBLE_EQ(r.pattern.AwaySecondsAfter(0), c.awayBetween) << c.text;
        EXPECT_DOUBLE_EQ(r.pattern.AwaySecondsAfter(c.sessions - 1), c.awayAfterLast) << c.text;
        // The row's own spelling must come back: 90s stays 90s, and 1h does not become 60m.
        EXPECT_EQ(r.pattern.Text(), c.text);
        // A day of play and time away is a calendar day.
        double day = 0;
        // For 3x20m/8h this is 3 * (1200 + 27600) = 86400.
        for (int s = 0; s < c.sessions; ++s) {
            day += c.play + r.pattern.AwaySecondsAfter(s);
        }
        EXPECT_DOUBLE_EQ(day, SessionPattern::kDaySeconds) << c.text;
    }
}

TEST(SessionPattern, BadPatternsSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "sessions are written NxLEN/PERIOD, for example 3x20m/8h"},
        {"3x20m", "sessions are written NxLEN/PERIOD, for example 3x20m/8h"},
        {"20m/8h", "sessions are written NxLEN/PERIOD, for example 3x20m/8h"},
        {"0x20m/8h", "the number of sessions a day must be a whole number from 1 to 96"},
        {"97x1m/10m", "the number of sessions a day must be a whole number from 1 to 96"},
        {"-1x20m/8h", "the number of sessions a day must be a whole number from 1 to 96"},
        {"3x20/8h", "a session's length must be a whole number above 0 followed by s, m or h"},
        {"3x0m/8h", "a session's length must be a whole number above 0 followed by s, m or h"},
        {"3x1.5h/8h", "a session's length must be a whole number above 0 followed by s, m or h"},
        {"3x20m/8d", "the time from one session to the next must be a whole number above 0"},
        {"3x20m/", "the time from one session to the next must be a whole number above 0"},
        {"3x8h/8h", "a session must be shorter than the time from one session to the next"},
        {"4x20m/8h", "4 sessions every 8h do not fit into a day"},
    };
    // 97x1m/10m would fit into a day with 970 minutes, so only the limit of 96 can refuse it.
    for (const Case& c : cases) {
        auto r = ParseSessionPattern(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        // rfind from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(r.error.rfind(std::string("bad --sessions '") + c.text + "': ", 0), 0u)
            << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
    }
}

}  // namespace
