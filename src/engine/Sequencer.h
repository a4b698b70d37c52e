#pragma once

#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Synthesiser.h"

namespace engine {

// One part of a piece of music: an instrument and its notes, one token per step:
// a note name ("C4", "F#3", "Bb2") plays the instrument at that pitch, "x" at its own pitch,
// "-" holds the note before one step longer, "." is a rest.
struct SequencerTrack {
    SynthLayer instrument;
    std::string notes;
    float volume = 1.0f;
};

// A loop of music or ambience: its tracks side by side, each repeated to the longest one's
// length. The loop's last notes ring on into its start, so it plays on without a seam.
struct MusicPattern {
    std::string name;
    float tempo = 110.0f;  // beats per minute
    int stepsPerBeat = 4;
    std::vector<SequencerTrack> tracks;
};

// One note of a track: where it starts, how many steps it lasts, its pitch in semitones from
// the instrument's own.
struct SequencerNote {
    int step = 0;
    int length = 1;
    float semitones = 0.0f;
};

struct ParsedNotes {
    std::vector<SequencerNote> notes;
    int steps = 0;
    // Empty when every token was understood; else what was wrong, with the token's number.
    std::string error;
};

constexpr int kMaxSequencerTracks = 8;
constexpr int kMaxSequencerSteps = 512;

// Reads a track's notes against an instrument tuned to `instrumentFrequency`.
ParsedNotes ParseSequencerNotes(const std::string& notes, float instrumentFrequency);

// Renders the loop. Deterministic; every sample finite and within [-1, 1].
AudioClip RenderMusicPattern(const MusicPattern& pattern, int sampleRate = kSynthSampleRate);

}  // namespace engine
