#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/SessionPattern.h"

namespace brume_sim {

// What the headless program was asked to do.
struct SimOptions {
    enum class Mode { Play, Help, Version, CheckData, Notifications, Replay };

    Mode mode = Mode::Play;
    // Data folder of the run; none = a fresh temporary folder.
    std::optional<std::filesystem::path> dataDir;
    // Folder of balancing data for --check-data; none = the shipped data.
    std::optional<std::filesystem::path> checkDataDir;
    double minutes = 1.0;
    // --days: the run's length in calendar days (then `minutes` is unused). With `sessions`
    // the days are played as sessions with time away between them; without, continuously.
    std::optional<double> days;
    std::optional<SessionPattern> sessions;
    uint64_t seed = 1;
    // Game seconds per wall second: 0 = as fast as possible.
    double speed = 0.0;
    std::optional<std::filesystem::path> csv;
    bool quiet = false;
    bool keep = false;
    // Print the game's log lines above the progress bar; without it the run prints only its
    // progress and its summary (which counts the warnings and errors).
    bool verbose = false;
    // The share of bonus videos the auto-player watches to their end (--videos).
    double videoChance = 0.5;
    // Play as a player who has been through every tutorial (--tutorials-passed).
    bool tutorialsPassed = false;

    // The longest run: a year of game time.
    static constexpr double kMaxMinutes = 60.0 * 24.0 * 365.0;
    static constexpr double kMaxDays = 365.0;
    // The slowest pace: one game second per 100 wall seconds.
    static constexpr double kMinSpeed = 0.01;
    // The record --replay plays again.
    std::optional<std::filesystem::path> replayFile;
};

struct SimOptionsResult {
    SimOptions options;
    std::string error;  // empty when the arguments were understood
    bool ok() const { return error.empty(); }
};

// Reads the command line (without the program name). Each bad argument gives
// an error text naming it; nothing is guessed.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

extern const char* const kSimUsage;

}  // namespace brume_sim
