/*
 * Numbers each wall clock reading from 0 and returns the answer function's value when one is set,
 * otherwise the source clock's reading.
 */
#include "game/PlayClock.h"

#include <cmath>

namespace VorlApp {

int64_t PlayClock::CalendarTicks() const {
    return _startTicks +
           static_cast<int64_t>(
               std::floor(_frames.UnscaledTime() * static_cast<double>(engine::kTicksPerSecond)));
}

int64_t PlayClock::NowTicks() const {
    const uint64_t reading = _readings++;
    return _answer ? _answer(reading, CalendarTicks()) : _source.NowTicks();
}

}  // namespace VorlApp
