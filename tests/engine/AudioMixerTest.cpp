/*
 * Plays a generated tone through the mixer and checks the sound it puts out, together with its
 * bookkeeping of voices, clips and buses. Time in the mixer moves on only as frames are mixed, so
 * the peak helper both measures the output and acts as the clock, and some calls ignore its
 * result. The final test covers the recording output, which is moved on by seconds and produces no
 * samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/RecordingAudioOutput.h"

namespace {

// Frame counts are written as fractions of this rate: kRate / 4 is 2000 frames, or 0.25 s.
constexpr int kRate = 8000;

// A bank with a steady half-scale tone of `seconds`.
std::shared_ptr<engine::AudioClipBank> ToneBank(double seconds) {
    auto bank = std::make_shared<engine::AudioClipBank>();
    engine::AudioClip tone;
    tone.sampleRate = kRate;
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n; ++i) {
        // One cycle takes about 21 samples, so even the shortest window mixed below holds many
        // full cycles and its peak is a fair measure of loudness.
        tone.samples.push_back(static_cast<int16_t>(std::lround(
            0.5f * engine::AudioClip::kFullScale * std::sin(static_cast<float>(i) * 0.3f))));
    }
    (*bank)["tone"] = tone;
    return bank;
}

// Peak of one channel (0 left, 1 right) of `frames` mixed frames.
float MixPeak(engine::AudioMixer& mixer, int frames, int channel) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames);
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        // Samples are interleaved left then right, so the right sample of frame 3 is at index 7.
        // The finite and full-scale checks apply to the chosen channel.
        const float s = out[2 * static_cast<size_t>(i) + static_cast<size_t>(channel)];
        EXPECT_TRUE(std::isfinite(s));
        EXPECT_LE(std::fabs(s), 1.0f);
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// The 0.25 s delay and the 0.5 s clip make 6000 frames in all. The first call mixes the 2000
// silent ones; the next two take 1000 each, left and then right, from successive parts of the
// clip.
TEST(AudioMixer, AVoiceSoundsPannedAfterItsDelayAndEndsWithItsClip) {
    engine::AudioMixer mixer(kRate);
    mixer.SetClips(ToneBank(0.5));
    engine::VoiceStart start;
    start.clip = "tone";
    start.pan = -1.0f;
    start.delaySeconds = 0.25f;
    const auto voice = mixer.Start(start);
    ASSERT_NE(voice, 0u);
    // Waiting out its delay it is silent, yet playing.
    EXPECT_EQ(MixPeak(mixer, kRate / 4, 0), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // Then it sounds on the left only.
    EXPECT_GT(MixPeak(mixer, kRate / 8, 0), 0.2f);
    EXPECT_LT(MixPeak(mixer, kRate / 8, 1), 1e-4f);
    // Only 2000 frames of the clip are left, so mixing 4000 runs past its end.
    MixPeak(mixer, kRate / 2, 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixer, ALoopTheBankLacksIsMadeOnceWhenFirstPlayedAndKeptOnlyWhileItSounds) {
    engine::AudioMixer mixer(kRate);
    mixer.SetClips(ToneBank(0.1));
    std::vector<std::string> asked;
    mixer.SetClipMaker([&asked](std::string_view name) -> std::optional<engine::AudioClip> {
        asked.emplace_back(name);
        if (name == "nothing") {
            return std::nullopt;
        }
        // The clip is copied into the returned value before the temporary bank goes away.
        return ToneBank(0.2)->at("tone");
    });
    engine::VoiceStart lab;
    lab.clip = "music_lab";
    lab.loop = true;
    const auto first = mixer.Start(lab);
    const auto second = mixer.Start(lab);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_GT(MixPeak(mixer, kRate / 10, 0), 0.2f);
    EXPECT_EQ(asked, std::vector<std::string>{"music_lab"}) << "made once for both voices";
    EXPECT_EQ(mixer.MadeClips(), 1);

    // The bank's own clips never ask, and a name the maker does not know plays nothing.
    engine::VoiceStart tone;
    tone.clip = "tone";
    EXPECT_NE(mixer.Start(tone), 0u);
    engine::VoiceStart unknown;
    unknown.clip = "nothing";
    EXPECT_EQ(mixer.Start(unknown), 0u);
    // One request for music_lab and one for nothing; the bank's own tone added none.
    EXPECT_EQ(asked.size(), 2u);

    // Another place's loop while the first still plays: both are kept.
    engine::VoiceStart beach = lab;
    beach.clip = "music_beach";
    const auto third = mixer.Start(beach);
    EXPECT_EQ(mixer.MadeClips(), 2);
    // Once the first place's voices are silent, the next loop made takes its room.
    mixer.Stop(first);
    mixer.Stop(second);
    // The mixer has to run after the stops for the voices to fall silent; only then can their clip
    // give up its room.
    MixPeak(mixer, kRate / 10, 0);
    engine::VoiceStart city = lab;
    city.clip = "music_city";
    EXPECT_NE(mixer.Start(city), 0u);
    EXPECT_EQ(mixer.MadeClips(), 2) << "music_beach still plays, music_lab is gone";
    EXPECT_TRUE(mixer.IsPlaying(third));
    // Played again later, a dropped loop is made afresh.
    EXPECT_NE(mixer.Start(lab), 0u);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "music_lab"), 2);
}

TEST(AudioMixer, ALoopPlaysUntilStoppedAndUnknownClipsOrAFullMixerAreRefused) {
    engine::AudioMixer mixer(kRate);
    mixer.SetClips(ToneBank(0.1));
    engine::VoiceStart loop;
    loop.clip = "tone";
    loop.loop = true;
    const auto voice = mixer.Start(loop);
    // A full second is ten times the clip's length, so a voice that ignored the loop flag would
    // have ended.
    MixPeak(mixer, kRate, 0);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_GT(MixPeak(mixer, kRate / 10, 1), 0.1f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));

    engine::VoiceStart unknown;
    unknown.clip = "nothing";
    EXPECT_EQ(mixer.Start(unknown), 0u);
    // Every place can be filled although a voice was stopped just before, so a stopped voice does
    // not hold on to its place. The next start then returns 0, the same answer as for an unknown
    // clip.
    for (int i = 0; i < engine::AudioMixer::kMaxVoices; ++i) {
        ASSERT_NE(mixer.Start(loop), 0u);
    }
    EXPECT_EQ(mixer.Start(loop), 0u);
    // However many voices meet, the output stays within full scale (checked in MixPeak).
    MixPeak(mixer, kRate / 10, 0);
}

TEST(AudioMixer, SnapshotsFadeTheBusesOverTheirTimeAndStopBusSilencesOnlyItsVoices) {
    engine::AudioMixer mixer(kRate);
    // Five seconds outlast the 1.6 s mixed here, so a voice that ends was stopped and did not run
    // out.
    mixer.SetClips(ToneBank(5.0));
    engine::VoiceStart music;
    music.clip = "tone";
    music.bus = engine::AudioBus::Music;
    engine::VoiceStart sound = music;
    sound.bus = engine::AudioBus::Sound;
    mixer.Start(music);
    const auto soundVoice = mixer.Start(sound);
    // Music goes from 1 to 0 in one second: half a second of mixing leaves about 0.5, and a
    // further second passes the end, where the level must be exactly 0.
    mixer.TransitionTo({"Music_Off", {1.0f, 0.0f, 0.0f}}, 1.0f);
    MixPeak(mixer, kRate / 2, 0);
    EXPECT_NEAR(mixer.BusGain(engine::AudioBus::Music), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::Sound), 1.0f);
    MixPeak(mixer, kRate, 0);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::Music), 0.0f);
    mixer.StopBus(engine::AudioBus::Sound);
    EXPECT_FALSE(mixer.IsPlaying(soundVoice));
    EXPECT_EQ(mixer.ActiveVoices(engine::AudioBus::Music), 1);
    // The music voice plays on at level 0: silence.
    EXPECT_EQ(MixPeak(mixer, kRate / 10, 0), 0.0f);
}

TEST(RecordingAudioOutput, AVoicePlaysForItsDelayAndLengthAtItsPitch) {
    engine::RecordingAudioOutput output;
    output.SetClips(ToneBank(1.0));
    engine::VoiceStart start;
    start.clip = "tone";
    start.pitch = 2.0f;
    start.delaySeconds = 0.5f;
    const auto voice = output.Start(start);
    // The one-second clip lasts 0.5 s at pitch 2, and the 0.5 s delay is not shortened, so the end
    // falls at 1.0 s, between the two checks at 0.99 and 1.01. Scaling the delay too would end it
    // at 0.75.
    output.Advance(0.99);
    EXPECT_TRUE(output.IsPlaying(voice));
    output.Advance(0.02);
    EXPECT_FALSE(output.IsPlaying(voice));
}

}  // namespace
