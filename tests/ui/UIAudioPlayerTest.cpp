/*
 * Checks which sink a UIAudioPlayer sends its requests to and what each request holds. A
 * RecordingAudioSink keeps what reaches it, so the tests compare lists and counts instead of
 * listening. The shared sink is global state: the second test sets it back to null before its
 * local sinks go out of scope.
 */
#include "ui/UIAudioPlayer.h"

#include <gtest/gtest.h>

#include "app/AudioSink.h"
#include "balancing/AudioEvent.h"

namespace VorlApp {
namespace {

using Mode = AudioSink::PlayMode;
using Request = RecordingAudioSink::Request;

TEST(UIAudioPlayer, ForwardsEachRequestToItsSinkAndDropsMissingSounds) {
    AudioEvent click{"Click", {"click"}};
    RecordingAudioSink sink;
    UIAudioPlayer player(&sink);
    player.PlayAudio(&click);
    player.PlayAudio(&click, Mode::PlayAtPoint, 0.5f, engine::Vector3{1.0f, 2.0f, 3.0f});
    player.PlayAudio(&click, Mode::LoopForever, -1.0f, std::nullopt);
    player.PlayAudio(nullptr);
    player.PlayAudio(nullptr, Mode::Play, 1.0f, std::nullopt);
    // The short call arrives as PlayOneShot with 0 and no position, and the two null events leave
    // no entry, so five calls make three requests.
    const std::vector<Request> want = {
        {&click, Mode::PlayOneShot, 0.0f, std::nullopt},
        {&click, Mode::PlayAtPoint, 0.5f, engine::Vector3{1.0f, 2.0f, 3.0f}},
        {&click, Mode::LoopForever, -1.0f, std::nullopt},
    };
    EXPECT_EQ(sink.requests, want);
    // The modes keep the ints of the audio requests.
    EXPECT_EQ(static_cast<int>(Mode::Play), 0);
    EXPECT_EQ(static_cast<int>(Mode::PlayAtPoint), 1);
    EXPECT_EQ(static_cast<int>(Mode::PlayDelayed), 2);
    EXPECT_EQ(static_cast<int>(Mode::PlayOneShot), 3);
    EXPECT_EQ(static_cast<int>(Mode::Loop), 4);
    EXPECT_EQ(static_cast<int>(Mode::LoopForever), 5);
}

TEST(UIAudioPlayer, WithoutASinkOfItsOwnUsesTheSharedOneWhichIsSilentByDefault) {
    AudioEvent click{"Click", {"click"}};
    UIAudioPlayer player;
    player.PlayAudio(&click);  // the silent sink: nothing to see, nothing breaks
    RecordingAudioSink shared;
    AudioSink::SetShared(&shared);
    player.PlayAudio(&click);
    EXPECT_EQ(&player.Sink(), &shared);
    // Null brings the silent default back: the next sound misses `shared`, whose count stays at 1.
    AudioSink::SetShared(nullptr);
    player.PlayAudio(&click);
    EXPECT_EQ(shared.requests.size(), 1u);
    EXPECT_NE(&player.Sink(), &shared);
    // A sink of its own wins over the shared one.
    RecordingAudioSink own;
    AudioSink::SetShared(&shared);
    // From here the player no longer looks at the shared sink, although one is set.
    player.SetSink(&own);
    player.PlayAudio(&click);
    AudioSink::SetShared(nullptr);
    EXPECT_EQ(own.requests.size(), 1u);
    EXPECT_EQ(shared.requests.size(), 1u);
}

}  // namespace
}  // namespace VorlApp
