/*
 * Checks the life of a Pickup: its drop sound plays once over repeated updates, and a collect
 * counts as done either at once or, with a collect animation, when the animation event reports it.
 */
#include "battle/Pickup.h"

#include <gtest/gtest.h>

#include <memory>

#include "balancing/AudioEvent.h"
#include "engine/Animator.h"
#include "engine/FrameClock.h"

namespace VorlApp {
namespace {

TEST(PickupTest, DropSoundOnceThenCollectWithItsAnimation) {
    AudioEvent drop;
    AudioEvent collect;
    auto controller = std::make_shared<engine::AnimatorController>("Coin");
    controller->AddTrigger(Pickup::kCollectTrigger);
    controller->AddState("Idle", 1.0f, true);
    engine::Animator animator(controller);

    Pickup coin;
    coin.Sfx_Drop = &drop;
    coin.Sfx_Collect = &collect;
    coin.Animator = &animator;
    coin.HasCollectAnimation = true;
    engine::FrameClock clock;
    coin.Update(clock);
    coin.Update(clock);
    EXPECT_EQ(coin.NumSoundsPlayed(), 1);
    EXPECT_EQ(coin.LastSound(), &drop);
    EXPECT_TRUE(coin.IsDone());

    coin.Collect();
    EXPECT_FALSE(coin.IsDone());
    EXPECT_TRUE(animator.IsTriggerSet(Pickup::kCollectTrigger));
    EXPECT_EQ(coin.LastSound(), &collect);
    // Nothing steps the animator here, so the event that ends the collect is called by hand.
    coin.AnimationEvent_CollectDone();
    EXPECT_TRUE(coin.IsDone());
}

TEST(PickupTest, WithoutAnimationACollectIsDoneAtOnce) {
    Pickup coin;
    coin.Collect();
    EXPECT_TRUE(coin.IsDone());
    // No sounds are assigned, so the count stays at zero.
    EXPECT_EQ(coin.NumSoundsPlayed(), 0);
}

}  // namespace
}  // namespace VorlApp
