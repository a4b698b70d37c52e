#include "audio/AudioLibrary.h"

#include <system_error>

#include "balancing/Balancing.h"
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
