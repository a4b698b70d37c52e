/*
 * Checks the Zap at three levels: the camera's mapping between screen and battlefield, taps in a
 * whole headless game, and UseZap called on the battle manager. In the game a tap raises an event
 * with a viewport point, which picks the target at once; the following step fires the zap, takes
 * the energy and counts the usage. On the manager a zap's damage is read from the Bots' health
 * after one more frame. Expected costs, rates and damage come from the balancing data, so the
 * tests follow changes to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "balancing/ZapBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleTestWorld.h"
#include "battle/HeadlessBattle.h"
#include "presentation/VfxPool.h"
#include "tutorial/TutorialManager.h"

namespace {

using battle_test::BattleWorld;
using battle_test::HeadlessBattle;
using VorlApp::BattleManager;
using VorlApp::Unit;
using VorlApp::UnitFaction;
using VorlApp::UnitType;

TEST(BattleCamera, ViewportAndBattlefieldMapBothWays) {
    engine::FrameRunner runner;
    engine::SceneObject* object = runner.Scenes().CreateObject("UnitCamera");
    object->GetTransform().SetPosition({2.0f, 3.0f, -30.0f});
    auto* camera = object->AddComponent<VorlApp::BattleCamera>();
    camera->OrthographicSize = 5.0f;
    camera->Aspect = 2.0f;
    struct Case {
        engine::Vector2 viewport;
        engine::Vector3 battlefield;
    };
    // A size of 5 is half the height of the view, and with aspect 2 half its width is 10. Around
    // the camera at (2, 3) the corner (0, 0) is (2 - 10, 3 - 5) = (-8, -2), and (0.75, 0.25) is (2
    // + 5, 3 - 2.5) = (7, 0.5). The camera's depth of -30 does not enter; battlefield points have
    // z = 0.
    const Case cases[] = {
        {{0.5f, 0.5f}, {2.0f, 3.0f, 0.0f}},
        {{0.0f, 0.0f}, {-8.0f, -2.0f, 0.0f}},
        {{1.0f, 1.0f}, {12.0f, 8.0f, 0.0f}},
        {{0.75f, 0.25f}, {7.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera->ViewportToBattlefield(c.viewport), c.battlefield);
        EXPECT_EQ(camera->BattlefieldToViewport(c.battlefield), c.viewport);
    }
    // A view without any extent cannot be divided by, so each point maps to the centre of the
    // screen.
    camera->OrthographicSize = 0.0f;
    EXPECT_EQ(camera->BattlefieldToViewport({40.0f, 1.0f, 0.0f}), (engine::Vector2{0.5f, 0.5f}));
}

// The Zap in a running game, with the Bots of the first wave on the field.
struct ZapInGame : HeadlessBattle {
    // Brings the game to the encounter, with or without Jellies. It returns void because gtest's
    // fatal assertions require that.
    void StartWithBots(bool jellies) {
        Start();
        if (jellies) {
            PlaceJellies(2, 1);
        }
        ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 900));
        ASSERT_FALSE(Bots().empty());
        // Long past the recharge delay of the start.
        game->RunFor(0.1);
    }
    const VorlApp::ZapBalancing& Zap() { return *Data().Zap; }
    // A reference into the player's data, so tests can set the energy as well as read it.
    float& Energy() { return PlayerData().zap.currentZapEnergy; }
    int Usages() { return PlayerData().statistic.numZapUsages; }
    engine::Vector2 ViewportOf(const Unit& unit) {
        return Controller()->UnitCamera->BattlefieldToViewport(unit.Position());
    }
    void Tap(engine::Vector2 viewport) { UiData().zapData.ExecuteZap->Raise(viewport); }
    // Counts running effects by template name, which tells tapped zaps (Vfx_Zap) from automatic
    // ones (Vfx_AutoZap).
    int PlayingEffects(const std::string& name) {
        int count = 0;
        for (const VorlApp::VfxController* effect : Controller()->Effects->ActiveEffects()) {
            count += effect->Template.name == name ? 1 : 0;
        }
        return count;
    }
    // The energy regained in a single frame: rate per second times frame time.
    float RechargeStep() {
        return VorlApp::ZapBalancing::CalculateZapEnergyRechargeRate(Zap(), 0) *
               game->Runner().Clock().DeltaTime();
    }
};

TEST_F(ZapInGame, ATapOnABotZapsThatBotAndPaysTheCost) {
    StartWithBots(true);
    Unit* bot = Bots().back();
    Tap(ViewportOf(*bot));
    EXPECT_EQ(Controller()->GetZapTarget(), bot);
    // Read after the tap but before the step, so the test also shows that the cost is taken in the
    // step and not by the tap.
    const float before = Energy();
    game->Step();
    EXPECT_EQ(Usages(), 1);
    EXPECT_FLOAT_EQ(Energy(), before - VorlApp::ZapBalancing::CalculateZapEnergyCost(Zap()));
    EXPECT_EQ(PlayingEffects("Vfx_Zap"), 1);
    EXPECT_EQ(UiData().zapData.currentZapEnergy, Energy());
    EXPECT_EQ(UiData().zapData.maxZapEnergy,
              VorlApp::ZapBalancing::CalculateZapMaxEnergy(Zap(), 0));

    // Energy comes back only once the recharge delay has passed since that zap.
    const float afterZap = Energy();
    const float delay = VorlApp::ZapBalancing::CalculateZapRechargeDelay(Zap());
    // 0.9 of the delay brings nothing back. The second run reaches 1.1 of it plus half a second,
    // so recharging has begun.
    game->RunFor(delay * 0.9);
    EXPECT_FLOAT_EQ(Energy(), afterZap);
    game->RunFor(delay * 0.2 + 0.5);
    EXPECT_GT(Energy(), afterZap);
}

TEST_F(ZapInGame, WithTooLittleEnergyATapDoesNothingAndTheEnergyKeepsRecharging) {
    StartWithBots(true);
    const float cost = VorlApp::ZapBalancing::CalculateZapEnergyCost(Zap());
    Energy() = cost * 0.5f;
    Tap(ViewportOf(*Bots().front()));
    game->Step();
    EXPECT_EQ(Usages(), 0);
    EXPECT_EQ(PlayingEffects("Vfx_Zap"), 0);
    // The energy grows by exactly one step of recharge: a tap that fails takes no energy and does
    // not start a new recharge delay.
    EXPECT_FLOAT_EQ(Energy(), cost * 0.5f + RechargeStep());
}

TEST_F(ZapInGame, ATapBesideTheBotsWithoutAnyJellyFailsAndCostsNothing) {
    StartWithBots(false);
    const float before = Energy();
    // With no Jelly placed, a tap away from the Bots finds no target, whereas with Jellies the
    // same tap picks a random Bot.
    Tap({0.0f, 0.0f});
    EXPECT_EQ(Controller()->GetZapTarget(), nullptr);
    game->Step();
    EXPECT_EQ(Usages(), 0);
    EXPECT_GE(Energy(), before);
}

TEST_F(ZapInGame, RechargingMayPassTheMaximumByLessThanOneStepAndThenStops) {
    StartWithBots(true);
    const float maxEnergy = VorlApp::ZapBalancing::CalculateZapMaxEnergy(Zap(), 0);
    // Starting half a step below the maximum, one step ends half a step above it. From there the
    // energy must stand still, neither growing nor being cut back to the maximum.
    Energy() = maxEnergy - RechargeStep() * 0.5f;
    game->Step();
    EXPECT_GT(Energy(), maxEnergy);
    EXPECT_LT(Energy(), maxEnergy + RechargeStep());
    const float over = Energy();
    game->Run(30);
    EXPECT_EQ(Energy(), over);
}

TEST_F(ZapInGame, WhileTheTutorialPausesTheBattleTapsStillZapButAutomaticZapsWait) {
    StartWithBots(true);
    // An automatic-Zap ad boost runs (its timer keeps it on).
    PlayerData().ads.addBoosts.autoZapsPerSecond = 5.0f;
    PlayerData().ads.adBoostActiveSeconds = 300.0;
    // The test writes the tutorials' wish itself: the tutorial manager, which writes the wishes
    // afresh every frame, stands aside.
    auto* tutorials = game->Runner().Scenes().FindObjectOfType<VorlApp::TutorialManager>();
    ASSERT_NE(tutorials, nullptr);
    tutorials->SetEnabled(false);
    StateData().tutorialData.pauseBattle = true;
    game->RunFor(1.0);
    EXPECT_EQ(PlayingEffects("Vfx_AutoZap"), 0);

    // A tap beside the Bots zaps one of them at random.
    Tap({0.0f, 0.0f});
    game->Step();
    EXPECT_EQ(Usages(), 1);
    EXPECT_EQ(PlayingEffects("Vfx_Zap"), 1);

    StateData().tutorialData.pauseBattle = false;
    // Taken after the tapped zap was paid for, so automatic zaps that cost energy would show as a
    // drop below this value.
    const float energy = Energy();
    game->RunFor(0.5);
    EXPECT_GT(PlayingEffects("Vfx_AutoZap"), 0);
    // Automatic zaps cost nothing and are not counted.
    EXPECT_EQ(Usages(), 1);
    EXPECT_GE(Energy(), energy);
}

TEST_F(ZapInGame, WithoutAutomaticZapRateThereAreNoAutomaticZaps) {
    StartWithBots(true);
    PlayerData().ads.addBoosts.autoZapsPerSecond = 0.0005f;
    game->RunFor(3.0);
    // The interval comes out as 0, not as 1 / 0.0005 = 2000 seconds, and an interval of 0 stands
    // for no automatic zaps at all.
    EXPECT_EQ(PlayerData().compoundBoosts.secondsPerAutoZap, 0.0f);
    EXPECT_EQ(PlayingEffects("Vfx_AutoZap"), 0);
}

// UseZap itself, on the manager.
struct ZapOnTheManager : ::testing::Test {
    BattleWorld world;

    void SetUp() override {
        // Two Bots with 140 health each, so a test can tell the one that was hit from the one that
        // was not.
        world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Heavy, 1, 0, 140),
                             BattleWorld::SavedBot(UnitType::Robot_Heavy, 1, 1, 140)};
        world.SetJellies({{1, 1, 100}});
        world.StartManager();
        // The tests compare exact health values, so nothing but the zap may do damage during the
        // encounter.
        world.HoldFire();
        ASSERT_TRUE(world.RunUntilState(BattleManager::State::Battle_PlayEncounter));
        world.Frame();
    }
    VorlLib::BigInt TotalBotHealth() {
        VorlLib::BigInt total;
        for (Unit* bot : world.UnitsOf(UnitFaction::Enemy)) {
            total += bot->Attributes()->core.health;
        }
        return total;
    }
};

TEST_F(ZapOnTheManager, TheStrengthMultipliesTheSkillsDamageOnTheTarget) {
    // The second Bot is chosen on purpose: the first must keep its 140, which shows that the given
    // target is respected.
    Unit* target = world.UnitsOf(UnitFaction::Enemy).at(1);
    const VorlLib::BigInt before = target->Attributes()->core.health;
    ASSERT_TRUE(world.manager->UseZap(2.0f, false, target));
    // The damage reaches the health in the next frame, not inside UseZap.
    world.Frame();
    const VorlLib::BigInt damage =
        battle_test::Shipped().Zap->ZapSkillAttributes->Effect.instantDamage.damage * 2;
    EXPECT_EQ(target->Attributes()->core.health, before - damage);
    EXPECT_EQ(world.UnitsOf(UnitFaction::Enemy).at(0)->Attributes()->core.health,
              VorlLib::BigInt(140));
}

TEST_F(ZapOnTheManager, WithoutATargetARandomBotTheFilterAcceptsIsHit) {
    const VorlLib::BigInt before = TotalBotHealth();
    ASSERT_TRUE(world.manager->UseZap(1.0f, true, nullptr));
    world.Frame();
    // Which Bot is hit is random, so the sum over both is compared; it must fall by the damage of
    // exactly one zap.
    EXPECT_EQ(TotalBotHealth(),
              before - battle_test::Shipped().Zap->ZapSkillAttributes->Effect.instantDamage.damage);
}

TEST_F(ZapOnTheManager, WithoutATargetAndWithoutAnyJellyNothingIsHit) {
    // Removes the Jellies and lets two frames pass; the assertion makes sure they are gone before
    // the zap is tried.
    world.entries.clear();
    world.Frames(2);
    ASSERT_TRUE(world.SavedJellies().empty());
    const VorlLib::BigInt before = TotalBotHealth();
    EXPECT_FALSE(world.manager->UseZap(1.0f, true, nullptr));
    world.Frame();
    EXPECT_EQ(TotalBotHealth(), before);
}

}  // namespace
