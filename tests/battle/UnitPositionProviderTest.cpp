/*
 * Checks how a battle formation offers its places and how the Bot line moves into them.
 * UnitFormation builds slots and animators under a root, and the provider's Init collects them.
 * Changing the number of enemies or calling for the boss then starts a march from off-screen to
 * the line, after which the provider reports the idle state. Most tests step the animators by
 * hand, one lets scene frames do it, and the last measures the built-in slot positions against the
 * attack reach in the loaded balancing data.
 */
#include "battle/UnitPositionProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "balancing/BalancingLoader.h"
#include "battle/UnitFormation.h"
#include "battle/UnitSpawnPoint.h"
#include "engine/Animator.h"
#include "engine/DataFolder.h"
#include "engine/FrameClock.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

using engine::Vector3;

constexpr int kPlayerSlots = 5;

// Both formations built under a template root, their animators stepped by hand.
struct Formations {
    std::unique_ptr<engine::SceneObject> root = engine::SceneObject::CreateTemplate("Battle");
    UnitPositionProvider provider;
    FormationLayout layout;

    explicit Formations(int players = kPlayerSlots,
                        int enemies = UnitFormation::kDefaultEnemySlots) {
        // Build comes before Init, which collects the slots that Build has created. All members
        // are ready by then, because this runs in the constructor's body.
        UnitFormation::Build(*root, provider, players, enemies, layout);
        provider.Init();
    }
    // Steps both animators until at least the given time has passed. The last step is a whole one
    // and may go past it: 0.25 s at a step of 0.1 take three steps, 0.3 s. The animators must
    // exist.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0.0f; t < seconds; t += step) {
            provider.RobotAnimator()->Update(step);
            provider.JellyAnimator()->Update(step);
        }
    }
    // Takes a fresh snapshot of the local positions on every call, so later marching does not
    // alter a list already taken.
    std::vector<Vector3> EnemyPlaces() const {
        std::vector<Vector3> places;
        for (engine::Transform* slot : provider.GetEnemyTransforms()) {
            places.push_back(slot->LocalPosition());
        }
        return places;
    }
};

void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    // Unequal sizes end the check here, before the loop could read past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "slot " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "slot " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "slot " << i;
    }
}

TEST(UnitPositionProviderTest, OnlyMarkedChildrenAreSlots) {
    auto root = engine::SceneObject::CreateTemplate("Bots");
    engine::SceneObject* a = root->CreateChild("a");
    a->AddComponent<UnitSpawnPoint>();
    root->CreateChild("helper");
    engine::SceneObject* b = root->CreateChild("b");
    b->AddComponent<UnitSpawnPoint>();
    // A marked grandchild is not a slot of this formation.
    b->CreateChild("nested")->AddComponent<UnitSpawnPoint>();

    UnitPositionProvider provider;
    provider.EnemySpawnPoints = root.get();
    provider.Init();
    ASSERT_EQ(provider.GetNumEnemyPositions(), 2);
    EXPECT_EQ(provider.GetEnemyTransform(0), &a->GetTransform());
    EXPECT_EQ(provider.GetEnemyTransform(1), &b->GetTransform());
    EXPECT_EQ(provider.GetNumPlayerPositions(), 0);
    // No formation with an animator was given, so there is none to return.
    EXPECT_EQ(provider.RobotAnimator(), nullptr);
}

TEST(UnitPositionProviderTest, SlotsOutsideTheListAreNone) {
    Formations f(3, 4);
    EXPECT_NE(f.provider.GetTransform(3, UnitFaction::Enemy), nullptr);
    // Four enemy slots are numbered 0 to 3, so 4 is already outside, as is -1. Both give null
    // rather than the nearest slot.
    EXPECT_EQ(f.provider.GetTransform(4, UnitFaction::Enemy), nullptr);
    EXPECT_EQ(f.provider.GetTransform(-1, UnitFaction::Enemy), nullptr);
    EXPECT_EQ(f.provider.GetTransform(2, UnitFaction::Player), f.provider.GetPlayerTransform(2));
    EXPECT_EQ(f.provider.GetTransform(3, UnitFaction::Player), nullptr);
    // Count is no side of its own, so even slot 0 yields nothing.
    EXPECT_EQ(f.provider.GetTransform(0, UnitFaction::Count), nullptr);
}

TEST(UnitPositionProviderTest, WithoutFormationsNothingBreaks) {
    UnitPositionProvider provider;
    provider.Init();
    provider.SetNumberOfJellies(3);
    provider.SetNumberOfEnemies(2);
    provider.SetBossEncounterPosition();
    // A missing formation counts as not idle, so code that waits for the idle state does not go on
    // by accident.
    EXPECT_FALSE(provider.IsInIdleState());
    EXPECT_EQ(provider.GetTransform(0, UnitFaction::Enemy), nullptr);
}

