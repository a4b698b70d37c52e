#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/AudioClip.h"

namespace VorlApp {

struct Balancing;

// Every clip the game plays, made by the synthesiser and the sequencer from the balancing
// data: each sound's variants and each music and ambience loop.
class AudioLibrary {
public:
    // Renders the whole set; the same data always gives the same samples.
    static std::shared_ptr<engine::AudioClipBank> Render(const Balancing& balancing);

    // Writes every clip as "<name>.wav" into `folder` (made when missing). Returns an empty
    // text, or the first thing that went wrong.
    static std::string WriteWavFiles(const engine::AudioClipBank& clips,
                                     const std::filesystem::path& folder);
};

}  // namespace VorlApp
