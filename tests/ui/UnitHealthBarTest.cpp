/*
 * Drives a health bar against a combat world and reads back its text, fill, segments, colours and
 * visibility. The boss fixture builds its bar with Build's last argument true; its tests attach a
 * boss, write its health directly and then step Update before LateUpdate so the bar picks the
 * change up. The later tests build with that argument false, attach no unit and call the segment
 * and faction setters themselves.
 */
#include "ui/UnitHealthBar.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/CombatTestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

// Exact in binary; forty such steps add up to 5 s without rounding.
constexpr float kFrame = 0.125f;

class BossBarTest : public ::testing::Test {
protected:
    // The balancing is filled before a test hands its address to AddUnit, and the segment size is
    // set before AttachToUnit, which leads to 900 / 300 = 3 segments.
    void SetUp() override {
        bossBalancing.name = "BossBot";
        bossBalancing.isBoss = true;
        bossBalancing.health = BigInt(900);
        bar.Build(canvas, {0.0f, 100.0f}, {300.0f, 26.0f}, true);
        bar.EnemyHealthPerSegment = 300.0f;
    }

    Unit* AddBoss() {
        return world.AddUnit(UnitType::Robot_Boss_1, UnitFaction::Enemy, {2, 0, 0}, &bossBalancing);
    }
    // Writes current health only. The maximum stays at 900, so 450 reads as one half.
    static void SetHealth(Unit& unit, int health) {
        unit.Attributes()->core.health = BigInt(health);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            bar.Update(kFrame);
            bar.LateUpdate();
        }
    }

    combat_test::CombatWorld world;
    PlayerUnitBalancing bossBalancing;
    engine::ui::Canvas canvas;
    UnitHealthBar bar;
};

TEST_F(BossBarTest, StartsHiddenThenNamesTheBossAndShowsItsHealthAsAWholePercentage) {
    EXPECT_FALSE(bar.IsActive());
    EXPECT_FLOAT_EQ(bar.Root()->alpha, 0.0f);
    Unit* boss = AddBoss();
    ASSERT_EQ(boss->Attributes()->core.maxHealth, BigInt(900));
    // Lowered before attaching, and no frame is stepped afterwards, so AttachToUnit itself has to
    // show the right share. 600 / 900 is 66.7 percent, which rounds to 67; cutting off the
    // fraction would give 66.
    SetHealth(*boss, 600);
    bar.AttachToUnit(*boss);
    EXPECT_TRUE(bar.IsActive());
    EXPECT_FLOAT_EQ(bar.Root()->alpha, 1.0f);
    EXPECT_TRUE(bar.Root()->active);
    EXPECT_EQ(bar.GetUnit(), boss);
    ASSERT_NE(bar.NameText, nullptr);
    ASSERT_NE(bar.NumberText, nullptr);
    EXPECT_EQ(bar.NameText->text, "BossBot");
    // Two thirds, shown at once, in whole percent.
    EXPECT_EQ(bar.NumberText->text, "67%");
    EXPECT_NEAR(bar.FancyBar->GetLerpValue(), 2.0f / 3.0f, 1e-6f);
    // 900 health at 300 per segment: three segments.
    EXPECT_EQ(bar.FancyBar->NumberOfSegments(), 3);
    // The bar takes the enemy colours.
    EXPECT_EQ(bar.Fill->color, bar.EnemyFillColor);
    EXPECT_EQ(bar.Cutaway->color, bar.EnemyCutAwayColor);
    EXPECT_EQ(bar.Grow->color, bar.EnemyGrowColor);
}

TEST_F(BossBarTest, DamageDropsTheNumberAtOnceAndTheBarAnimatesDownWithoutMoving) {
    Unit* boss = AddBoss();
    bar.AttachToUnit(*boss);
    EXPECT_EQ(bar.NumberText->text, "100%");
    const engine::ui::Vec2 placed = bar.Root()->anchoredPosition;
    // Moved after the bar's place was noted, so a bar that followed its unit would fail the
    // position checks at the end.
    boss->Owner()->GetTransform().SetPosition({-3.0f, 0.0f, 1.0f});
    SetHealth(*boss, 450);
    Frames(1);
    EXPECT_EQ(bar.NumberText->text, "50%");
    // Value is the target and drops at once; GetLerpValue is what is drawn and trails behind it,
    // so after one frame it lies strictly between 0.5 and 1.
    EXPECT_FLOAT_EQ(bar.FancyBar->Value(), 0.5f);
    const float afterOne = bar.FancyBar->GetLerpValue();
    EXPECT_GT(afterOne, 0.5f) << "the bar jumped instead of animating";
    EXPECT_LT(afterOne, 1.0f);
    // Five seconds is enough to settle. The float comparison allows only a few rounding steps, so
    // the animation must land on its target.
    Frames(40);
    EXPECT_FLOAT_EQ(bar.FancyBar->GetLerpValue(), 0.5f);
    EXPECT_TRUE(bar.IsActive());
    // The boss bar keeps its place in the HUD however the boss moves.
    EXPECT_EQ(bar.Root()->anchoredPosition.x, placed.x);
    EXPECT_EQ(bar.Root()->anchoredPosition.y, placed.y);
}

