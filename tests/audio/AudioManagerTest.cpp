/*
 * Tests the sound effect side of the audio: requests handed to AudioManager, the pool of sources
 * that plays them, the choice of volume and pitch, the check of the sound data and the animation
 * behaviour that triggers sounds. World joins a manager to a recording output and moves both by
 * frames, since PlayAudio only queues a request and Step starts its voice. Nothing is really
 * played; the tests read the recorded voices and the manager's counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioSink.h"
#include "audio/AudioAnimationBehavior.h"
#include "audio/AudioManager.h"
#include "balancing/AudioEvent.h"
#include "balancing/Balancing.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RecordingAudioOutput.h"

namespace {

using VorlApp::AudioEvent;
using VorlApp::AudioManager;
using VorlApp::AudioRequest;
using Mode = VorlApp::AudioSink::PlayMode;

constexpr float kFrame = 1.0f / 60.0f;

// The events below pick their clips from these names. 100 samples at 1000 per second last 0.1 s,
// which sets how many frames a request needs to end.
std::shared_ptr<engine::AudioClipBank> Bank() {
    auto bank = std::make_shared<engine::AudioClipBank>();
    for (const char* name : {"pop", "hit_1", "hit_2", "loop"}) {
        engine::AudioClip clip;
        clip.sampleRate = 1000;
        clip.samples.assign(100, 8192);  // a quarter of full scale, for a tenth of a second
        (*bank)[name] = clip;
    }
    return bank;
}

// Volume and pitch are ranges, so tests on these events check bounds instead of exact values. The
// pitch starts at 1.0, so a clip is never stretched beyond its natural 0.1 s.
AudioEvent Event(std::string name, std::vector<std::string> clips) {
    AudioEvent e;
    e.name = std::move(name);
    e.Clips = std::move(clips);
    e.Volume = {0.5f, 1.0f};
    e.Pitch = {1.0f, 1.1f};
    return e;
}

// The manager on a recording output whose clock moves with the frames.
struct World {
    // Comes before the manager so that it outlives it: members are destroyed in reverse order and
    // the manager holds a pointer to this output.
    engine::RecordingAudioOutput output;
    bool soundEnabled = true;
    AudioManager manager;

    World() {
        output.SetClips(Bank());
        AudioManager::Services services;
        services.output = &output;
        // The manager asks through this callback, so a test can flip soundEnabled in the middle of
        // a run. It captures this, so a World has to stay where it was built.
        services.soundEnabled = [this] { return soundEnabled; };
        // The edges used for panning. Position x = 10 is expected at pan 0.8 and x = 0 at -0.8, so
        // a sound at either edge still reaches both ears.
        services.leftX = 0.0f;
        services.rightX = 10.0f;
        manager.Initialize(std::move(services));
    }
    // The manager steps before the clock advances, so a voice started in this frame has played for
    // one frame when the manager looks at it next.
    void Frame() {
        manager.Step(kFrame);
        output.Advance(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
};

TEST(AudioManager, EachModeStartsItsVoiceInTheNextFrame) {
    const AudioEvent pop = Event("pop", {"pop"});
    struct Case {
        Mode mode;
        float delay;
        std::optional<engine::Vector3> position;
        bool loop;
        float voiceDelay;
        float pan;
    };
    // The delay column is what the caller asks for and voiceDelay what reaches the output: 0.5 s
    // passes unchanged, while -3 s becomes 0. Cases without a position expect a centred pan of 0.
    const Case cases[] = {
        {Mode::Play, 0.2f, std::nullopt, false, 0.2f, 0.0f},
        {Mode::PlayAtPoint, 0.0f, engine::Vector3{10.0f, 0.0f, 0.0f}, false, 0.0f, 0.8f},
        {Mode::PlayDelayed, -3.0f, std::nullopt, false, 0.0f, 0.0f},
        {Mode::PlayDelayed, 0.5f, std::nullopt, false, 0.5f, 0.0f},
        {Mode::PlayOneShot, 0.0f, engine::Vector3{0.0f, 0.0f, 0.0f}, false, 0.0f, -0.8f},
        {Mode::Loop, 0.0f, std::nullopt, true, 0.0f, 0.0f},
        {Mode::LoopForever, 0.0f, std::nullopt, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new World for each case leaves its voice as the first and only entry in the recording.
        World w;
        w.manager.PlayAudio(&pop, c.mode, c.delay, c.position);
        EXPECT_TRUE(w.output.voices.empty()) << "played before the manager's frame";
        w.Frame();
        ASSERT_EQ(w.output.voices.size(), 1u);
        const auto& v = w.output.voices[0];
        EXPECT_EQ(v.clip, "pop");
        EXPECT_EQ(v.loop, c.loop);
        EXPECT_FLOAT_EQ(v.delaySeconds, c.voiceDelay);
        EXPECT_NEAR(v.pan, c.pan, 1e-5);
        EXPECT_GE(v.volume, 0.5f);
        EXPECT_LE(v.volume, 1.0f);
        if (c.mode == Mode::PlayAtPoint) {
            EXPECT_FLOAT_EQ(v.pitch, 1.0f);  // played where it happens, at its natural pitch
        } else {
            EXPECT_GE(v.pitch, 1.0f);
            EXPECT_LE(v.pitch, 1.1f);
        }
    }
}

TEST(AudioManager, ARequestEndsOnceItsDelayHasPassedAndItsSourceIsSilentButALoopLasts) {
    World w;
    const AudioEvent pop = Event("pop", {"pop"});
    const AudioEvent loop = Event("loop", {"loop"});
    w.manager.PlayAudio(&pop, Mode::PlayDelayed, 0.3f);
    w.manager.PlayAudio(&loop, Mode::Loop, 0.0f);
    // Two frames are about 0.03 s, well inside the 0.3 s delay, so both requests still count as
    // active.
    w.Frames(2);
    EXPECT_EQ(w.manager.ActiveRequests(), 2);
    // 0.3 s of delay and 0.1 s (at most 0.1 / 1.0) of clip.
    w.Frames(30);
    // After 32 frames, about 0.53 s, the delayed pop is past its 0.4 s and gone. The assertion
    // also guards the access to the first request below.
    ASSERT_EQ(w.manager.ActiveRequests(), 1);
    AudioRequest* looping = w.manager.Requests()[0];
    EXPECT_EQ(looping->Audio, &loop);
    // Ten more seconds, a hundred times the clip's length, show that a loop does not end by
    // itself. It has to be deactivated through its request.
    w.Frames(600);
    EXPECT_EQ(w.manager.ActiveRequests(), 1);
    w.manager.DeactivateAudioRequest(looping);
    w.Frame();
    EXPECT_EQ(w.manager.ActiveRequests(), 0);
    EXPECT_EQ(w.output.PlayingCount(), 0);
}

TEST(AudioManager, ThePoolGrowsPastTenAndStopsAtItsCapStealingTheOldestOfTheSameSound) {
    World w;
    const AudioEvent hit = Event("hit", {"hit_1", "hit_2"});
    const AudioEvent pop = Event("pop", {"pop"});
    EXPECT_EQ(w.manager.PoolSize(), AudioManager::kInitialSources);
    // No frame runs between these calls, so no request can end and free its source. The eleventh
    // finds the initial ones taken and makes the pool grow by one.
    for (int i = 0; i < 11; ++i) {
        w.manager.PlayAudio(&hit, Mode::PlayOneShot, 0.0f);
    }
    EXPECT_EQ(w.manager.PoolSize(), 11);
    // Together the two loops make kMaxSources + 8 requests. The last 8 find the pool full and each
    // takes over the oldest one-shot of the same event, so the active count stays at the cap.
    for (int i = 11; i < AudioManager::kMaxSources + 8; ++i) {
        w.manager.PlayAudio(&hit, Mode::PlayOneShot, 0.0f);
    }
    EXPECT_EQ(w.manager.PoolSize(), AudioManager::kMaxSources);
    EXPECT_EQ(w.manager.ActiveRequests(), AudioManager::kMaxSources);
    EXPECT_EQ(w.manager.StolenRequests(), 8);
    // Another sound finds no one-shot of its own to cut off: it is left out, said once a run.
    engine::LogCapture capture;
    for (int i = 0; i < 5; ++i) {
        w.manager.PlayAudio(&pop, Mode::PlayOneShot, 0.0f);
    }
    EXPECT_EQ(w.manager.DroppedRequests(), 5);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
    // 20 frames are about 0.33 s, longer than the 0.1 s clips, so the requests have ended. The
    // pool keeps its grown size.
    w.Frames(20);
    EXPECT_EQ(w.manager.ActiveRequests(), 0);
    EXPECT_EQ(w.manager.PoolSize(), AudioManager::kMaxSources);
}

TEST(AudioManager, SwitchingSoundOffStopsWhatPlaysAtOnceAndLaterRequestsStaySilent) {
    World w;
    const AudioEvent loop = Event("loop", {"loop"});
    const AudioEvent pop = Event("pop", {"pop"});
    w.manager.PlayAudio(&loop, Mode::LoopForever, 0.0f);
    w.Frame();
    ASSERT_EQ(w.output.PlayingCount(), 1);
    // Changing the flag alone stops nothing; the manager notices it in its next step, hence the
    // frame before the check.
    w.soundEnabled = false;
    w.Frame();
    EXPECT_EQ(w.output.PlayingCount(), 0);
    w.manager.PlayAudio(&pop, Mode::PlayOneShot, 0.0f);
    w.Frames(3);
    // The one recorded voice is still the loop's: the pop requested while sound was off did not
    // reach the output.
    EXPECT_EQ(w.output.voices.size(), 1u);
    // The requests still pass through and end.
    EXPECT_EQ(w.manager.ActiveRequests(), 0);
    w.soundEnabled = true;
    w.manager.PlayAudio(&pop, Mode::PlayOneShot, 0.0f);
    w.Frame();
    // Two voices are the loop and the new pop. Even a LoopForever sound is not started again when
    // sound comes back.
    EXPECT_EQ(w.output.voices.size(), 2u);
}

// Equal minimum and maximum make the drawn value fixed, so the expectations do not depend on the
// seed. A volume of 3 is cut to 1 and a negative or NaN one becomes 0; a pitch of 50 is cut to 4,
// while zero, negative and NaN fall back to 1.
TEST(AudioRequest, UnplayableVolumesAndPitchesAreMadeSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::string> clips;
        VorlApp::RangedFloat volume;
        VorlApp::RangedFloat pitch;
        int clip;
        float expectedVolume;
        float expectedPitch;
    };
    const Case cases[] = {
        {"no clips", {}, {1, 1}, {1, 1}, -1, 0.0f, 1.0f},
        {"silent", {"pop"}, {0, 0}, {1, 1}, 0, 0.0f, 1.0f},
        {"negative volume", {"pop"}, {-2, -1}, {1, 1}, 0, 0.0f, 1.0f},
        {"too loud", {"pop"}, {3, 3}, {1, 1}, 0, 1.0f, 1.0f},
        {"NaN volume", {"pop"}, {nan, nan}, {1, 1}, 0, 0.0f, 1.0f},
        {"zero pitch", {"pop"}, {1, 1}, {0, 0}, 0, 1.0f, 1.0f},
        {"negative pitch", {"pop"}, {1, 1}, {-1, -1}, 0, 1.0f, 1.0f},
        {"NaN pitch", {"pop"}, {1, 1}, {nan, nan}, 0, 1.0f, 1.0f},
        {"fast", {"pop"}, {1, 1}, {50, 50}, 0, 1.0f, 4.0f},
    };
    engine::Random random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioEvent e;
        e.Clips = c.clips;
        e.Volume = c.volume;
        e.Pitch = c.pitch;
        const AudioRequest::Choice choice = AudioRequest::Choose(e, &random, 1.0f);
        EXPECT_EQ(choice.clip, c.clip);
        // With no clip chosen, shown by -1, there is nothing to play, so volume and pitch are not
        // compared.
        if (c.clip >= 0) {
            EXPECT_FLOAT_EQ(choice.volume, c.expectedVolume);
            EXPECT_FLOAT_EQ(choice.pitch, c.expectedPitch);
        }
    }
}

// Four of the five sounds are faulty. NoPitch counts because its range starts at 0, even though it
// reaches 1, and Unmade counts although one of its two clips exists.
TEST(AudioManager, CheckSoundsWarnsOnceForEachSoundThatCannotBeHeard) {
    VorlApp::Balancing balancing;
    auto add = [&](const char* name, std::vector<std::string> clips, VorlApp::RangedFloat volume,
                   VorlApp::RangedFloat pitch) {
        auto e = std::make_unique<AudioEvent>(Event(name, std::move(clips)));
        e->Volume = volume;
        e->Pitch = pitch;
        balancing.assets.audioEvents.Add(name, std::move(e));
    };
    add("Fine", {"pop"}, {1, 1}, {1, 1});
    add("NoClips", {}, {1, 1}, {1, 1});
    add("Mute", {"pop"}, {0, 0}, {1, 1});
    add("NoPitch", {"pop"}, {1, 1}, {0, 1});
    add("Unmade", {"pop", "nowhere"}, {1, 1}, {1, 1});
    auto bank = Bank();
    engine::LogCapture capture;
    // The return value and the number of warnings have to agree, which means one warning for each
    // faulty sound.
    EXPECT_EQ(AudioManager::CheckSounds(balancing, bank.get()), 4);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 4u);
    EXPECT_TRUE(capture.Contains(
        engine::LogLevel::Warning,
        "AudioManager > sound 'Unmade' names the clip \"nowhere\", which is not made; "
        "it is skipped"));
}

TEST(AudioAnimationBehavior, TheDelayIsTheStateLengthAtMostAndALoopEndsWithItsState) {
    World w;
    const AudioEvent pop = Event("pop", {"pop"});
    VorlApp::AudioAnimationBehavior behaviour(&w.manager);
    behaviour.Audio = &pop;
    behaviour.Mode = Mode::PlayDelayed;
    behaviour.Delay = 5.0f;
    engine::Animator animator;
    engine::AnimatorStateInfo state;
    state.index = 0;
    state.length = 2.0f;
    behaviour.OnStateEnter(animator, state);
    // The asked delay of 5 s is longer than the state's 2 s, so the smaller one is used and the
    // sound still belongs to its state.
    EXPECT_FLOAT_EQ(behaviour.UsedDelay(), 2.0f);
    // No frame has run since the state was entered: the behaviour's voice is expected at once,
    // unlike a plain PlayAudio request.
    ASSERT_EQ(w.output.voices.size(), 1u);
    EXPECT_FLOAT_EQ(w.output.voices[0].delaySeconds, 2.0f);

    VorlApp::AudioAnimationBehavior looping(&w.manager);
    looping.Audio = &pop;
    looping.Mode = Mode::Loop;
    looping.OnStateEnter(animator, state);
    ASSERT_EQ(w.output.voices.size(), 2u);
    EXPECT_TRUE(w.output.IsPlaying(w.output.voices[1].id));
    // Leaving the state has to silence the loop right away; again no frame runs before the check.
    looping.OnStateExit(animator, state);
    EXPECT_FALSE(w.output.IsPlaying(w.output.voices[1].id));
}

}  // namespace
