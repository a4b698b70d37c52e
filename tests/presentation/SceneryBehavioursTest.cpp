/*
 * Tests small scenery and effect components by placing them in a real scene and running frames of
 * fixed length. Most tests set the public fields after adding the component, run a number of
 * frames and compare the result with speed times elapsed time. Randomised components take a seeded
 * generator, which keeps each run repeatable. The last test follows animation events through a
 * receiver to sounds, game events and effects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "balancing/AudioEvent.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "presentation/AnimationEventReceiver.h"
#include "presentation/TestLaser.h"
#include "presentation/VFX_ActivateDelayed.h"
#include "presentation/VFX_Env_Airport_Screen_Scroll.h"
#include "presentation/VFX_Env_Airport_baggageScanner.h"
#include "presentation/VFX_Env_Beach_Cloud.h"
#include "presentation/VFX_Env_Palmtree_RotateWobble.h"
#include "presentation/VFX_RotateAdd.h"
#include "presentation/VFX_SetParticleRandomSeed.h"
#include "presentation/VFX_UI_Prestige_StartOffset.h"
#include "presentation/VFX_WorldOrient.h"
#include "presentation/VFX_WorldPosition.h"
#include "presentation/VfxController.h"

namespace VorlApp {
namespace {

// Every frame lasts 0.1 s, so n frames stand for n / 10 seconds at normal time scale.
struct Stage {
    engine::SceneManager scenes;
    engine::FrameClock clock;
    Stage() { clock.SetFixedStep(0.1f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock advances first, so that the components see the time of this frame when the
            // scene runs.
            clock.BeginFrame();
            scenes.Frame(clock);
        }
    }
};

TEST(SceneryBehaviours, ATurningPartTurnsByItsSpeedOnTheFightsTime) {
    Stage s;
    auto* fan = s.scenes.CreateObject("Fan")->AddComponent<VFX_RotateAdd>();
    fan->rotationSpeed = {0.0f, 0.0f, 90.0f};
    // Ten frames of 0.1 s at 90 degrees a second make 90 degrees.
    s.Frames(10);
    EXPECT_NEAR(fan->Owner()->GetTransform().LocalRotationZ(), 90.0f, 1e-3f);
    s.clock.SetTimeScale(0.0f);
    s.Frames(10);
    EXPECT_NEAR(fan->Owner()->GetTransform().LocalRotationZ(), 90.0f, 1e-3f);
    // The default turns about the up axis: nothing in the picture plane.
    auto* still = s.scenes.CreateObject("Dish")->AddComponent<VFX_RotateAdd>();
    // Time has to run again here, or a rotation of zero would prove nothing about the default
    // axis.
    s.clock.SetTimeScale(1.0f);
    s.Frames(5);
    EXPECT_EQ(still->Owner()->GetTransform().LocalRotationZ(), 0.0f);
}

TEST(SceneryBehaviours, DelayedChildrenComeBackAfterTheDelayAndOnlyTheActiveOnes) {
    Stage s;
    engine::SceneObject* root = s.scenes.CreateObject("Sparkles");
    engine::SceneObject* a = s.scenes.CreateObject("A", root);
    engine::SceneObject* off = s.scenes.CreateObject("Off", root);
    // The child is switched off before the component arrives, so the component can tell it from
    // the children it hid itself.
    off->SetActive(false);
    // 0.45 s falls between two frames, so rounding in the summed 0.1 s steps cannot decide when
    // the children return: still hidden after four frames, back after six.
    root->AddComponent<VFX_ActivateDelayed>()->delay = 0.45f;
    s.Frames(1);
    EXPECT_FALSE(a->ActiveSelf());
    s.Frames(3);
    EXPECT_FALSE(a->ActiveSelf());
    s.Frames(2);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf()) << "a child that was off stays off";
}

TEST(SceneryBehaviours, CloudsDriftLeftAtTheirOwnSpeedAndComeRoundAgain) {
    Stage s;
    engine::Random random(7);
    auto* cloud = s.scenes.CreateObject("Cloud")->AddComponent<VFX_Env_Beach_Cloud>();
    cloud->speedMinMax = {20.0f, 40.0f};
    cloud->random = &random;
    // At 20 to 40 units a second a frame moves the cloud 2 to 4 units, so from -95 it passes the
    // left edge within the three frames run here.
    cloud->Owner()->GetTransform().SetLocalPosition({-95.0f, 3.0f, 0.0f});
    s.Frames(1);
    EXPECT_GE(cloud->Speed(), 20.0f);
    EXPECT_LE(cloud->Speed(), 40.0f);
    s.Frames(2);
    const engine::Vector3 p = cloud->Owner()->GetTransform().LocalPosition();
    EXPECT_GT(p.x, 0.0f) << "past the left edge it starts again on the right";
    EXPECT_EQ(p.y, 3.0f);
}

TEST(SceneryBehaviours, PalmTreesSwayAlongTheCurveOutOfStep) {
    // The curve goes from 0 up to 1 and back, so the sway is to one side only and the turn stays
    // between 0 and the amplitude.
    EXPECT_NEAR(VFX_Env_Palmtree_RotateWobble::Curve(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(VFX_Env_Palmtree_RotateWobble::Curve(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(VFX_Env_Palmtree_RotateWobble::Curve(1.0f), 0.0f, 1e-5f);
    Stage s;
    engine::Random random(3);
    auto* first = s.scenes.CreateObject("Palm1")->AddComponent<VFX_Env_Palmtree_RotateWobble>();
    auto* second = s.scenes.CreateObject("Palm2")->AddComponent<VFX_Env_Palmtree_RotateWobble>();
    // Both palms draw from one generator, so they get different draws and start out of step. Two
    // generators with the same seed would give them the same start.
    first->random = second->random = &random;
    s.Frames(3);
    EXPECT_NE(first->Timer(), second->Timer());
    for (int i = 0; i < 50; ++i) {
        // Going one frame at a time checks the limits at every step of 5 seconds, not just at the
        // end.
        s.Frames(1);
        const float turn = first->Owner()->GetTransform().LocalRotationZ();
        ASSERT_GE(turn, 0.0f);
        ASSERT_LE(turn, first->amplitude + 1e-4f);
    }
}

TEST(SceneryBehaviours, UprightAndHeldDecorationsIgnoreTheirParentsMoves) {
    Stage s;
    engine::SceneObject* bot = s.scenes.CreateObject("Bot");
    auto* cross = s.scenes.CreateObject("Cross", bot)->AddComponent<VFX_WorldOrient>();
    auto* scorch = s.scenes.CreateObject("Scorch", bot)->AddComponent<VFX_WorldPosition>();
    scorch->delay = 0.25f;
    s.Frames(1);
    // The parent turns and moves after the first frame, when 0.1 s of the 0.25 s delay has passed.
    // Two more frames bring it to 0.3 s, so the scorch takes its place after this move.
    bot->GetTransform().SetLocalRotationZ(30.0f);
    bot->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    s.Frames(2);
    // World rotation is checked: to stay upright, the cross has to cancel the 30 degrees of its
    // parent.
    EXPECT_NEAR(cross->Owner()->GetTransform().RotationZ(), 0.0f, 1e-4f);
    // The scorch took its place after the delay (where the Bot then stood) and keeps it.
    ASSERT_TRUE(scorch->IsHolding());
    const engine::Vector3 held = scorch->Owner()->GetTransform().Position();
    bot->GetTransform().SetLocalPosition({8.0f, 2.0f, 0.0f});
    s.Frames(3);
    const engine::Vector3 now = scorch->Owner()->GetTransform().Position();
    EXPECT_NEAR(now.x, held.x, 1e-4f);
    EXPECT_NEAR(now.y, held.y, 1e-4f);
}

TEST(SceneryBehaviours, OneSeedGoesToEveryListedEffectWhichPlaysAgain) {
    Stage s;
    engine::Random random(11);
    auto* a = s.scenes.CreateObject("A")->AddComponent<VfxController>(VfxTemplate{"Vfx_A", 0.5f});
    auto* b = s.scenes.CreateObject("B")->AddComponent<VfxController>(VfxTemplate{"Vfx_B", 0.5f});
    a->Play();
    // The first effect is aged beforehand so that its restart shows, while the second has never
    // played and must be started as well.
    a->Step(1.0f);
    VFX_SetParticleRandomSeed seeder;
    seeder.particles = {a, b};
    seeder.random = &random;
    // The seeder is not attached to a scene object, so the test calls Reseed itself.
    seeder.Reseed();
    EXPECT_LT(seeder.Seed(), 1000000u);
    EXPECT_EQ(a->Seed(), seeder.Seed());
    EXPECT_EQ(b->Seed(), seeder.Seed());
    EXPECT_TRUE(a->IsEmitting());
    EXPECT_NEAR(a->Age(), 0.0f, 1e-6f) << "played again from the start";
    EXPECT_TRUE(b->IsEmitting());
}

TEST(SceneryBehaviours, AirportBoardsScrollUpAndOnlyTheNamedPictures) {
    Stage s;
    auto* board = s.scenes.CreateObject("Board")->AddComponent<VFX_Env_Airport_Screen_Scroll>();
    board->maps = {"_MainTex", "_Glow"};
    s.Frames(5);
    // Five frames are 0.5 s, and 0.25 after that time means a default speed of half a picture a
    // second.
    EXPECT_NEAR(board->Offset("_MainTex").y, 0.25f, 1e-4f);
    EXPECT_EQ(board->Offset("_MainTex").x, 0.0f);
    EXPECT_EQ(board->Offset("_Glow"), board->Offset("_MainTex"));
    EXPECT_EQ(board->Offset("_Other").y, 0.0f);
    // Another 2 s add 1.0, and the resulting 1.25 is wrapped back to 0.25.
    s.Frames(20);
    EXPECT_NEAR(board->Offset("_MainTex").y, 0.25f, 1e-3f) << "once round, as at the start";
}

TEST(SceneryBehaviours, TheScannerBlinksRedWhileTheSuitcaseIsInsideAndGreenOtherwise) {
    Stage s;
    engine::SceneObject* scanner = s.scenes.CreateObject("Scanner");
    engine::SceneObject* bag = s.scenes.CreateObject("Bag");
    auto* green = s.scenes.CreateObject("Green")->AddComponent<VfxController>();
    auto* red = s.scenes.CreateObject("Red")->AddComponent<VfxController>();
    auto* belt = scanner->AddComponent<VFX_Env_Airport_baggageScanner>();
    belt->fromPosition = {-4.0f, 0.0f, 0.0f};
    belt->toPosition = {4.0f, 0.0f, 0.0f};
    belt->luggage = bag;
    belt->blinkGreen = green;
    belt->blinkRed = red;
    belt->speed = 0.5f;  // a trip every 2 s: 20 frames of 0.1 s
    // Each frame adds 0.05 to the timer, so forty frames cover two trips, including the jump back
    // to the start.
    for (int frame = 1; frame <= 40; ++frame) {
        s.Frames(1);
        // The timer is read from the component and not worked out here, so both sides compare the
        // same rounded value at the edges of the scan range.
        const float t = belt->Timer();
        const bool inside = t >= VFX_Env_Airport_baggageScanner::kScanFrom &&
                            t <= VFX_Env_Airport_baggageScanner::kScanTo;
        ASSERT_EQ(red->IsEmitting(), inside) << frame;
        ASSERT_EQ(green->IsEmitting(), !inside) << frame;
        // The bag goes from -4 to 4 as the timer goes from 0 to 1; at 0.25 it stands at -2.
        ASSERT_NEAR(bag->GetTransform().Position().x, -4.0f + 8.0f * t, 1e-3f) << frame;
        ASSERT_LT(t, 1.0f);
    }
}

TEST(SceneryBehaviours, TheLaserRunsFromItselfToItsTargetAndFollowsIt) {
    Stage s;
    auto* laser = s.scenes.CreateObject("Laser")->AddComponent<TestLaser>();
    engine::SceneObject* target = s.scenes.CreateObject("Target");
    s.Frames(1);
    EXPECT_TRUE(laser->Points().empty()) << "no target, no line";
    laser->targetTransform = target;
    target->GetTransform().SetPosition({19.0f, 0.0f, 0.0f});
    s.Frames(1);
    ASSERT_EQ(laser->Points().size(), 20u);
    EXPECT_EQ(laser->Points().front().x, 0.0f);
    // Twenty points include both ends and leave 19 gaps, so a target 19 units away puts them 1
    // unit apart.
    EXPECT_NEAR(laser->Points()[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(laser->Points().back().x, 19.0f, 1e-5f);
    target->GetTransform().SetPosition({0.0f, 38.0f, 0.0f});
    // An oversized count is cut to kMaxPoints, and the last point must still lie on the target.
    laser->pointCount = 1'000'000;
    s.Frames(1);
    EXPECT_EQ(laser->Points().size(), static_cast<size_t>(TestLaser::kMaxPoints));
    EXPECT_NEAR(laser->Points().back().y, 38.0f, 1e-4f);
}

TEST(SceneryBehaviours, PrestigeSwirlsStartAnywhereAndTurnAndChangeSpeedEachRound) {
    Stage s;
    engine::Random random(5);
    auto controller = std::make_shared<engine::AnimatorController>("Swirl");
    // Idle is added first, so finding the animator in Swirl after one frame shows that clipName
    // took effect.
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Swirl", 1.0f, true);
    engine::SceneObject* swirl = s.scenes.CreateObject("Swirl");
    auto* animator = swirl->AddComponent<engine::Animator>(controller);
    auto* offset = swirl->AddComponent<VFX_UI_Prestige_StartOffset>();
    offset->clipName = "Swirl";
    offset->animMinSpeed = 0.6f;
    offset->random = &random;
    s.Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Swirl");
    EXPECT_GE(animator->Speed(), 0.6f);
    EXPECT_LE(animator->Speed(), 1.0f);
    const float firstSpeed = animator->Speed();
    // The start offset changes where in the clip the swirl begins, but the object is not turned
    // until a round is complete.
    EXPECT_EQ(swirl->GetTransform().LocalRotationZ(), 0.0f);
    // Within two seconds at a speed of at least 0.6 the swirl comes round at least once.
    s.Frames(20);
    EXPECT_GE(offset->Rounds(), 1);
    EXPECT_NE(swirl->GetTransform().LocalRotationZ(), 0.0f);
    EXPECT_NE(animator->Speed(), firstSpeed);
}

// Counts the sounds it is asked to play and ignores which sound, mode or place was given.
class CountingSink final : public AudioSink {
public:
    int played = 0;

protected:
    void OnPlay(const AudioEvent&, PlayMode, float, std::optional<engine::Vector3>) override {
        ++played;
    }
};

struct EventCounter {
    int passedOn = 0;
    // The parameter is a reference to a pointer because that is how the receiver's event passes on
    // its GameEvent*.
    void OnEvent(GameEvent* const& /*event*/) { ++passedOn; }
};

