/*
 * Runs a stage's music and ambience as a state machine that `Step` advances once a frame. Once the
 * battle scene is loaded and a short wait is over, two looping sources start and fade in;
 * switching music off fades them out and then stops them, and a defeated boss stops them at once
 * until that flag clears. The output does the fading through `Music_On` and `Music_Off`, while
 * `_stateTime` only measures how long to wait for it.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "audio/AudioManager.h"
#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "core/GameData.h"
#include "engine/AudioSource.h"

namespace VorlApp {

MusicPlayer::MusicPlayer(Services services)
    : _services(std::move(services)),
      _music(std::make_unique<engine::AudioSource>()),
      _ambient(std::make_unique<engine::AudioSource>()) {
    _music->bus = engine::AudioBus::Music;
    _music->loop = true;
    _ambient->bus = engine::AudioBus::Ambient;
    _ambient->loop = true;
}

MusicPlayer::MusicPlayer() : MusicPlayer(Services{}) {}

MusicPlayer::~MusicPlayer() = default;

engine::AudioOutput& MusicPlayer::Output() const {
    if (_services.output != nullptr) {
        return *_services.output;
    }
    // The music plays where the sounds do; headless there is no manager and no sound.
    auto* manager = dynamic_cast<AudioManager*>(&AudioSink::Shared());
    return manager != nullptr ? manager->Output() : engine::SilentAudioOutput::Instance();
}

// Remembers the volume before any track has scaled it. `PlayTrack` multiplies from this value each
// time: 0.8 with a track volume of 0.5 gives 0.4 on every start, not 0.2 on the second.
void MusicPlayer::OnEnable() {
    _initialVolume = _music != nullptr ? _music->volume : 1.0f;
}

bool MusicPlayer::BattleSceneLoaded() const {
    if (_services.battleSceneLoaded) {
        return _services.battleSceneLoaded();
    }
    const Application* app = Application::Instance();
    return app != nullptr && app->IsSceneLoaded(Application::s_battleSceneName);
}

// Restarts the state's clock too, as the waits in `Step` are measured from the moment of entry.
void MusicPlayer::SetState(State state) {
    _state = state;
    _stateTime = 0.0f;
}

void MusicPlayer::PlayTrack(engine::AudioSource& source, const MusicTrackAttributes* track) {
    // The output is looked up at every start, so a manager that became the shared sink in the
    // meantime is found.
    source.SetOutput(&Output());
    source.volume = _initialVolume * (track != nullptr ? track->Volume : 1.0f);
    // Without a track the source keeps the clip it had, at the remembered volume.
    if (track != nullptr) {
        source.clip = track->AudioClip;
    }
    source.Play();
}

void MusicPlayer::Step(float unscaledDeltaSeconds) {
    GameData& data = GameData::Or(_services.gameData);
    // Until the app is ready nothing moves, not even the state's clock.
    if (!data.state.appIsReady) {
        return;
    }
    // The tracks follow the stage; a new one is heard only when the music starts again.
    if (data.Balancing != nullptr && data.Balancing->Stages != nullptr) {
        const StageEnvironmentAttributes* environment =
            StageBalancing::GetStageEnvironmentAttributes(*data.Balancing->Stages,
                                                          data.player.battle.stage.stageIndex);
        _chapterTrack = environment != nullptr ? environment->ChapterTrack : nullptr;
        _ambientTrack = environment != nullptr ? environment->AmbientTrack : nullptr;
    }
    const bool enableMusic = data.player.enableMusic;
    const bool defeatedBoss = data.state.battle.defeatedBoss;
    switch (_state) {
        case State::Init:
            if (BattleSceneLoaded()) {
                // The first track fades in from silence like every later one.
                Output().TransitionTo(Music_Off, 0.0f);
                SetState(State::Init_2);
                return;
            }
            break;
        case State::Init_2:
            // With frames of 0.2 s the clock reads 0.2 and then 0.4, so the third step in this
            // state moves on.
            if (_stateTime > 0.3f) {
                SetState(State::StoppedTrack);
                return;
            }
            break;
        case State::StoppedTrack:
            // While music is off the machine rests here, so switching it on later starts whichever
            // tracks the stage has then.
            if (enableMusic) {
                PlayTrack(*_music, _chapterTrack);
                PlayTrack(*_ambient, _ambientTrack);
                Output().TransitionTo(Music_On, FadeInDuration);
                SetState(State::StartingTrack);
                return;
            }
            break;
        case State::StartingTrack:
            // Neither the setting nor the boss is looked at during the fade-in; a change made
            // meanwhile takes effect once `StartedTrack` is reached.
            if (_stateTime >= FadeInDuration) {
                SetState(State::StartedTrack);
                return;
            }
            break;
        case State::StartedTrack:
            // Checked before the setting, so if both apply the music stops without a fade and the
            // machine goes to `Pause`.
            if (defeatedBoss) {
                _music->Stop();
                _ambient->Stop();
                SetState(State::Pause);
                return;
            }
            if (!enableMusic) {
                Output().TransitionTo(Music_Off, FadeOutDuration);
                SetState(State::StoppingTrack);
                return;
            }
            break;
        case State::StoppingTrack:
            // The sources keep playing until the fade is over; stopping them earlier would cut it
            // short. Music switched on again meanwhile starts afresh from `StoppedTrack`.
            if (_stateTime >= FadeOutDuration) {
                _music->Stop();
                _ambient->Stop();
                SetState(State::StoppedTrack);
                return;
            }
            break;
        case State::Pause:
            // The same clips start again, without a new choice of track and without a fade, as the
            // output was left at `Music_On`. If music was switched off during the pause, the next
            // step sees that in `StartedTrack` and fades it out.
            if (!defeatedBoss) {
                _music->Play();
                _ambient->Play();
                SetState(State::StartedTrack);
                return;
            }
            break;
    }
    // Each change of state returns before this point, so a new state starts at 0 and the frame
    // that led to it is not counted. A negative or non-finite frame time is left out.
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0f) {
        _stateTime += unscaledDeltaSeconds;
    }
}

void MusicPlayer::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

}  // namespace VorlApp
