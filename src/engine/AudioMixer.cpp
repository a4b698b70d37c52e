#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A value the mixer can use: finite and within [lo, hi]; anything else becomes `fallback`.
float Sane(float value, float lo, float hi, float fallback) {
    if (!std::isfinite(value)) {
        return fallback;
    }
    return std::clamp(value, lo, hi);
}

// Headroom so that a handful of loud voices together do not reach full scale.
constexpr float kMasterGain = 0.7f;

}  // namespace

AudioMixer::AudioMixer(int outputRate) : _outputRate(std::max(8000, outputRate)) {
    _voices.reserve(kMaxVoices);
}

void AudioMixer::SetClips(std::shared_ptr<const AudioClipBank> clips) {
    std::lock_guard<std::mutex> guard(_lock);
    // Voices point into the bank they started from.
    _voices.clear();
    _clips = std::move(clips);
}

void AudioMixer::UpdateGains(Voice& voice) {
    // Equal power: a sound moving across the battle keeps its loudness.
    const float angle = (voice.pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    voice.left = std::cos(angle) * std::numbers::sqrt2_v<float> * voice.volume;
    voice.right = std::sin(angle) * std::numbers::sqrt2_v<float> * voice.volume;
}

void AudioMixer::SetClipMaker(AudioClipMaker maker) {
    std::lock_guard<std::mutex> guard(_lock);
    _maker = std::move(maker);
    _made.clear();
    std::erase_if(_voices, [](const Voice& v) { return v.made != nullptr; });
}

int AudioMixer::MadeClips() const {
    std::lock_guard<std::mutex> guard(_lock);
    return static_cast<int>(_made.size());
}

std::shared_ptr<const AudioClip> AudioMixer::Made(std::string_view name) {
    AudioClipMaker maker;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (auto kept = _made.find(name); kept != _made.end()) {
            return kept->second;
        }
        maker = _maker;
    }
    if (!maker) {
        return nullptr;
    }
    std::optional<AudioClip> made = maker(name);
    if (!made) {
        return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(std::move(*made));
    std::lock_guard<std::mutex> guard(_lock);
    // Made clips no voice plays any more make room for this one; a voice drops its share only
    // under the lock, so what is counted here stays true.
    std::erase_if(_made, [](const auto& entry) { return entry.second.use_count() == 1; });
    _made.emplace(std::string(name), clip);
    return clip;
}

AudioOutput::VoiceId AudioMixer::Start(const VoiceStart& start) {
    // The bank and the made clips change only on the game's thread, which starts the voices too,
    // so the clip is found before the lock: a loop is made without the sound card waiting.
    if (_clips == nullptr) {
        return 0;
    }
    const AudioClip* clip = nullptr;
    std::shared_ptr<const AudioClip> made;
    if (auto found = _clips->find(start.clip); found != _clips->end()) {
        clip = &found->second;
    } else {
        made = Made(start.clip);
        clip = made.get();
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (static_cast<int>(_voices.size()) >= kMaxVoices || clip == nullptr ||
        clip->samples.empty() || clip->sampleRate <= 0) {
        return 0;
    }
    Voice voice;
    voice.id = _nextId++;
    voice.clip = clip;
    voice.made = std::move(made);
    const float pitch = Sane(start.pitch, 0.05f, 8.0f, 1.0f);
    voice.step = static_cast<double>(pitch) * voice.clip->sampleRate / _outputRate;
    voice.pan = Sane(start.pan, -1.0f, 1.0f, 0.0f);
    voice.volume = Sane(start.volume, 0.0f, 4.0f, 0.0f);
    UpdateGains(voice);
    voice.delayFrames =
        static_cast<int64_t>(Sane(start.delaySeconds, 0.0f, 3600.0f, 0.0f) * _outputRate);
    voice.loop = start.loop;
    voice.bus = start.bus;
    _voices.push_back(voice);
    return voice.id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    for (Voice& v : _voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    for (const Voice& v : _voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard<std::mutex> guard(_lock);
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopBus(AudioBus bus) {
    std::lock_guard<std::mutex> guard(_lock);
    std::erase_if(_voices, [bus](const Voice& v) { return v.bus == bus; });
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> guard(_lock);
    return voice != 0 && Find(voice) != nullptr;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Voice* v = Find(voice)) {
        v->loop = loop;
    }
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard<std::mutex> guard(_lock);
    if (Voice* v = Find(voice)) {
        v->volume = Sane(volume, 0.0f, 4.0f, 0.0f);
        UpdateGains(*v);
    }
}

void AudioMixer::TransitionTo(const MixerSnapshot& snapshot, float seconds) {
    std::lock_guard<std::mutex> guard(_lock);
    const float frames = Sane(seconds, 0.0f, 3600.0f, 0.0f) * _outputRate;
    for (int b = 0; b < kAudioBusCount; ++b) {
        Bus& bus = _buses[b];
        bus.target = Sane(snapshot.busGains[b], 0.0f, 4.0f, 1.0f);
        if (frames < 1.0f) {
            bus.gain = bus.target;
            bus.perFrame = 0.0f;
        } else {
            bus.perFrame = (bus.target - bus.gain) / frames;
        }
    }
}

void AudioMixer::Mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(_lock);
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    // The fades move once per block; 64 frames (about 1.3 ms) is far below a click.
    constexpr int kBlock = 64;
    for (int blockStart = 0; blockStart < frames; blockStart += kBlock) {
        const int blockFrames = std::min(kBlock, frames - blockStart);
        std::array<float, kAudioBusCount> gains{};
        for (int b = 0; b < kAudioBusCount; ++b) {
            Bus& bus = _buses[b];
            gains[b] = bus.gain;
            if (bus.perFrame != 0.0f) {
                bus.gain += bus.perFrame * blockFrames;
                const bool arrived =
                    bus.perFrame > 0.0f ? bus.gain >= bus.target : bus.gain <= bus.target;
                if (arrived) {
                    bus.gain = bus.target;
                    bus.perFrame = 0.0f;
                }
            }
        }
        float* block = out + 2 * static_cast<size_t>(blockStart);
        for (Voice& v : _voices) {
            int frame = 0;
            if (v.delayFrames > 0) {
                const int64_t wait = std::min<int64_t>(v.delayFrames, blockFrames);
                v.delayFrames -= wait;
                frame = static_cast<int>(wait);
            }
            const float gain = gains[static_cast<int>(v.bus)];
            const float l = v.left * gain;
            const float r = v.right * gain;
            const AudioClip& clip = *v.clip;
            const size_t samples = clip.samples.size();
            const double length = static_cast<double>(samples);
            for (; frame < blockFrames; ++frame) {
                if (v.position >= length) {
                    if (!v.loop) {
                        break;
                    }
                    v.position = std::fmod(v.position, length);
                }
                const size_t i = static_cast<size_t>(v.position);
                const float t = static_cast<float>(v.position - static_cast<double>(i));
                // The loop's end blends into its start, so a looped clip has no seam.
                const float here = clip.At(i);
                const float next = i + 1 < samples ? clip.At(i + 1) : (v.loop ? clip.At(0) : 0.0f);
                const float value = here + (next - here) * t;
                block[2 * frame] += value * l;
                block[2 * frame + 1] += value * r;
                v.position += v.step;
            }
        }
        std::erase_if(_voices, [](const Voice& v) {
            return !v.loop && v.delayFrames == 0 &&
                   v.position >= static_cast<double>(v.clip->samples.size());
        });
    }
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) {
        // A soft knee instead of a hard clip when many voices meet: quiet sums pass almost
        // unchanged, loud ones bend towards full scale without reaching it.
        const float x = out[i] * kMasterGain;
        out[i] = std::isfinite(x) ? std::tanh(x) : 0.0f;
    }
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard<std::mutex> guard(_lock);
    return static_cast<int>(_voices.size());
}

int AudioMixer::ActiveVoices(AudioBus bus) const {
    std::lock_guard<std::mutex> guard(_lock);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [bus](const Voice& v) { return v.bus == bus; }));
}

float AudioMixer::BusGain(AudioBus bus) const {
    std::lock_guard<std::mutex> guard(_lock);
    return _buses[static_cast<int>(bus)].gain;
}

}  // namespace engine