TEST(AnimationEventReceiver, AnimationEventsPlaySoundsRaiseGameEventsAndPlayOneOffEffects) {
    Stage s;
    auto controller = std::make_shared<engine::AnimatorController>("Bot");
    auto& state = controller->AddState("Stomp", 1.0f, true);
    // The state lasts 1 s, so the times are also seconds into a play. Each string is looked up
    // among the sounds, game events and effects given below; Nothing is in none of them and must
    // have no result.
    for (auto [t, name] :
         {std::pair{0.1f, "Sfx_Step"}, std::pair{0.3f, "Stomped"}, std::pair{0.5f, "Vfx_Dust"},
          std::pair{0.7f, "Nothing"}, std::pair{0.8f, ""}}) {
        engine::AnimationEvent event;
        event.normalizedTime = t;
        event.functionName = AnimationEventReceiver::kFunctionName;
        event.stringParameter = name;
        state.events.push_back(event);
    }
    engine::SceneObject* bot = s.scenes.CreateObject("Bot");
    bot->AddComponent<engine::Animator>(controller);
    auto* receiver = bot->AddComponent<AnimationEventReceiver>();
    CountingSink sink;
    AudioEvent step{"Sfx_Step", {}, {}, {}};
    GameEvent stomped;
    int raised = 0;
    struct Raised {
        int* count;
        void On() { ++*count; }
    } onRaise{&raised};
    // The event keeps only the address of onRaise, so onRaise has to stay alive for as long as
    // frames run.
    stomped.Event.Add(Event::Action::Of<&Raised::On>(&onRaise));
    EventCounter counter;
    receiver->Event.Add(EventWithData<GameEvent*>::Action::Of<&EventCounter::OnEvent>(&counter));
    // The template stays outside the scene; the receiver makes its copies from it, so it must live
    // on while effects can still be started.
    auto dust = engine::SceneObject::CreateTemplate("Vfx_Dust");
    const auto* dustEffect = dust->AddComponent<VfxController>(VfxTemplate{"Vfx_Dust", 0.3f, 0.4f});
    // The sink and the three tables hold borrowed pointers to locals, which remain valid for all
    // the frames run below.
    receiver->audio = &sink;
    receiver->audioEvents = {{"Sfx_Step", &step}};
    receiver->gameEvents = {{"Stomped", &stomped}};
    receiver->effects = {{"Vfx_Dust", dustEffect}};

    // Ten frames end just before the events come round a second time, which is why each count is
    // exactly 1.
    s.Frames(10);  // one play of the state
    EXPECT_EQ(sink.played, 1);
    EXPECT_EQ(raised, 1);
    // Only Stomped is a game event, so the sound, the effect and the unknown name are not passed
    // on.
    EXPECT_EQ(counter.passedOn, 1);
    EXPECT_EQ(receiver->NumEffectsPlaying(), 1);
    // The copy is made below the Bot, so a search of its children finds it.
    EXPECT_EQ(bot->GetComponentsInChildren<VfxController>(true).size(), 1u);
    // The dust dies out within the next play and its copy is removed; the next play makes one
    // again.
    s.Frames(4);
    EXPECT_EQ(receiver->NumEffectsPlaying(), 0);
    EXPECT_TRUE(bot->GetComponentsInChildren<VfxController>(true).empty());
}

}  // namespace
}  // namespace VorlApp
