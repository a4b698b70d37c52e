#pragma once

#include <cstdint>
#include <functional>

#include "engine/WallClock.h"

namespace VorlApp {

// The date and time the game reads. Every reading is numbered; its answer is the frames' own
// calendar unless an answer is set: a recorded play takes the real time and writes down where
// it strayed from the calendar, a replay gives back what was written down.
class PlayClock final : public engine::WallClock {
public:
    // Answers reading number `reading` (from 0) when the frames' calendar says `frameTicks`.
    using Answer = std::function<int64_t(uint64_t reading, int64_t frameTicks)>;

    explicit PlayClock(const engine::WallClock& frames) : _frames(frames) {}

    void SetAnswer(Answer answer) { _answer = std::move(answer); }
    int64_t NowTicks() const override;
    // Readings made so far.
    uint64_t Readings() const { return _readings; }

private:
    const engine::WallClock& _frames;
    Answer _answer;
    mutable uint64_t _readings = 0;
};

}  // namespace VorlApp
