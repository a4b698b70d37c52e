#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Sequencer.h"
#include "engine/Synthesiser.h"

namespace {

using engine::SynthLayer;
using engine::SynthWave;

// Peak of the samples; fails the test on a sample that is not finite or beyond full scale.
// The loudest sample of a clip. The limiter keeps every rendered sum below full scale, so no
// sample reaches the 16-bit edge where it would have been clipped.
float CheckedPeak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(clip.At(i)));
    }
    EXPECT_LT(peak, 0.9f);
    return peak;
}

SynthLayer Layer(SynthWave wave, float frequency, float volume) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = frequency;
    l.volume = volume;
    return l;
}

TEST(Synthesiser, TheSameParametersGiveTheSameSamplesAndVariantsDiffer) {
    engine::SynthClip clip;
    clip.name = "hit";
    clip.variants = 3;
    clip.variantDetune = 1.5f;
    SynthLayer noise = Layer(SynthWave::Noise, 100, 0.6f);
    noise.lowpass = 2000;
    noise.lowpassEnd = 300;
    SynthLayer tone = Layer(SynthWave::Square, 300, 0.5f);
    tone.sweep = -12;
    tone.arpeggio = {0, 7};
    clip.layers = {noise, tone};

    const engine::AudioClip a = engine::RenderSynthClip(clip, 1);
    const engine::AudioClip b = engine::RenderSynthClip(clip, 1);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, engine::RenderSynthClip(clip, 2).samples);
    EXPECT_EQ(clip.ClipNames(), (std::vector<std::string>{"hit_1", "hit_2", "hit_3"}));
    EXPECT_GT(CheckedPeak(a), 0.05f);
    // As long as the longest layer: attack, decay, hold and release.
    EXPECT_NEAR(a.Seconds(), tone.Length(), 0.01);
}

// Extreme settings the loader still accepts: every sample stays finite and within full scale,
// however many loud layers are summed.
TEST(Synthesiser, OutputIsFiniteAndWithinFullScaleForExtremeSettings) {
    struct Case {
        const char* what;
        SynthWave wave;
        float frequency;
        float sweep;
        float lowpass;
        float noise;
        int layers;
    };
    const Case cases[] = {
        {"eight loud squares", SynthWave::Square, 12000, 48, 0, 0, 8},
        {"deep sweep down", SynthWave::Saw, 20, -48, 20000, 1, 4},
        {"resonant low cut-off", SynthWave::Triangle, 440, 0, 20, 0.5f, 8},
        {"pure noise", SynthWave::Noise, 100, 0, 0, 1, 8},
        {"sine", SynthWave::Sine, 1000, 24, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SynthClip clip;
        clip.name = c.what;
        for (int i = 0; i < c.layers; ++i) {
            SynthLayer l = Layer(c.wave, c.frequency, 1.0f);
            l.sweep = c.sweep;
            l.lowpass = c.lowpass;
            l.noise = c.noise;
            l.sustain = 1.0f;
            l.delay = 0.01f * static_cast<float>(i);
            clip.layers.push_back(l);
        }
        CheckedPeak(engine::RenderSynthClip(clip, 0));
    }
}

TEST(Sequencer, NotesAreReadOrRefusedWithTheStepThatIsWrong) {
    struct Case {
        const char* notes;
        int steps;
        size_t notesFound;
        const char* error;  // part of the error text; empty: none
    };
    const Case cases[] = {
        {"A4 - - . x . C#5 Bb3", 8, 4, ""},
        {"x x x x", 4, 4, ""},
        {". . . .", 4, 0, ""},
        {"A4 H2", 2, 1, "step 2: \"H2\" is not a note"},
        {". - A4", 2, 0, "step 2: \"-\" holds no note"},
        {"A9", 1, 0, "is not a note"},
        {"", 0, 0, "no steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        const engine::ParsedNotes parsed = engine::ParseSequencerNotes(c.notes, 440.0f);
        if (c.error[0] == '\0') {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.steps, c.steps);
            EXPECT_EQ(parsed.notes.size(), c.notesFound);
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
    const engine::ParsedNotes held = engine::ParseSequencerNotes("A5 - - E4", 440.0f);
    ASSERT_EQ(held.notes.size(), 2u);
    EXPECT_EQ(held.notes[0].length, 3);
    EXPECT_NEAR(held.notes[0].semitones, 12.0f, 1e-4);
    EXPECT_NEAR(held.notes[1].semitones, -5.0f, 1e-4);
}

TEST(Sequencer, APatternIsDeterministicLoopsOverItsLongestTrackAndStaysInRange) {
    engine::MusicPattern pattern;
    pattern.name = "loop";
    pattern.tempo = 120;
    pattern.stepsPerBeat = 4;
    SynthLayer bass = Layer(SynthWave::Triangle, 110, 1.0f);
    SynthLayer kick = Layer(SynthWave::Sine, 60, 1.0f);
    kick.sweep = -24;
    // The last bass note rings past the loop's end and into its start.
    pattern.tracks = {{bass, "A2 - . . E2 - . . A2 - - - - - - -", 1.0f},
                      {kick, "x . . . x . . .", 1.0f}};
    const engine::AudioClip a = engine::RenderMusicPattern(pattern);
    EXPECT_EQ(a.samples, engine::RenderMusicPattern(pattern).samples);
    // 16 steps of an eighth of a second.
    EXPECT_NEAR(a.Seconds(), 2.0, 0.01);
    EXPECT_GT(CheckedPeak(a), 0.3f);
    EXPECT_NE(a.samples[10], 0) << "the loop's tail does not reach its start";
}

TEST(Synthesiser, LimitPeakScalesLoudSumsBelowFullScaleAndSilencesNaN) {
    std::vector<float> samples = {0.5f, -3.0f, 1.5f, std::nanf("")};
    engine::LimitPeak(samples);
    EXPECT_NEAR(samples[1], -0.89f, 1e-5);
    EXPECT_NEAR(samples[0] / samples[2], 0.5f / 1.5f, 1e-5);
    EXPECT_EQ(samples[3], 0.0f);
    std::vector<float> quiet = {0.1f, -0.2f};
    engine::LimitPeak(quiet);
    EXPECT_EQ(quiet, (std::vector<float>{0.1f, -0.2f}));
}

}  // namespace
