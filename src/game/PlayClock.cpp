#include "game/PlayClock.h"

namespace VorlApp {

int64_t PlayClock::NowTicks() const {
    const int64_t frameTicks = _frames.NowTicks();
    const uint64_t reading = _readings++;
    return _answer ? _answer(reading, frameTicks) : frameTicks;
}

}  // namespace VorlApp
