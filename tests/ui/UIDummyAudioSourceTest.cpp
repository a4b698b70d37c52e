#include "ui/UIDummyAudioSource.h"

#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/FrameRunner.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

TEST(UIDummyAudioSource, AddsOneSourceToItsObjectWhenFirstEnabledAndHandsItOut) {
    engine::FrameRunner runner;
    engine::SceneObject* object = runner.Scenes().CreateObject("Button");
    auto* dummy = object->AddComponent<UIDummyAudioSource>();
    engine::AudioSource* source = dummy->GetDummyAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Owner(), object);
    EXPECT_EQ(object->GetComponent<engine::AudioSource>(), source);
    // Enabled again, or after its object came back: still the one source.
    dummy->SetEnabled(false);
    dummy->SetEnabled(true);
    object->SetActive(false);
    object->SetActive(true);
    runner.Step();
    EXPECT_EQ(dummy->GetDummyAudioSource(), source);
    EXPECT_EQ(object->GetComponents<engine::AudioSource>().size(), 1u);
    // A source destroyed by someone else is not handed out; the next enable makes a new one.
    source->Destroy();
    EXPECT_EQ(dummy->GetDummyAudioSource(), nullptr);
    runner.Step();
    dummy->SetEnabled(false);
    dummy->SetEnabled(true);
    ASSERT_NE(dummy->GetDummyAudioSource(), nullptr);
    EXPECT_EQ(object->GetComponents<engine::AudioSource>().size(), 1u);

    // Disabled from the start, or on no object: no source.
    engine::SceneObject* idle = runner.Scenes().CreateObject("Idle");
    idle->SetActive(false);
    auto* waiting = idle->AddComponent<UIDummyAudioSource>();
    EXPECT_EQ(waiting->GetDummyAudioSource(), nullptr);
    idle->SetActive(true);
    EXPECT_NE(waiting->GetDummyAudioSource(), nullptr);
    UIDummyAudioSource loose;
    loose.SetEnabled(false);
    loose.SetEnabled(true);
    EXPECT_EQ(loose.GetDummyAudioSource(), nullptr);
}

}  // namespace
}  // namespace VorlApp
