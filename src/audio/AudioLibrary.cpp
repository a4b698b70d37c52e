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

std::shared_ptr<engine::AudioClipBank> AudioLibrary::Render(const Balancing& balancing) {
    auto bank = std::make_shared<engine::AudioClipBank>();
    for (const engine::SynthClip* clip : balancing.assets.synthClips.All()) {
        const std::vector<std::string> names = clip->ClipNames();
        for (size_t v = 0; v < names.size(); ++v) {
            (*bank)[names[v]] = engine::RenderSynthClip(*clip, static_cast<int>(v));
        }
    }
    for (const engine::MusicPattern* pattern : balancing.assets.musicPatterns.All()) {
        (*bank)[pattern->name] = engine::RenderMusicPattern(*pattern);
    }
    return bank;
}

void AudioLibrary::StartAudio(const Balancing& balancing, engine::AudioOutput& output) {
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<engine::AudioClipBank> clips = Render(balancing);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    double seconds = 0.0;
    for (const auto& [name, clip] : *clips) {
        seconds += clip.Seconds();
    }
    char line[160];
    std::snprintf(line, sizeof line, "AudioLibrary > %zu clips, %.1f s of sound, made in %.0f ms",
                  clips->size(), seconds, ms);
    engine::LogInfo(line);
    output.SetClips(clips);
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
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "could not make the folder " + folder.string() + ": " + error.message();
    }
    for (const auto& [name, clip] : clips) {
        std::string problem = engine::WriteWavFile(folder / (name + ".wav"), clip);
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace VorlApp
