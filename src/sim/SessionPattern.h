#pragma once

#include <string>

namespace brume_sim {

// How a person plays over a day: `sessionsPerDay` sessions of `playSeconds`, one starting
// every `periodSeconds`; the time between sessions, and the rest of the day after the last,
// the game spends paused in the background. "3x20m/8h" is three 20-minute sessions a day, one
// every eight hours.
struct SessionPattern {
    int sessionsPerDay = 1;
    double playSeconds = 0.0;
    double periodSeconds = 0.0;

    static constexpr double kDaySeconds = 24.0 * 3600.0;
    // More than this many sessions a day is no longer a person coming back.
    static constexpr int kMaxSessionsPerDay = 96;

    // Seconds away after session `indexInDay` (0-based) of a day: the gap to the next
    // session, and after the day's last one the gap to the next day's first.
    double AwaySecondsAfter(int indexInDay) const;
    // Game seconds played in `days` days.
    double PlaySecondsIn(double days) const;
    // "3x20m/8h" as written back from the numbers.
    std::string Text() const;

    friend bool operator==(const SessionPattern&, const SessionPattern&) = default;
};

struct SessionPatternResult {
    SessionPattern pattern;
    std::string error;  // empty when the text was understood
    bool ok() const { return error.empty(); }
};

// "NxLEN/PERIOD": N sessions a day (1 to 96), LEN and PERIOD each a whole number with a unit
// of s, m or h ("20m", "8h", "90s"). A session must be shorter than its period and the
// day's periods must fit into 24 hours. Each problem gets a text that says what is wrong.
SessionPatternResult ParseSessionPattern(const std::string& text);

}  // namespace brume_sim