struct MarchCase {
    const char* label;
    bool boss;
};

class UnitPositionProviderMarchTest : public ::testing::TestWithParam<MarchCase> {};

TEST_P(UnitPositionProviderMarchTest, BotLineMarchesInFromTheRightAndRestsInIdle) {
    Formations f;
    const int n = UnitFormation::kDefaultEnemySlots;
    // The goal covers all slots, not just the three enemies asked for below: the whole line moves,
    // whatever the number of units.
    std::vector<Vector3> goal = GetParam().boss ? UnitFormation::BossSlots(f.layout, n)
                                                : UnitFormation::BotSlots(f.layout, n);
    // A restored game: the Bots stand in their line and the formation rests.
    EXPECT_TRUE(f.provider.IsInIdleState());

    if (GetParam().boss) {
        f.provider.SetBossEncounterPosition();
    } else {
        f.provider.SetNumberOfEnemies(3);
    }
    // The change takes effect in the same frame: the line stands off-screen right.
    EXPECT_FALSE(f.provider.IsInIdleState());
    // No animator step lies between the change and this check, so units placed right away already
    // start off-screen.
    ExpectNear(f.EnemyPlaces(), UnitFormation::Offscreen(f.layout, goal));

    f.Run(f.layout.MarchSeconds * 0.5f);
    EXPECT_FALSE(f.provider.IsInIdleState());
    for (std::size_t i = 0; i < goal.size(); ++i) {
        float x = f.EnemyPlaces()[i].x;
        // Halfway through, each slot lies strictly between its goal and its starting point,
        // MarchDistance further right.
        EXPECT_GT(x, goal[i].x);
        EXPECT_LT(x, goal[i].x + f.layout.MarchDistance);
    }

    // The extra 0.2 s leave room for the change to the idle state and for steps that do not divide
    // the march evenly.
    f.Run(f.layout.MarchSeconds * 0.5f + 0.2f);
    EXPECT_TRUE(f.provider.IsInIdleState());
    ExpectNear(f.EnemyPlaces(), goal);
    // Resting: the line stays where it halted.
    f.Run(2.0f);
    EXPECT_TRUE(f.provider.IsInIdleState());
    ExpectNear(f.EnemyPlaces(), goal);
}

// The label becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formations, UnitPositionProviderMarchTest,
                         ::testing::Values(MarchCase{"Wave", false}, MarchCase{"Boss", true}),
                         [](const auto& info) { return info.param.label; });

TEST(UnitPositionProviderTest, NextWaveMarchesInAgainFromOffscreen) {
    Formations f;
    f.provider.SetNumberOfEnemies(2);
    f.Run(3.0f);
    ASSERT_TRUE(f.provider.IsInIdleState());
    f.provider.SetNumberOfEnemies(4);
    EXPECT_FALSE(f.provider.IsInIdleState());
    // The front slot rests at half the front gap, so its start lies MarchDistance beyond that. The
    // small allowance covers rounding.
    EXPECT_GE(f.EnemyPlaces()[0].x, f.layout.FrontGap * 0.5f + f.layout.MarchDistance - 1e-4f);
    f.Run(3.0f);
    EXPECT_TRUE(f.provider.IsInIdleState());
}

TEST(UnitPositionProviderTest, SceneFramesMarchTheLineInOnBattleTime) {
    engine::SceneManager scenes;
    engine::FrameClock clock;
    clock.SetFixedStep(1.0f / 60.0f);
    engine::SceneObject* root = scenes.CreateObject("Battle");
    auto* provider = root->AddComponent<UnitPositionProvider>();
    // Here the provider is a component of a scene object, so the scene's frames drive the
    // animators and no manual stepping is needed.
    UnitFormation::Build(*root, *provider, kPlayerSlots, UnitFormation::kDefaultEnemySlots);
    provider->Init();
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.BeginFrame();
            scenes.Frame(clock);
        }
    };
    frames(2);
    // The march is started before time is stopped, so the pause has to hold a line that is already
    // on its way.
    provider->SetNumberOfEnemies(2);
    // A paused battle holds the line where it is.
    clock.SetTimeScale(0.0f);
    // 300 frames of 1/60 s would be 5 s, more than a march takes, so a line that ignored the time
    // scale would arrive.
    frames(300);
    EXPECT_FALSE(provider->IsInIdleState());
    clock.SetTimeScale(1.0f);
    // The two extra frames make up for cutting the product to a whole number and for the change of
    // state at the end.
    frames(static_cast<int>(FormationLayout{}.MarchSeconds * 60.0f) + 2);
    EXPECT_TRUE(provider->IsInIdleState());
}

