/*
 * Turns patterns written as text into an audio clip. Each track's text is parsed into notes with a
 * start step, a length and a pitch shift; the longest track without an error sets the clip's
 * length, and shorter ones repeat to fill it. Each distinct note is rendered once per track
 * through the synth, then added into one shared buffer, which is peak limited and converted at the
 * end.
 */
#include "engine/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace engine {

namespace {

// The frequency of a note name such as "C4", "F#3" or "Bb2"; 0 when it is not one.
float NoteFrequency(const std::string& token) {
    // Octave numbers change at C, so A and B lie 9 and 11 semitones above the C of their own
    // octave.
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token.size() > 3 || token[0] < 'A' || token[0] > 'G') {
        return 0.0f;
    }
    int semitone = kOffsets[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#') {
        ++semitone;
        ++i;
    } else if (token[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must remain, so "C#" and "C44" are both rejected.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') {
        return 0.0f;
    }
    const int octave = token[i] - '0';
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace

// "C4 - . x" gives 4 steps and two notes: one at step 0 with length 2, one at step 3 with length
// 1. On an error the notes read so far remain in the result, so callers must check `error` first.
ParsedNotes ParseSequencerNotes(const std::string& notes, float instrumentFrequency) {
    ParsedNotes parsed;
    std::istringstream in(notes);
    std::string token;
    bool sounding = false;
    while (in >> token) {
        const int step = parsed.steps++;
        if (parsed.steps > kMaxSequencerSteps) {
            parsed.error = "more than " + std::to_string(kMaxSequencerSteps) + " steps";
            return parsed;
        }
        if (token == ".") {
            // A rest ends the note, so a "-" right after it is an error.
            sounding = false;
        } else if (token == "-") {
            if (!sounding) {
                parsed.error = "step " + std::to_string(step + 1) + ": \"-\" holds no note";
                return parsed;
            }
            ++parsed.notes.back().length;
        } else if (token == "x") {
            // Plays the instrument at its own pitch, with a shift of 0, and so works without an
            // instrument frequency.
            parsed.notes.push_back({step, 1, 0.0f});
            sounding = true;
        } else {
            const float frequency = NoteFrequency(token);
            // The logarithm below needs both frequencies to be positive.
            if (frequency <= 0.0f || instrumentFrequency <= 0.0f) {
                parsed.error = "step " + std::to_string(step + 1) + ": \"" + token +
                               "\" is not a note (expected a name such as C4, F#3 or Bb2, "
                               "x, - or .)";
                return parsed;
            }
            // The shift is relative to the instrument: an A5 (880 Hz) on a 440 Hz instrument gives
            // 12.
            parsed.notes.push_back({step, 1, 12.0f * std::log2(frequency / instrumentFrequency)});
            sounding = true;
        }
    }
    if (parsed.steps == 0) {
        parsed.error = "no steps";
    }
    return parsed;
}

AudioClip RenderMusicPattern(const MusicPattern& pattern, int sampleRate) {
    AudioClip result;
    result.sampleRate = sampleRate;
    const float tempo = std::clamp(pattern.tempo, 20.0f, 400.0f);
    // Tempo 120 with 4 steps per beat gives 60 / 120 / 4 = 0.125 seconds.
    const float stepSeconds = 60.0f / tempo / static_cast<float>(std::max(1, pattern.stepsPerBeat));
    std::vector<ParsedNotes> parsed;
    int steps = 0;
    for (const SequencerTrack& track : pattern.tracks) {
        // Tracks with errors keep their entry too, so that `parsed` and `pattern.tracks` share an
        // index.
        parsed.push_back(ParseSequencerNotes(track.notes, track.instrument.frequency));
        if (parsed.back().error.empty()) {
            steps = std::max(steps, parsed.back().steps);
        }
    }
    if (steps == 0) {
        return result;
    }
    // Cut to whole samples so that every step starts on a multiple of the same count: 0.125 s at
    // 44100 Hz gives 5512.
    const size_t stepSamples = static_cast<size_t>(stepSeconds * static_cast<float>(sampleRate));
    std::vector<float> mixed(stepSamples * static_cast<size_t>(steps), 0.0f);
    for (size_t t = 0; t < pattern.tracks.size(); ++t) {
        const ParsedNotes& notes = parsed[t];
        if (!notes.error.empty()) {
            continue;
        }
        const SequencerTrack& track = pattern.tracks[t];
        // Depends only on the pattern name and the track index, so equal notes of a track share a
        // seed and one buffer can serve them all.
        const uint32_t seed = SynthHash(pattern.name) + static_cast<uint32_t>(t) * 104729u;
        // A note heard again (every drum hit, a repeated bass line) is rendered once.
        std::map<std::pair<int, int>, std::vector<float>> rendered;
        // A 4-step track beside a 16-step one runs 4 times. A track without steps carries an error
        // and was skipped above, so the loop ends.
        for (int repeat = 0; repeat * notes.steps < steps; ++repeat) {
            for (const SequencerNote& note : notes.notes) {
                SynthLayer layer = track.instrument;
                // The note's length is the time before its release.
                const float sounding = stepSeconds * static_cast<float>(note.length);
                // A note of 0.25 s with attack 0.01 and decay 0.04 holds for 0.2; one shorter than
                // attack plus decay gets no hold.
                layer.hold = std::max(0.0f, sounding - layer.attack - layer.decay);
                layer.delay = 0.0f;
                // The length belongs in the key because it changes the hold; the pitch is rounded
                // to hundredths of a semitone to give an exact integer to compare.
                const auto key = std::make_pair(static_cast<int>(std::lround(note.semitones * 100)),
                                                note.length);
                auto found = rendered.find(key);
                if (found == rendered.end()) {
                    std::vector<float> buffer(
                        static_cast<size_t>(layer.Length() * static_cast<float>(sampleRate)) + 1,
                        0.0f);
                    RenderSynthLayer(layer, note.semitones, seed, sampleRate, buffer, 0, false,
                                     1.0f);
                    found = rendered.emplace(key, std::move(buffer)).first;
                }
                const size_t start =
                    static_cast<size_t>(repeat * notes.steps + note.step) * stepSamples;
                const std::vector<float>& buffer = found->second;
                const size_t size = mixed.size();
                for (size_t i = 0; i < buffer.size(); ++i) {
                    // A tail running past the end wraps to the start, so a release carries on when
                    // the clip loops. The volume is applied here, and the cached buffer stays
                    // unscaled.
                    mixed[(start + i) % size] += buffer[i] * track.volume;
                }
            }
        }
    }
    // Overlapping notes add up, so the peak is known only once all tracks are mixed.
    LimitPeak(mixed);
    return AudioClip::FromFloats(sampleRate, mixed);
}

}  // namespace engine
