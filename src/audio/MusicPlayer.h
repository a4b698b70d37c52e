#pragma once

#include <functional>
#include <memory>

#include "engine/AudioOutput.h"
#include "engine/Component.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace VorlApp {

class GameData;
struct MusicTrackAttributes;

// The chapter's music and ambience: started once the battle scene is open, faded in and out
// with the mixer snapshots, stopped while a boss-defeat sequence plays and resumed after it,
// and following the music setting.
class MusicPlayer : public engine::Component {
public:
    enum class State : int {
        Init = 0,
        Init_2 = 1,
        StartingTrack = 2,
        StartedTrack = 3,
        StoppingTrack = 4,
        StoppedTrack = 5,
        Pause = 6,
    };

    struct Services {
        // None: the shared records.
        GameData* gameData = nullptr;
        // None: the audio manager's output.
        engine::AudioOutput* output = nullptr;
        // Whether the battle scene is open; none: asks the Application.
        std::function<bool()> battleSceneLoaded;
    };

    MusicPlayer();
    explicit MusicPlayer(Services services);
    ~MusicPlayer() override;

    float FadeOutDuration = 0.5f;
    float FadeInDuration = 1.5f;
    engine::MixerSnapshot Music_On{"Music_On", {1.0f, 1.0f, 1.0f}};
    engine::MixerSnapshot Music_Off{"Music_Off", {1.0f, 0.0f, 0.0f}};

    engine::AudioSource* MusicAudioSource() const { return _music.get(); }
    engine::AudioSource* AmbientAudioSource() const { return _ambient.get(); }

    // One frame of the state table.
    void Step(float unscaledDeltaSeconds);
    void Update(const engine::FrameClock& clock) override;

    State GetState() const { return _state; }
    float StateTime() const { return _stateTime; }

protected:
    void OnEnable() override;

private:
    void SetState(State state);
    bool BattleSceneLoaded() const;
    engine::AudioOutput& Output() const;
    void PlayTrack(engine::AudioSource& source, const MusicTrackAttributes* track);

    Services _services;
    std::unique_ptr<engine::AudioSource> _music;
    std::unique_ptr<engine::AudioSource> _ambient;
    State _state = State::Init;
    float _stateTime = 0.0f;
    float _initialVolume = 1.0f;
    const MusicTrackAttributes* _chapterTrack = nullptr;
    const MusicTrackAttributes* _ambientTrack = nullptr;
};

}  // namespace VorlApp
