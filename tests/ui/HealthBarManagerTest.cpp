#include "ui/HealthBarManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/CombatTestWorld.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/BattleWorldToUi.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

constexpr float kFrame = 0.125f;

// The HUD's bars over a battlefield without the simulation: a canvas of the battle screen's
// size with the manager filling its battle area, and the battle area's projection.
class HealthBars : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.SetScreenSize({540, 960});
        area = canvas.CreateChild<engine::ui::Node>("BattleArea");
        area->SetFixed({0, 0}, {0, 0}, {540, 420});
        manager.UnitBarTemplate.EnemyHealthPerSegment = 300.0f;
        manager.UnitBarTemplate.FriendlyHealthPerSegment = 100.0f;
        manager.Build(*area);
        canvas.Layout();
        mapping.Set(area->WorldRect(), BattleSnapshot{});
        manager.SetCamera(&mapping);
        jellies = combat_test::MakeBalancing(1000, nullptr);
        bots = combat_test::MakeBalancing(1000, nullptr);
    }

    Unit* Jelly(float x, float z = 0.0f) {
        return world.AddUnit(UnitType::Jelly, UnitFaction::Player, {x, 0, z}, &jellies);
    }
    Unit* Bot(float x, float z = 0.0f) {
        return world.AddUnit(UnitType::Robot_Assault, UnitFaction::Enemy, {x, 0, z}, &bots);
    }
    static void SetHealth(Unit& unit, int health) {
        unit.Attributes()->core.health = BigInt(health);
    }
    void Frame() {
        manager.Update(kFrame);
        canvas.Layout();
        manager.LateUpdate();
        canvas.Layout();
    }
    // Indices among the manager's children of the bars in use, in drawing order.
    std::vector<const Unit*> DrawingOrder() const {
        std::vector<const Unit*> order;
        for (const auto& child : manager.Node()->Children()) {
            for (const auto& bar : manager.Bars()) {
                if (bar->Root() == child.get() && bar->IsAttachedToWorldUnit()) {
                    order.push_back(bar->GetUnit());
                }
            }
        }
        return order;
    }

    combat_test::CombatWorld world;
    PlayerUnitBalancing jellies;
    PlayerUnitBalancing bots;
    engine::ui::Canvas canvas;
    engine::ui::Node* area = nullptr;
    BattleWorldToUi mapping;
    HealthBarManager manager;
};

TEST_F(HealthBars, SegmentsFollowTheUnitsBalancingHealthAndFaction) {
    struct Case {
        int health;
        bool enemy;
        int segments;
    };
    // 300 health per segment for Bots, 100 for Jellies, at most 100 segments.
    const Case cases[] = {
        {1000, true, 3}, {899, true, 2}, {1000, false, 10},
        {50, false, 0},  {299, true, 0}, {1'000'000, true, FancyBar::kMaxSegments},
    };
    for (const Case& c : cases) {
        PlayerUnitBalancing balancing = combat_test::MakeBalancing(c.health, nullptr);
        Unit* unit = world.AddUnit(c.enemy ? UnitType::Robot_Assault : UnitType::Jelly,
                                   c.enemy ? UnitFaction::Enemy : UnitFaction::Player, {0, 0, 0},
                                   &balancing);
        manager.Add(*unit);
        const UnitHealthBar* bar = manager.BarOf(*unit);
        ASSERT_NE(bar, nullptr) << c.health;
        EXPECT_EQ(bar->FancyBar->NumberOfSegments(), c.segments) << c.health << " " << c.enemy;
        EXPECT_EQ(bar->Fill->color, c.enemy ? bar->EnemyFillColor : bar->FriendlyFillColor);
        manager.RemoveBar(*unit);
    }
    // One bar served every case in turn.
    EXPECT_EQ(manager.MadeCount(), 1u);
}

