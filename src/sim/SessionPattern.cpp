/*
 * Reads a daily play pattern such as 3x20m/8h, writes it back as text and works out the play and
 * away times that follow from it. ParseSessionPattern checks the parts from left to right and then
 * against each other, stopping at the first problem. The away times rely on those last checks to
 * stay above zero.
 */
#include "sim/SessionPattern.h"

#include <cmath>
#include <cstdio>

#include "engine/CommandLine.h"

namespace brume_sim {

namespace {

constexpr const char* kShape = "sessions are written NxLEN/PERIOD, for example 3x20m/8h";

// "20m" -> 1200; false for anything but digits and one unit of s, m or h.
bool ParseDuration(const std::string& text, double& seconds) {
    // One digit and a unit at least; this also keeps back() from an empty string.
    if (text.size() < 2) {
        return false;
    }
    const char unit = text.back();
    double scale = 0.0;
    switch (unit) {
        case 's':
            scale = 1.0;
            break;
        case 'm':
            scale = 60.0;
            break;
        case 'h':
            scale = 3600.0;
            break;
        default:
            return false;
    }
    uint64_t count = 0;
    // A day at most: longer parts would fail the fitting test anyway, and the bound keeps the
    // product exact.
    if (!engine::ParseWholeNumber(text.substr(0, text.size() - 1), count) ||
        count > static_cast<uint64_t>(SessionPattern::kDaySeconds)) {
        return false;
    }
    seconds = static_cast<double>(count) * scale;
    return true;
}

// Uses the largest unit that divides the time evenly: 5400 s gives "90m" and 90 s gives "90s", but
// a pattern typed with 60m comes back as "1h".
std::string DurationText(double seconds) {
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (whole % 3600 == 0) {
        std::snprintf(text, sizeof text, "%lldh", whole / 3600);
    } else if (whole % 60 == 0) {
        std::snprintf(text, sizeof text, "%lldm", whole / 60);
    } else {
        std::snprintf(text, sizeof text, "%llds", whole);
    }
    return text;
}

}  // namespace

double SessionPattern::AwaySecondsAfter(int indexInDay) const {
    const double gap = periodSeconds - playSeconds;
    if (indexInDay + 1 < sessionsPerDay) {
        return gap;
    }
    // The last session also gets the part of the day no period covers. For 2x20m/8h the gap is
    // 27600 s, and the second session adds 86400 - 57600 = 28800 to make 56400.
    return gap + (kDaySeconds - periodSeconds * sessionsPerDay);
}

double SessionPattern::PlaySecondsIn(double days) const {
    return days * sessionsPerDay * playSeconds;
}

std::string SessionPattern::Text() const {
    return std::to_string(sessionsPerDay) + "x" + DurationText(playSeconds) + "/" +
           DurationText(periodSeconds);
}

SessionPatternResult ParseSessionPattern(const std::string& text) {
    SessionPatternResult result;
    // Parts read before the failure stay in `pattern`, so callers must look at ok() first.
    auto fail = [&](const std::string& why) {
        result.error = "bad --sessions '" + text + "': " + why;
        return result;
    };
    const size_t times = text.find('x');
    const size_t slash = text.find('/');
    // Only the order of the two marks is tested here; "3x/8h" passes and fails on its empty length
    // below.
    if (times == std::string::npos || slash == std::string::npos || slash < times) {
        return fail(kShape);
    }
    SessionPattern& p = result.pattern;
    const std::string count = text.substr(0, times);
    if (!engine::ParseWholeNumber(count, p.sessionsPerDay) || p.sessionsPerDay < 1 ||
        p.sessionsPerDay > SessionPattern::kMaxSessionsPerDay) {
        // The 96 is written out, so it has to follow kMaxSessionsPerDay.
        return fail("the number of sessions a day must be a whole number from 1 to 96 (" +
                    std::string(kShape) + ")");
    }
    if (!ParseDuration(text.substr(times + 1, slash - times - 1), p.playSeconds) ||
        p.playSeconds <= 0.0) {
        return fail("a session's length must be a whole number above 0 followed by s, m or h (" +
                    std::string(kShape) + ")");
    }
    if (!ParseDuration(text.substr(slash + 1), p.periodSeconds) || p.periodSeconds <= 0.0) {
        return fail(
            "the time from one session to the next must be a whole number above 0 "
            "followed by s, m or h (" +
            std::string(kShape) + ")");
    }
    if (p.playSeconds >= p.periodSeconds) {
        return fail("a session must be shorter than the time from one session to the next");
    }
    // Filling the day exactly is allowed: 3 x 28800 s is 86400, while a fourth session is refused.
    if (p.periodSeconds * p.sessionsPerDay > SessionPattern::kDaySeconds) {
        return fail(std::to_string(p.sessionsPerDay) + " sessions every " +
                    DurationText(p.periodSeconds) + " do not fit into a day");
    }
    return result;
}

}  // namespace brume_sim
