#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VorlApp {

// What the desktop game was asked to do on its command line.
struct ClientOptions {
    enum class Mode { Play, Help, Version, Notifications, RenderAudio };

    Mode mode = Mode::Play;
    // The player's data folder; none = the desktop's usual place.
    std::optional<std::filesystem::path> dataDir;
    // Seed of the game's random source; none = a seed from the wall clock.
    std::optional<uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    // Render `frames` frames, each one fixed 1/60 s of game time and drawn as fast as the
    // machine can, write this PNG, quit.
    std::optional<std::filesystem::path> screenshot;
    int frames = 60;
    // The page the screenshot shows (one of PlayScreens::kPageNames); none = what the game
    // shows by itself.
    std::optional<std::string> page;
    // The development panel (F1); a screenshot shows it open.
    bool cheats = false;
    // Print every log line on the terminal, not only warnings and errors (the full log is in
    // "brume.log" in the data folder either way).
    bool verbose = false;
    // Write what the play needs to be replayed (brume-sim --replay) to this file.
    std::optional<std::filesystem::path> record;
    // Time this many frames of play in the window (drawn as fast as the machine can, each one
    // fixed 1/60 s of game time) and print their mean, 95th percentile and worst time.
    std::optional<int> frameReport;
    // The quality level the frames are drawn at ("low", "middle", "high", "ultra"), or "all"
    // for a report per level; none = the level the game's own benchmark picks.
    std::optional<std::string> quality;
    // With --frame-report: the window alone, with nothing of the game, as the base line of
    // the memory figure.
    bool emptyWindow = false;
    // Where --render-audio writes the sounds.
    std::filesystem::path renderAudio;
};

struct ClientOptionsResult {
    ClientOptions options;
    std::string error;  // empty when the arguments were understood
    bool ok() const { return error.empty(); }
};

// Reads the command line (without the program name). Every bad argument
// gives an error text naming it; nothing is guessed.
ClientOptionsResult ParseClientOptions(const std::vector<std::string>& args);

extern const char* const kClientUsage;

}  // namespace VorlApp
