/*
 * Runs the game headless from a populated save and checks what its audio hook makes audible. SetUp
 * places the save, wires the recording output into the game and starts it; the test then advances
 * frames and audio clock together. The settings events are raised as the settings screen would
 * raise them, and their effect is read from the recorded voices and mixer transitions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "audio/AudioLibrary.h"
#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/AudioSource.h"
#include "engine/DataFolder.h"
#include "engine/RecordingAudioOutput.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "ui/UIController.h"

namespace {

using VorlApp::AudioManager;
using VorlApp::HeadlessGame;
using VorlApp::MusicPlayer;

// Voices stay in the recording after they stop, so without playingOnly the result is a running
// total of sounds started so far. With playingOnly it is the number sounding now.
int SoundVoices(const engine::RecordingAudioOutput& output, bool playingOnly) {
    int count = 0;
    for (const auto& v : output.voices) {
        if (v.bus == engine::AudioBus::Sound && (!playingOnly || output.IsPlaying(v.id))) {
            ++count;
        }
    }
    return count;
}

// The whole game on the shipped data with the audio hook of the desktop game, played on a
// recording output whose clock follows the frames.
struct AudioInGame : ::testing::Test {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-audio-game");
    // Declared before the game, so it is destroyed after it; the audio hook hands the game a
    // reference to this output.
    engine::RecordingAudioOutput output;
    std::unique_ptr<HeadlessGame> game;

    void SetUp() override {
        // A grid with Jellies on its spawn slots: the fight starts at once.
        std::filesystem::copy_file(
            std::filesystem::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
            folder / "brume_save.json");
        VorlApp::HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.seed = 3;
        // The hook reads the balancing through GameData, so it can run only once the game has set
        // that pointer during its start.
        options.hooks.initializeAudio = [this] {
            VorlApp::AudioLibrary::StartAudio(*VorlApp::GameData::Instance().Balancing, output);
        };
        game = std::make_unique<HeadlessGame>(std::move(options));
        // A fatal failure here ends SetUp, and the test body is then skipped instead of running on
        // a game that did not start.
        ASSERT_TRUE(game->IsStarted());
        game->AcceptPrivacyPolicy();
    }
    // The game goes first, while the audio manager and game data it uses still exist. Resetting
    // those two keeps state from reaching the next test in the process. The error code stops a
    // failed folder removal from throwing out of the destructor.
    ~AudioInGame() override {
        game.reset();
        AudioManager::ResetForTests();
        VorlApp::GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Steps the game before the audio clock in each frame of 1/60 s, so a voice started in a step
    // has time to sound before the next one. Half a second is about thirty frames.
    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            game->Step();
            output.Advance(1.0 / 60.0);
        }
    }
    VorlApp::UIController& Settings() {
        auto* ui = game->Runner().Scenes().FindObjectOfType<VorlApp::UIController>();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    MusicPlayer& Music() {
        auto* music = game->Runner().Scenes().FindObjectOfType<MusicPlayer>();
        EXPECT_NE(music, nullptr);
        return *music;
    }
};

TEST_F(AudioInGame, TheBattlePlaysSoundsAndMusicAndTheSettingsSwitchBothOff) {
    Seconds(8.0);
    // The battle's start, Jellies entering, shots and hits, and the chapter's music.
    EXPECT_GT(SoundVoices(output, false), 3);
    EXPECT_EQ(Music().GetState(), MusicPlayer::State::StartedTrack);
    ASSERT_NE(Music().MusicAudioSource(), nullptr);
    EXPECT_TRUE(Music().MusicAudioSource()->IsPlaying());
    EXPECT_TRUE(Music().AmbientAudioSource()->IsPlaying());

    Settings().ToggleSound->Raise();
    Settings().ToggleMusic->Raise();
    // The switches take effect over the following frames, so a few are run before the result is
    // read.
    Seconds(0.1);
    EXPECT_FALSE(VorlApp::GameData::Instance().player.enableSound);
    EXPECT_EQ(SoundVoices(output, true), 0) << "a sound plays on after the switch";
    EXPECT_EQ(output.transitions.back().snapshot, "Music_Off");
    // The total up to now; if it is unchanged three seconds later, no sound voice was started
    // while the switch was off. The same wait lets the music finish fading and stop.
    const int heard = SoundVoices(output, false);
    Seconds(3.0);
    EXPECT_EQ(SoundVoices(output, false), heard) << "a sound started while switched off";
    EXPECT_FALSE(Music().MusicAudioSource()->IsPlaying());
    EXPECT_EQ(Music().GetState(), MusicPlayer::State::StoppedTrack);

    Settings().ToggleSound->Raise();
    Settings().ToggleMusic->Raise();
    Seconds(3.0);
    // The total has to rise above the old one, which proves that new sounds start after the switch
    // is turned back on.
    EXPECT_GT(SoundVoices(output, false), heard);
    EXPECT_TRUE(Music().MusicAudioSource()->IsPlaying());
    EXPECT_EQ(output.transitions.back().snapshot, "Music_On");
}

}  // namespace
