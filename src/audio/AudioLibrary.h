#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/AudioClip.h"

namespace engine {
class AudioOutput;
}  // namespace engine

namespace VorlApp {

struct Balancing;

// Every clip the game plays, made by the synthesiser and the sequencer from the balancing
// data: each sound's variants and each music and ambience loop.
class AudioLibrary {
public:
    // Renders the whole set; the same data always gives the same samples.
    static std::shared_ptr<engine::AudioClipBank> Render(const Balancing& balancing);

    // Starts the game's sound: renders every clip of `balancing` (before the first frame, so
    // no frame waits for it), hands them to `output`, makes the audio manager play on it and
    // checks every sound once.
    static void StartAudio(const Balancing& balancing, engine::AudioOutput& output);

    // Writes every clip as "<name>.wav" into `folder` (made when missing). Returns an empty
    // text, or the first thing that went wrong.
    static std::string WriteWavFiles(const engine::AudioClipBank& clips,
                                     const std::filesystem::path& folder);
};

}  // namespace VorlApp