TEST_F(BossBarTest, HidesByAlphaWhenTheBossIsDefeatedOrGone) {
    struct Case {
        const char* what;
        bool destroy;  // the boss's object leaves the scene instead of dropping to 0
    };
    const Case cases[] = {{"defeated", false}, {"gone", true}};
    for (const Case& c : cases) {
        // Each case gets its own world, canvas and bar, so a defeated or destroyed boss cannot
        // affect the next one.
        combat_test::CombatWorld fresh;
        engine::ui::Canvas freshCanvas;
        UnitHealthBar bossBar;
        bossBar.Build(freshCanvas, {0.0f, 100.0f}, {300.0f, 26.0f}, true);
        Unit* boss =
            fresh.AddUnit(UnitType::Robot_Boss_1, UnitFaction::Enemy, {2, 0, 0}, &bossBalancing);
        bossBar.AttachToUnit(*boss);
        // A frame with the boss alive shows that the bar hides because of what follows. One more
        // frame must then be enough, with no fade.
        bossBar.Update(kFrame);
        ASSERT_TRUE(bossBar.IsActive()) << c.what;
        if (c.destroy) {
            boss->Owner()->Destroy();
        } else {
            SetHealth(*boss, 0);
        }
        bossBar.Update(kFrame);
        bossBar.LateUpdate();
        EXPECT_FALSE(bossBar.IsActive()) << c.what;
        EXPECT_FLOAT_EQ(bossBar.Root()->alpha, 0.0f) << c.what;
        // Hidden by alpha only: the HUD keeps the node and its layout.
        EXPECT_TRUE(bossBar.Root()->active) << c.what;
    }
}

TEST(UnitHealthBar, SegmentsAreWholeHealthSharesOfTheFactionsSegmentSize) {
    struct Case {
        int maxHealth;
        UnitFaction faction;
        int segments;
    };
    // Enemies 300 per segment, the player's units 100.
    const Case cases[] = {
        {1000, UnitFaction::Enemy, 3},
        {899, UnitFaction::Enemy, 2},
        {1000, UnitFaction::Player, 10},
        {50, UnitFaction::Player, 0},
        {1'000'000, UnitFaction::Enemy, FancyBar::kMaxSegments},
    };
    for (const Case& c : cases) {
        engine::ui::Canvas canvas;
        UnitHealthBar bar;
        bar.Build(canvas, {0.0f, 0.0f}, {200.0f, 20.0f}, false);
        bar.EnemyHealthPerSegment = 300.0f;
        bar.FriendlyHealthPerSegment = 100.0f;
        bar.SetMaxHealthSegments(BigInt(c.maxHealth), c.faction);
        EXPECT_EQ(bar.FancyBar->NumberOfSegments(), c.segments) << c.maxHealth;
    }
    // No segment size: the bar keeps what it has.
    engine::ui::Canvas canvas;
    UnitHealthBar bar;
    bar.Build(canvas, {0.0f, 0.0f}, {200.0f, 20.0f}, false);
    // Uses the segment size the bar starts with, which gives 3; with a size of zero the next call
    // must leave that count alone.
    bar.SetMaxHealthSegments(BigInt(1000), UnitFaction::Enemy);
    bar.EnemyHealthPerSegment = 0.0f;
    bar.SetMaxHealthSegments(BigInt(5000), UnitFaction::Enemy);
    EXPECT_EQ(bar.FancyBar->NumberOfSegments(), 3);
}

TEST(UnitHealthBar, FactionsTakeTheirColoursAndRestoreTheBuiltSpeeds) {
    engine::ui::Canvas canvas;
    UnitHealthBar bar;
    bar.Build(canvas, {0.0f, 0.0f}, {200.0f, 20.0f}, false);
    const float cutaway = bar.FancyBar->cutawaySpeed;
    const float grow = bar.FancyBar->growSpeed;
    // Overwritten so that SetFaction has to bring back the speeds the bar had when built, not
    // merely leave them untouched.
    bar.FancyBar->cutawaySpeed = 9.0f;
    bar.FancyBar->growSpeed = 9.0f;
    bar.SetFaction(UnitFaction::Player);
    EXPECT_EQ(bar.Fill->color, bar.FriendlyFillColor);
    EXPECT_EQ(bar.Cutaway->color, bar.FriendlyCutawayColor);
    EXPECT_EQ(bar.Grow->color, bar.FriendlyGrowColor);
    EXPECT_FLOAT_EQ(bar.FancyBar->cutawaySpeed, cutaway);
    EXPECT_FLOAT_EQ(bar.FancyBar->growSpeed, grow);
    // Not a faction: refused, the colours stay.
    bar.SetFaction(UnitFaction::Count);
    EXPECT_EQ(bar.Fill->color, bar.FriendlyFillColor);
    // A valid faction still takes effect after the refused one.
    bar.SetFaction(UnitFaction::Enemy);
    EXPECT_EQ(bar.Fill->color, bar.EnemyFillColor);
}

}  // namespace
}  // namespace VorlApp
