/*
 * Records audio calls as data and works out what would be sounding from a clock. Start resolves a
 * clip by name and appends a voice whose end time is computed at once; the later calls find that
 * voice by id and edit it. IsPlaying compares the clock with the stored end, so a voice finishes
 * by the clock moving on, with no update step. Nothing here removes a voice, which keeps ids valid
 * as positions.
 */
#include "engine/RecordingAudioOutput.h"

#include <limits>

namespace engine {

const AudioClip* RecordingAudioOutput::FindClip(std::string_view name) {
    if (_clips != nullptr) {
        if (auto found = _clips->find(name); found != _clips->end()) {
            return &found->second;
        }
    }
    if (auto made = _made.find(name); made != _made.end()) {
        return &made->second;
    }
    if (!_maker) {
        return nullptr;
    }
    std::optional<AudioClip> made = _maker(name);
    return made ? &_made.emplace(std::string(name), std::move(*made)).first->second : nullptr;
}

AudioOutput::VoiceId RecordingAudioOutput::Start(const VoiceStart& start) {
    const AudioClip* clip = FindClip(start.clip);
    if (clip == nullptr) {
        ++refused;
        return 0;
    }
    Voice voice;
    // An id is the voice's index plus one: the first voice sits at index 0 and gets id 1. That
    // leaves 0 for a refused start.
    voice.id = static_cast<VoiceId>(voices.size() + 1);
    voice.clip = std::string(start.clip);
    voice.volume = start.volume;
    voice.pitch = start.pitch;
    voice.pan = start.pan;
    voice.loop = start.loop;
    voice.delaySeconds = start.delaySeconds;
    voice.bus = start.bus;
    voice.startedAt = _now;
    // A pitch of zero or less counts as 1, which keeps the division below valid. At clock 10, a 3
    // second clip with delay 0.5 and pitch 2 ends at 10 + 0.5 + 1.5 = 12.
    const double pitch = start.pitch > 0.0f ? start.pitch : 1.0;
    voice.endsAt = start.loop ? std::numeric_limits<double>::infinity()
                              : _now + start.delaySeconds + clip->Seconds() / pitch;
    voices.push_back(voice);
    return voice.id;
}

RecordingAudioOutput::Voice* RecordingAudioOutput::FindMutable(VoiceId voice) {
    if (voice == 0 || voice > voices.size()) {
        return nullptr;
    }
    return &voices[voice - 1];
}

const RecordingAudioOutput::Voice* RecordingAudioOutput::Find(VoiceId voice) const {
    if (voice == 0 || voice > voices.size()) {
        return nullptr;
    }
    return &voices[voice - 1];
}

void RecordingAudioOutput::Stop(VoiceId voice) {
    if (Voice* v = FindMutable(voice); v != nullptr && !v->stopped) {
        v->stopped = true;
        // The end only ever moves earlier: a voice that already ran out keeps its natural end
        // time.
        if (v->endsAt > _now) {
            v->endsAt = _now;
        }
    }
}

void RecordingAudioOutput::StopBus(AudioBus bus) {
    for (Voice& v : voices) {
        if (v.bus == bus) {
            Stop(v.id);
        }
    }
}

bool RecordingAudioOutput::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && !v->stopped && _now < v->endsAt;
}

void RecordingAudioOutput::SetLoop(VoiceId voice, bool loop) {
    Voice* v = FindMutable(voice);
    // Asking for the mode already set must leave endsAt alone, since recomputing it would push a
    // one-shot's end later.
    if (v == nullptr || v->stopped || v->loop == loop) {
        return;
    }
    v->loop = loop;
    if (loop) {
        v->endsAt = std::numeric_limits<double>::infinity();
    } else {
        // The pass that is sounding plays out.
        const AudioClip* clip = FindClip(v->clip);
        const double length = clip != nullptr ? clip->Seconds() / (v->pitch > 0 ? v->pitch : 1) : 0;
        v->endsAt = _now + length;
    }
}

void RecordingAudioOutput::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = FindMutable(voice)) {
        v->volume = volume;
    }
}

void RecordingAudioOutput::TransitionTo(const MixerSnapshot& snapshot, float seconds) {
    transitions.push_back({snapshot.name, seconds, _now});
}

int RecordingAudioOutput::PlayingCount() const {
    int count = 0;
    for (const Voice& v : voices) {
        count += IsPlaying(v.id) ? 1 : 0;
    }
    return count;
}

}  // namespace engine
