#pragma once

#include <filesystem>

#include "client/ClientOptions.h"

namespace VorlApp {

// The desktop game's main loop: window, input, the game's frames, drawing and screenshots.
class GameClient {
public:
    // Plays until the window closes (or, with a screenshot asked for, renders the frames,
    // writes the picture and stops). Returns the process exit code.
    static int Run(const ClientOptions& options, const std::filesystem::path& dataFolder);
    // Writes every clip of the built-in data as a WAV file into `folder`; the exit code.
    static int RenderAudio(const std::filesystem::path& folder);
};

}  // namespace VorlApp
