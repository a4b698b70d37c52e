/*
 * Forwards both kinds of play request to whichever sink Sink() picks at that moment, holding no
 * playback state itself.
 */
#include "ui/UIAudioPlayer.h"

namespace VorlApp {

void UIAudioPlayer::PlayAudio(const AudioEvent* audioEvent, AudioSink::PlayMode mode, float delay,
                              std::optional<engine::Vector3> position) {
    Sink().Play(audioEvent, mode, delay, position);
}

void UIAudioPlayer::PlayAudio(const AudioEvent* audioEvent) {
    Sink().PlayOneShot(audioEvent);
}

}  // namespace VorlApp
