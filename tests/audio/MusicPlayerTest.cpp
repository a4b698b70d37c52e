/*
 * Drives MusicPlayer through its states frame by frame and checks which tracks play, on which bus,
 * and which mixer fades are asked for. World supplies two environments with their own music and
 * ambience, and the tests steer the player by changing game data and the scene flag. The states
 * run from Init over Init_2 to StoppedTrack, then through StartingTrack to StartedTrack, with
 * StoppingTrack and Pause as the ways out. Frame counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/MusicPlayer.h"
#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "core/GameData.h"
#include "engine/RecordingAudioOutput.h"

namespace {

using VorlApp::GameData;
using VorlApp::MusicPlayer;
using State = MusicPlayer::State;

// An exact binary fraction, so that the frame counts below are the rule's own.
constexpr float kFrame = 0.125f;

// Two environments, each with its music and ambience, and the player on the recording output.
struct World {
    // The balancing, the game data and the player refer to one another by pointer into this
    // object. The player is declared last, so it is destroyed before what it points to, and a
    // World must not be copied or moved.
    VorlApp::Balancing balancing;
    VorlApp::StageBalancing stages;
    VorlApp::MusicTrackAttributes labMusic{"Music_Lab", "music_lab", 0.7f};
    VorlApp::MusicTrackAttributes labAmbience{"Ambience_Lab", "ambience_lab", 0.5f};
    VorlApp::MusicTrackAttributes cityMusic{"Music_City", "music_city", 0.6f};
    VorlApp::MusicTrackAttributes cityAmbience{"Ambience_City", "ambience_city", 0.4f};
    GameData data;
    engine::RecordingAudioOutput output;
    // Read by the player through a callback; while it is false the player waits in Init.
    bool sceneLoaded = false;
    std::unique_ptr<MusicPlayer> player;

    World() {
        stages.StageEnvironmentAttributes = {
            {VorlApp::Environment::Lab, &labMusic, &labAmbience},
            {VorlApp::Environment::City, &cityMusic, &cityAmbience}};
        balancing.Stages = &stages;
        data.Balancing = &balancing;
        data.state.appIsReady = true;
        auto bank = std::make_shared<engine::AudioClipBank>();
        // The names have to match the clip names in the track attributes above, otherwise the
        // player would ask for clips the output does not hold.
        for (const char* name : {"music_lab", "ambience_lab", "music_city", "ambience_city"}) {
            engine::AudioClip clip;
            clip.samples.assign(22050, 3277);  // a tenth of full scale
            (*bank)[name] = clip;
        }
        output.SetClips(bank);
        MusicPlayer::Services services;
        services.gameData = &data;
        services.output = &output;
        services.battleSceneLoaded = [this] { return sceneLoaded; };
        player = std::make_unique<MusicPlayer>(std::move(services));
        // With frames of 0.125 s the fade in lasts 8 frames and the fade out 4.
        player->FadeInDuration = 1.0f;
        player->FadeOutDuration = 0.5f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            player->Step(kFrame);
            output.Advance(kFrame);
        }
    }
    // Frames until the state is `state`, at most `limit`; how many it took.
    int Until(State state, int limit = 100) {
        // Steps before it looks, so a state reached in the very next frame gives 1. The -1 for a
        // state not reached within the limit fails both the exact counts and the checks for more
        // than 0.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (player->GetState() == state) {
                return i;
            }
        }
        return -1;
    }
    std::string LastTransition() const {
        return output.transitions.empty() ? "" : output.transitions.back().snapshot;
    }
};

TEST(MusicPlayer, StartsTheChapterTracksOnceTheBattleIsOpenAndFadesThemIn) {
    World w;
    w.Frames(5);
    EXPECT_EQ(w.player->GetState(), State::Init);
    w.sceneLoaded = true;
    ASSERT_EQ(w.Until(State::Init_2), 1);
    // The first track fades in from silence too.
    EXPECT_EQ(w.LastTransition(), "Music_Off");
    // Zero seconds cuts to silence at once, so the later fade to Music_On starts from nothing.
    EXPECT_EQ(w.output.transitions.back().seconds, 0.0f);
    // More than 0.3 s later the track starts.
    EXPECT_EQ(w.Until(State::StoppedTrack), 4);
    ASSERT_EQ(w.Until(State::StartingTrack), 1);
    // Music is recorded first and ambience second. Later tests rely on this order when they read
    // the last two voices.
    ASSERT_EQ(w.output.voices.size(), 2u);
    EXPECT_EQ(w.output.voices[0].clip, "music_lab");
    EXPECT_EQ(w.output.voices[0].bus, engine::AudioBus::Music);
    EXPECT_FLOAT_EQ(w.output.voices[0].volume, 0.7f);
    EXPECT_TRUE(w.output.voices[0].loop);
    EXPECT_EQ(w.output.voices[1].clip, "ambience_lab");
    EXPECT_EQ(w.output.voices[1].bus, engine::AudioBus::Ambient);
    EXPECT_FLOAT_EQ(w.output.voices[1].volume, 0.5f);
    EXPECT_EQ(w.LastTransition(), "Music_On");
    EXPECT_FLOAT_EQ(w.output.transitions.back().seconds, 1.0f);
    // The fade of 1 s takes 8 frames and the state changes in the frame after them.
    EXPECT_EQ(w.Until(State::StartedTrack), 9);
}

TEST(MusicPlayer, TheMusicSettingFadesOutStopsAndLaterStartsTheCurrentChapter) {
    World w;
    w.sceneLoaded = true;
    ASSERT_GT(w.Until(State::StartedTrack), 0);
    w.data.player.enableMusic = false;
    ASSERT_EQ(w.Until(State::StoppingTrack), 1);
    EXPECT_EQ(w.LastTransition(), "Music_Off");
    EXPECT_FLOAT_EQ(w.output.transitions.back().seconds, 0.5f);
    EXPECT_EQ(w.output.PlayingCount(), 2) << "cut before the fade ended";
    // Likewise 0.5 s is 4 frames, with the stop in the fifth. Both tracks have to keep sounding
    // until then.
    EXPECT_EQ(w.Until(State::StoppedTrack), 5);
    EXPECT_EQ(w.output.PlayingCount(), 0);
    // Off, it stays stopped; meanwhile the player reached the next environment.
    w.data.player.battle.stage.stageIndex = 1;
    w.Frames(20);
    EXPECT_EQ(w.player->GetState(), State::StoppedTrack);
    w.data.player.enableMusic = true;
    // The track is chosen when it starts, not when the music was switched off, so the second
    // environment's clips are expected now.
    ASSERT_EQ(w.Until(State::StartingTrack), 1);
    EXPECT_EQ(w.output.voices.back().clip, "ambience_city");
    EXPECT_EQ(w.output.voices[w.output.voices.size() - 2].clip, "music_city");
    EXPECT_EQ(w.LastTransition(), "Music_On");
}

TEST(MusicPlayer, WithMusicOffAtTheStartItWaitsInStoppedTrack) {
    World w;
    w.data.player.enableMusic = false;
    w.sceneLoaded = true;
    ASSERT_GT(w.Until(State::StoppedTrack), 0);
    w.Frames(50);
    EXPECT_EQ(w.player->GetState(), State::StoppedTrack);
    // The player goes through its start without touching a source; an enabled setting is what
    // makes it create the first voices.
    EXPECT_TRUE(w.output.voices.empty());
    w.data.player.enableMusic = true;
    EXPECT_EQ(w.Until(State::StartingTrack), 1);
    EXPECT_EQ(w.output.PlayingCount(), 2);
}

TEST(MusicPlayer, ABossDefeatPausesTheTracksAndResumesTheSameClips) {
    World w;
    w.sceneLoaded = true;
    ASSERT_GT(w.Until(State::StartedTrack), 0);
    w.data.state.battle.defeatedBoss = true;
    ASSERT_EQ(w.Until(State::Pause), 1);
    // A pause silences both tracks in the same frame, without the fade that the music setting
    // uses.
    EXPECT_EQ(w.output.PlayingCount(), 0);
    // A new stage begun meanwhile does not change the clips that resume.
    w.data.player.battle.stage.stageIndex = 1;
    w.Frames(30);
    EXPECT_EQ(w.player->GetState(), State::Pause);
    w.data.state.battle.defeatedBoss = false;
    // Resuming goes straight back to StartedTrack and skips StartingTrack. The clips stay those of
    // the lab although the stage index now points to the city.
    ASSERT_EQ(w.Until(State::StartedTrack), 1);
    EXPECT_EQ(w.output.PlayingCount(), 2);
    EXPECT_EQ(w.output.voices[w.output.voices.size() - 2].clip, "music_lab");
    EXPECT_EQ(w.output.voices.back().clip, "ambience_lab");
}

}  // namespace
