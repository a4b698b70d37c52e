#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/AudioOutput.h"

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
    // Renders each sound's variants only, without the music and ambience loops.
    static std::shared_ptr<engine::AudioClipBank> RenderSounds(const Balancing& balancing);
    // Renders the music or ambience loop of that name when it is first played.
    static engine::AudioClipMaker LoopMaker(const Balancing& balancing);

    // Starts the game's sound: renders every short sound of `balancing` (before the first
    // frame, so no frame waits for them) and hands them to `output`, which makes a place's
    // music and ambience loops when that place first plays them: most of the game's seconds
    // of sound are those loops, and only one place's are heard at a time. Then makes the audio
    // manager play on `output` and checks every sound once.
    static void StartAudio(const Balancing& balancing, engine::AudioOutput& output);

    // Writes every clip as "<name>.wav" into `folder` (made when missing). Returns an empty
    // text, or the first thing that went wrong.
    static std::string WriteWavFiles(const engine::AudioClipBank& clips,
                                     const std::filesystem::path& folder);
};

}  // namespace VorlApp
