/*
 * Supplies the time as 100 ns ticks, from the system clock or a hand-driven one, and splits tick
 * counts into UTC dates by integer arithmetic.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <cmath>

namespace engine {

int64_t SystemWallClock::NowTicks() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
            sinceEpoch);
    return kUnixEpochTicks + hundredNs.count();
}

void ManualWallClock::AdvanceSeconds(double seconds) {
    // Rejected input leaves both the ticks and the carry untouched, so advancing cannot move the
    // clock back.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return;
    }
    // Keep the sub-tick remainder so many small frames add up exactly.
    double ticks = seconds * static_cast<double>(kTicksPerSecond) + _carry;
    double whole = std::floor(ticks);
    // Two advances of 2.5 ticks move the clock by 2, then by 3.
    _carry = ticks - whole;
    _ticks += static_cast<int64_t>(whole);
}

CalendarTime CalendarFromTicks(int64_t ticks) {
    // Days since 1970-01-01, then the civil-from-days conversion.
    int64_t unixSeconds = UnixSecondsFromTicks(ticks);
    // Rounds down before 1970 too: second -1 is day -1, at 23:59:59.
    int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
    int64_t secondsOfDay = unixSeconds - days * 86400;
    // Counts from 0000-03-01, so that a leap day falls at the end of its year.
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t year = yearOfEra + era * 400;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. Day 306 gives mp 10 and day 1, which is 1 January and belongs
    // to the next calendar year.
    int64_t mp = (5 * dayOfYear + 2) / 153;
    int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) {
        ++year;
    }
    return CalendarTime{static_cast<int>(year),
                        static_cast<int>(month),
                        static_cast<int>(day),
                        static_cast<int>(secondsOfDay / 3600),
                        static_cast<int>(secondsOfDay % 3600 / 60),
                        static_cast<int>(secondsOfDay % 60)};
}

}  // namespace engine