TEST_F(HealthBars, BarsStandOverTheirUnitsAndTheJelliesBarsAreDrawnFirst) {
    Unit* bot = Bot(9.5f);
    Unit* jelly = Jelly(-9.0f);
    Unit* back = Jelly(-10.0f, 1.2f);
    for (Unit* unit : {bot, jelly, back}) {
        manager.Add(*unit);
    }
    Frame();
    EXPECT_EQ(DrawingOrder(), (std::vector<const Unit*>{back, jelly, bot}));
    for (Unit* unit : {bot, jelly, back}) {
        const engine::ui::Rect& rect = manager.BarOf(*unit)->Root()->WorldRect();
        const engine::ui::Vec2 top =
            mapping.UnitTop(*unit, manager.UnitBarTemplate.WorldPositionOffset);
        EXPECT_NEAR(rect.Center().x, top.x, 0.01f);
        EXPECT_NEAR(rect.Bottom(), top.y, 0.01f);
        // Over the unit's feet, within the battle area.
        EXPECT_LT(rect.Bottom(), mapping.WorldToUi(unit->Position()).y);
        EXPECT_GT(rect.y, area->WorldRect().y);
    }
    // The bar follows its unit when it moves.
    const float before = manager.BarOf(*bot)->Root()->WorldRect().x;
    bot->Owner()->GetTransform().SetPosition({12.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_GT(manager.BarOf(*bot)->Root()->WorldRect().x, before + 5.0f);

    // Drawn through the canvas: each bar's fill is a rectangle of its faction's colour over
    // its unit, as wide as the health share of the bar's track.
    SetHealth(*jelly, 500);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    engine::DrawList list;
    canvas.Draw(list);
    const UnitHealthBar* bar = manager.BarOf(*jelly);
    const engine::ui::Rect track = bar->FancyBar->WorldRect();
    float fill = 0.0f;
    for (const auto& c : list.Commands()) {
        const engine::ui::Rect units{c.rect.x / canvas.Scale(), c.rect.y / canvas.Scale(),
                                     c.rect.width / canvas.Scale(), c.rect.height / canvas.Scale()};
        if (c.kind == engine::DrawKind::FillRect && c.color == bar->FriendlyFillColor &&
            std::fabs(units.Center().y - track.Center().y) < 1.0f) {
            fill = units.width;
        }
    }
    EXPECT_NEAR(fill / track.width, 0.5f, 0.02f);
}

TEST_F(HealthBars, ABotsBarLeavesTheFrameItsHealthIsGoneAndADeadJellysBarStaysInTheCutawayColour) {
    Unit* bot = Bot(9.0f);
    Unit* jelly = Jelly(-9.0f);
    manager.Add(*bot);
    manager.Add(*jelly);
    Frame();
    SetHealth(*bot, 0);
    SetHealth(*jelly, 0);
    Frame();
    EXPECT_EQ(manager.BarOf(*bot), nullptr);
    EXPECT_EQ(manager.PoolCount(), 1u);
    const UnitHealthBar* bar = manager.BarOf(*jelly);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsActive());
    EXPECT_EQ(bar->Fill->color, bar->EnemyCutAwayColor);
    // Healed on the grid: the fill takes its colour again.
    SetHealth(*jelly, 400);
    Frame();
    EXPECT_EQ(bar->Fill->color, bar->FriendlyFillColor);
    // A unit that leaves the scene takes its bar with it into the pool.
    jelly->Owner()->Destroy();
    Frame();
    EXPECT_EQ(manager.InUseCount(), 0u);
    EXPECT_EQ(manager.PoolCount(), 2u);
}

// Wave after wave, the bars are the same few: the pool grows to the most units fighting at once
// and no further.
TEST_F(HealthBars, WavesReuseThePooledBars) {
    std::vector<Unit*> team;
    for (int i = 0; i < 4; ++i) {
        team.push_back(Jelly(-9.0f - static_cast<float>(i)));
        manager.Add(*team.back());
    }
    for (int wave = 0; wave < 5; ++wave) {
        std::vector<Unit*> bots;
        for (int i = 0; i < 6 + wave % 2 * 6; ++i) {
            bots.push_back(Bot(9.0f + static_cast<float>(i)));
            manager.Add(*bots.back());
        }
        Frame();
        EXPECT_EQ(manager.InUseCount(), team.size() + bots.size()) << wave;
        // Half fall in the fight, the others are removed by the battle.
        for (size_t i = 0; i < bots.size(); ++i) {
            if (i % 2 == 0) {
                SetHealth(*bots[i], 0);
            } else {
                manager.RemoveBar(*bots[i]);
            }
        }
        Frame();
        EXPECT_EQ(manager.InUseCount(), team.size()) << wave;
    }
    EXPECT_EQ(manager.MadeCount(), team.size() + 12);
    // A new battle takes every bar back.
    manager.ReturnAll();
    EXPECT_EQ(manager.InUseCount(), 0u);
    EXPECT_EQ(manager.PoolCount(), manager.MadeCount());
}

TEST_F(HealthBars, BadRequestsAreRefusedOnceWithoutACrash) {
    engine::LogCapture log;
    // A unit without health gets no bar.
    engine::SceneObject* object = world.scenes.CreateObject("Bare");
    auto* bare = object->AddComponent<combat_test::RecordingUnit>();
    manager.Add(*bare);
    manager.Add(*bare);
    EXPECT_EQ(manager.MadeCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // Asked twice for one unit: one bar.
    Unit* bot = Bot(9.0f);
    manager.Add(*bot);
    manager.Add(*bot);
    EXPECT_EQ(manager.MadeCount(), 1u);
    // More units than any battle has: the pool stops at its bound, with one warning.
    log.Clear();
    for (size_t i = 0; i < HealthBarManager::kMaxBars + 5; ++i) {
        manager.Add(*Bot(9.0f));
    }
    EXPECT_EQ(manager.MadeCount(), HealthBarManager::kMaxBars);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    Frame();

    // A health that is no share of the max health shows a full bar, with one warning.
    log.Clear();
    engine::ui::Canvas cardCanvas;
    UnitHealthBar card;
    card.Build(cardCanvas, {0, 0}, {80, 10}, false);
    const BigInt huge(1e300);
    card.SetHealth(huge, BigInt(1), BigInt(100), UnitFaction::Player, true);
    card.SetHealth(huge, BigInt(1), BigInt(100), UnitFaction::Player, true);
    EXPECT_FLOAT_EQ(card.FancyBar->GetLerpValue(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // The bar itself takes any float: not a number is empty.
    card.FancyBar->SetValueImmediate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(card.FancyBar->GetLerpValue(), 0.0f);
}

TEST(UnitHealthBarNumber, UnitBarsShowWholeHealthRoundedUp) {
    struct Case {
        double health;
        const char* shown;
    };
    const Case cases[] = {{0.2, "1"}, {12.0, "12"}, {12.5, "13"}, {0.0, "0"}};
    for (const Case& c : cases) {
        engine::ui::Canvas canvas;
        UnitHealthBar bar;
        bar.Build(canvas, {0, 0}, {80, 14}, false, true);
        ASSERT_NE(bar.NumberText, nullptr);
        bar.SetHealth(BigInt(c.health), BigInt(100), BigInt(100), UnitFaction::Player, true);
        EXPECT_EQ(bar.NumberText->text, c.shown) << c.health;
    }
}

}  // namespace
}  // namespace VorlApp
