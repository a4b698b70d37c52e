#pragma once

#include <cstdint>
#include <functional>

#include "engine/FrameClock.h"
#include "engine/WallClock.h"

namespace VorlApp {

// The date and time the game reads. It gives what its source says (the runner's calendar, or
// the machine's clock); every reading is numbered and set beside the frames' own calendar (the
// start plus the unscaled time of the frames run), which a replay computes alike. A recorded
// play writes down where a reading strayed from that calendar, a replay gives back what was
// written down, whatever the source of the replaying program says.
class PlayClock final : public engine::WallClock {
public:
    // Answers reading number `reading` (from 0) when the frames' calendar says `calendarTicks`.
    using Answer = std::function<int64_t(uint64_t reading, int64_t calendarTicks)>;

    PlayClock(const engine::FrameClock& frames, int64_t startTicks, const engine::WallClock& source)
        : _frames(frames), _startTicks(startTicks), _source(source) {}

    // None: the source's reading.
    void SetAnswer(Answer answer) { _answer = std::move(answer); }
    const engine::WallClock& Source() const { return _source; }
    int64_t NowTicks() const override;
    // The frames' calendar now.
    int64_t CalendarTicks() const;
    // Readings made so far.
    uint64_t Readings() const { return _readings; }

private:
    const engine::FrameClock& _frames;
    int64_t _startTicks;
    const engine::WallClock& _source;
    Answer _answer;
    mutable uint64_t _readings = 0;
};

}  // namespace VorlApp
