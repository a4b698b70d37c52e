/*
 * Turns the balancing's sound descriptions into clips and sets the game's audio going with them.
 * Short sounds are rendered up front into a bank keyed by clip name, while a music pattern is
 * rendered when the output asks the clip maker for its name. `StartAudio` gives the output both
 * sources of clips before the manager starts to play on it.
 */
#include "audio/AudioLibrary.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "audio/AudioManager.h"

#include "balancing/Balancing.h"
#include "engine/AudioOutput.h"
#include "engine/Log.h"
#include "engine/Sequencer.h"
#include "engine/Synthesiser.h"
#include "engine/WavFile.h"

namespace VorlApp {

std::shared_ptr<engine::AudioClipBank> AudioLibrary::RenderSounds(const Balancing& balancing) {
    auto bank = std::make_shared<engine::AudioClipBank>();
    for (const engine::SynthClip* clip : balancing.assets.synthClips.All()) {
        // The index of a name is the variant to render, so the third name gets variant 2. A name
        // that occurs twice keeps the clip rendered last.
        const std::vector<std::string> names = clip->ClipNames();
        for (size_t v = 0; v < names.size(); ++v) {
            (*bank)[names[v]] = engine::RenderSynthClip(*clip, static_cast<int>(v));
        }
    }
    return bank;
}

std::shared_ptr<engine::AudioClipBank> AudioLibrary::Render(const Balancing& balancing) {
    std::shared_ptr<engine::AudioClipBank> bank = RenderSounds(balancing);
    // Patterns go into the same bank after the sounds, so a pattern that shares a sound's name
    // replaces it.
    for (const engine::MusicPattern* pattern : balancing.assets.musicPatterns.All()) {
        (*bank)[pattern->name] = engine::RenderMusicPattern(*pattern);
    }
    return bank;
}

engine::AudioClipMaker AudioLibrary::LoopMaker(const Balancing& balancing) {
    // The balancing outlives the sound: the programs keep it until they end.
    return [&balancing](std::string_view name) -> std::optional<engine::AudioClip> {
        const engine::MusicPattern* pattern = balancing.assets.musicPatterns.Find(name);
        // Only patterns are known here; a short sound's name gives no clip, as those are already
        // in the bank.
        if (pattern == nullptr) {
            return std::nullopt;
        }
        return engine::RenderMusicPattern(*pattern);
    };
}

void AudioLibrary::StartAudio(const Balancing& balancing, engine::AudioOutput& output) {
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<engine::AudioClipBank> clips = RenderSounds(balancing);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    double seconds = 0.0;
    for (const auto& [name, clip] : *clips) {
        seconds += clip.Seconds();
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "AudioLibrary > %zu clips, %.1f s of sound, made in %.0f ms; %zu music and "
                  "ambience loops are made when first played",
                  clips->size(), seconds, ms, balancing.assets.musicPatterns.All().size());
    engine::LogInfo(line);
    output.SetClips(clips);
    output.SetClipMaker(LoopMaker(balancing));
    // The bank holds no loops at this point; the check looks those up among the patterns, so they
    // are not reported as missing. It comes before the manager is looked up, so the warnings
    // appear even without one.
    AudioManager::CheckSounds(balancing, clips.get());
    AudioManager* manager = AudioManager::Instance();
    if (manager == nullptr) {
        return;
    }
    AudioManager::Services services;
    services.output = &output;
    manager->Initialize(std::move(services));
}

std::string AudioLibrary::WriteWavFiles(const engine::AudioClipBank& clips,
                                        const std::filesystem::path& folder) {
    std::error_code error;
    // With the error code a failure comes back as a value instead of an exception, and a folder
    // that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "could not make the folder " + folder.string() + ": " + error.message();
    }
    for (const auto& [name, clip] : clips) {
        std::string problem = engine::WriteWavFile(folder / (name + ".wav"), clip);
        // The first failure ends the export; the files written before it stay in the folder.
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace VorlApp
