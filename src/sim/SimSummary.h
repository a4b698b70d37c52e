#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/AutoPlayer.h"
#include "sim/SimSample.h"
#include "sim/TutorialTally.h"

namespace brume_sim {

// The end of a run in "key: value" lines. Every line but the wall-clock ones is a pure
// function of the run's options, data and starting save.
struct SimSummary {
    int64_t frames = 0;
    double wallSeconds = 0.0;
    SimSample last;
    int savesWritten = 0;
    int warnings = 0;
    int errors = 0;
    AutoPlayer::Tally gestures;
    int videosWatched = 0;
    int videosSkipped = 0;
    // Game minutes during which some ad boost ran.
    double adBoostMinutes = 0.0;
    int64_t soundsRequested = 0;
    // Sessions played, calendar seconds away between them, and the most sessions in a row that
    // brought no new stage, Jelly level, talent tier or prestige.
    int sessions = 0;
    double awaySeconds = 0.0;
    int longestPlateau = 0;
    // Analytics events written, by name.
    std::map<std::string, int64_t> analyticsEvents;
    TutorialTally tutorials;

    // The lines in a fixed order, without line ends.
    std::vector<std::pair<std::string, std::string>> Lines() const;
    // All lines, each ended by "\n".
    std::string Text() const;
    // Whether a line's value depends on the machine's speed.
    static bool IsWallClockKey(std::string_view key);
};

}  // namespace brume_sim
