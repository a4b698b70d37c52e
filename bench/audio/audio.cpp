// The audio's two costs. Start-up: rendering the whole sound set from the shipped data (goal:
// at most 100 ms on one core, before the first frame). Per frame: the mixer's work for one
// 1/60 s frame of 48 kHz stereo with 16 voices playing (goal: at most 2 % of the frame, 333 us),
// beside a baseline that only sums the same 16 voices' samples without pitch, pan or fades.
// "mixed_s_per_cpu_s" is game seconds of sound mixed per second of CPU: 50 or more meets the
// 2 % goal.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/AudioLibrary.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "engine/AudioMixer.h"
#include "engine/DataFolder.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;
constexpr int kVoices = 16;

const VorlApp::Balancing& Shipped() {
    static const std::unique_ptr<VorlApp::Balancing> balancing =
        VorlApp::LoadBalancing(engine::ResourceFolder()).balancing;
    return *balancing;
}

std::shared_ptr<engine::AudioClipBank> Clips() {
    static const std::shared_ptr<engine::AudioClipBank> clips =
        VorlApp::AudioLibrary::Render(Shipped());
    return clips;
}

void BM_RenderSoundSet(benchmark::State& state) {
    const VorlApp::Balancing& balancing = Shipped();
    double seconds = 0.0;
    for (auto _ : state) {
        std::shared_ptr<engine::AudioClipBank> clips = VorlApp::AudioLibrary::Render(balancing);
        benchmark::DoNotOptimize(clips.get());
        seconds = 0.0;
        for (const auto& [name, clip] : *clips) {
            seconds += clip.Seconds();
        }
    }
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_RenderSoundSet)->Unit(benchmark::kMillisecond);

void BM_MixFrame16Voices(benchmark::State& state) {
    engine::AudioMixer mixer(kRate);
    mixer.SetClips(Clips());
    // Music, ambience and fourteen sounds, all looping so that the count stays at 16; pitched
    // and panned like the battle's.
    int started = 0;
    for (const auto& [name, clip] : *Clips()) {
        if (started == kVoices) {
            break;
        }
        engine::VoiceStart start;
        start.clip = name;
        start.loop = true;
        start.pitch = 0.9f + 0.02f * static_cast<float>(started);
        start.pan = -0.8f + 0.1f * static_cast<float>(started);
        start.bus = started < 2 ? engine::AudioBus::Music : engine::AudioBus::Sound;
        mixer.Start(start);
        ++started;
    }
    mixer.TransitionTo({"Music_On", {1.0f, 1.0f, 1.0f}}, 3600.0f);  // a fade always running
    std::vector<float> out(2 * kFrameSamples);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrameSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["mixed_s_per_cpu_s"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixFrame16Voices)->Unit(benchmark::kMicrosecond);

void BM_BaselineSum16Voices(benchmark::State& state) {
    std::vector<std::vector<float>> voices(kVoices, std::vector<float>(kFrameSamples, 0.25f));
    std::vector<float> out(2 * kFrameSamples);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const std::vector<float>& v : voices) {
            for (int i = 0; i < kFrameSamples; ++i) {
                out[2 * i] += v[i];
                out[2 * i + 1] += v[i];
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["mixed_s_per_cpu_s"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BaselineSum16Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