TEST(UnitPositionProviderTest, JelliesStandStillOnTheLeftGround) {
    Formations f;
    std::vector<Vector3> before;
    for (engine::Transform* slot : f.provider.GetPlayerTransforms()) {
        before.push_back(slot->LocalPosition());
    }
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kPlayerSlots));
    // The number goes up from none to all five, and after each change the animator gets a second
    // in which it could move a slot.
    for (int n : {0, 3, 5}) {
        f.provider.SetNumberOfJellies(n);
        f.Run(1.0f);
    }
    EXPECT_EQ(f.provider.JellyAnimator()->GetInteger(UnitPositionProvider::kParamNumberOfUnits), 5);
    for (std::size_t i = 0; i < before.size(); ++i) {
        Vector3 now = f.provider.GetPlayerTransform(static_cast<int>(i))->LocalPosition();
        // Compared exactly, without a tolerance: the slots must not be moved at all.
        EXPECT_EQ(now, before[i]);
        EXPECT_LT(now.x, 0.0f);
        EXPECT_EQ(now.y, 0.0f);
    }
}

// The shortest attack reach of a side's skills (distance filters) beyond both radii.
float ShortestReach(const std::vector<const UnitBalancing*>& units) {
    float shortest = 1e9f;
    for (const UnitBalancing* unit : units) {
        for (const SkillAttributes* skill : {unit->PrimarySkill, unit->SecondarySkill}) {
            if (skill == nullptr || !skill->Attack ||
                skill->Attack->filterType != UnitFilter::FilterType::Distance ||
                skill->Faction != SkillAttributes::AffectedFaction::Other) {
                continue;
            }
            shortest = std::min(shortest, skill->Attack->distanceAttributes.Max);
        }
    }
    return shortest;
}

// Distance in the battle plane between two edges; z is ignored. Places at x = -1 and x = 2 with
// radii of 1 in sum are 3 - 1 = 2 apart, and overlapping circles give a negative value.
float Gap(Vector3 a, Vector3 b, float radii) {
    return std::hypot(a.x - b.x, a.y - b.y) - radii;
}

TEST(UnitPositionProviderTest, ShortestMeleeReachesTheFrontOfTheOtherLine) {
    BalancingLoadResult loaded = LoadBalancing(engine::ResourceFolder());
    ASSERT_NE(loaded.balancing, nullptr);
    // This reference and the unit pointers collected below point into the loaded balancing, so
    // loaded has to live until the end of the test.
    const Balancing& data = *loaded.balancing;
    std::vector<const UnitBalancing*> jellies;
    std::vector<const UnitBalancing*> bots;
    float jellyRadius = 0.0f;
    float botRadius = 0.0f;
    for (const PlayerUnitBalancing* unit : data.assets.playerUnits.All()) {
        jellies.push_back(unit);
        jellyRadius = std::max(jellyRadius, unit->radius);
    }
    for (const UnitBalancing* unit : data.assets.units.All()) {
        // The general list is narrowed to the Bots by leaving out each unit whose name is also
        // found among the player units.
        if (data.assets.playerUnits.Find(unit->name) == nullptr) {
            bots.push_back(unit);
            botRadius = std::max(botRadius, unit->radius);
        }
    }
    ASSERT_FALSE(jellies.empty());
    ASSERT_FALSE(bots.empty());
    // The largest radius of each side stands for all its units.
    const float radii = jellyRadius + botRadius;
    const float jellyReach = ShortestReach(jellies);
    const float botReach = ShortestReach(bots);

    FormationLayout layout;
    // The number of Jelly places comes from the loaded data, so a change of the spawn slots there
    // is tested along with the layout.
    const int players = data.MergeGrid->MaxSpawnSlots;
    std::vector<Vector3> jellySlots = UnitFormation::JellySlots(layout, players);
    const int enemies = UnitFormation::kDefaultEnemySlots;
    for (const auto& botSlots :
         {UnitFormation::BotSlots(layout, enemies), UnitFormation::BossSlots(layout, enemies)}) {
        for (Vector3 jelly : jellySlots) {
            // Measured from each Jelly place to the front Bot at index 0: even the back rank must
            // have a target without moving. The next loop asks the same of the Bots towards the
            // front Jelly.
            EXPECT_LE(Gap(jelly, botSlots[0], radii), jellyReach) << "Jelly at " << jelly.x;
        }
        for (Vector3 bot : botSlots) {
            EXPECT_LE(Gap(bot, jellySlots[0], radii), botReach) << "Bot at " << bot.x;
            EXPECT_GT(bot.x, 0.0f);
            EXPECT_EQ(bot.y, 0.0f);
        }
        // The lines do not stand inside each other's shortest reach everywhere: the back
        // ranks are out of the shortest reach of the other back rank.
        EXPECT_GT(Gap(jellySlots.back(), botSlots.back(), radii), std::min(jellyReach, botReach));
    }
}

}  // namespace
}  // namespace VorlApp
