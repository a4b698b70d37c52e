#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/PlayRecord.h"

namespace brume_sim {

// Plays a recorded play again, headless: the same start save, seed, frames, input events,
// notices and wall clock readings pass into the game in the same order, so it ends on the
// same save, byte for byte. It plays in a folder of its own, never in the player's.
class Replay {
public:
    struct Outcome {
        // Empty when the play was replayed as recorded.
        std::string error;
        // The save the replay ended with (also after a replay that strayed, when there is one).
        std::filesystem::path finalSave;
        int64_t frames = 0;
        int warnings = 0;
        bool ok() const { return error.empty(); }
    };

    // Replays `record` in `folder`, which must exist and be empty. The record is taken as it
    // is: check it with PlayRecord::CheckReplayable first.
    static Outcome Play(const VorlApp::PlayRecord& record, const std::filesystem::path& folder);

    // brume-sim --replay FILE: reads and checks the record, replays it in a fresh temporary
    // folder and says where the final save is. Returns the exit code: 0, or 1 when the record
    // cannot be replayed (truncated, damaged, another version, other data) or the replay
    // strayed from it.
    static int Run(const std::filesystem::path& file, std::FILE* out, std::FILE* err);
};

}  // namespace brume_sim
