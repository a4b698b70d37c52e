/*
 * Runs effect emitters in a small combat world and checks whom they reach, how often, and when
 * they end. A test starts an emitter from an attribute set or from a skill, steps the handler,
 * then reads unit health, the number of live emitters or the emitter in a given slot. Damage takes
 * two stages: the handler's update comes first, then the units update and apply their own effects,
 * so health is read after both. The tests about ids and chained callbacks step the handler alone,
 * because they look at emitter bookkeeping and not at damage.
 */
#include "effects/EffectHandler.h"

#include <gtest/gtest.h>

#include "../battle/CombatTestWorld.h"
#include "balancing/SkillAttributes.h"

namespace {

using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlLib::BigInt;
using VorlLib::EffectAttributes;

// Places three units on the x axis around a filter radius of 2: jelly at 0 is the usual source,
// inside at 1.5 is within reach and outside at 9 is not. An untouched unit has 100 health, so
// expected values are 100 minus the hits that landed.
class EffectHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        jelly = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {0, 0, 0}, &balancing);
        inside = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {1.5f, 0, 0}, &balancing);
        outside = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {9, 0, 0}, &balancing);
        area.filterType = VorlApp::UnitFilter::FilterType::Distance;
        area.distanceAttributes.Max = 2.0f;
        world.random.Seed(combat_test::kSeedFirstDrawOne);
    }

    BigInt Health(VorlApp::Unit* unit) const { return unit->Attributes()->core.health; }

    // The effects part of one simulation frame.
    void Frame() {
        world.Rebuild();
        world.effects.Update(combat_test::CombatWorld::kStep);
        // Dereferences all three units, so a test must not call Frame once one of them has been
        // freed; it has to step world.effects itself from then on.
        for (VorlApp::Unit* unit : {jelly, inside, outside}) {
            unit->UpdateEffects(combat_test::CombatWorld::kStep, nullptr);
            unit->ApplyEffects();
        }
    }

    combat_test::CombatWorld world;
    VorlApp::PlayerUnitBalancing balancing = combat_test::MakeBalancing(100, nullptr);
    VorlApp::Unit* jelly = nullptr;
    VorlApp::Unit* inside = nullptr;
    VorlApp::Unit* outside = nullptr;
    VorlApp::UnitFilter area;
};

// The second Frame is what shows "once": inside ends at 100 - 30 = 70, while a repeated hit would
// leave 40. The callback count and the empty handler show that the emitter retired itself.
TEST_F(EffectHandlerTest, InstantAreaEffectReachesTheUnitsItsFilterFindsOnce) {
    EffectAttributes blast;
    blast.activeEffects = VorlLib::InstantDamage;
    blast.instantDamage.damage = BigInt(30);
    int finished = 0;
    world.effects.StartEffect(&blast, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              &area, UnitFaction::Enemy, nullptr, [&] { ++finished; });
    Frame();
    Frame();
    EXPECT_EQ(Health(inside), BigInt(70));
    EXPECT_EQ(Health(outside), BigInt(100));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(world.effects.NumEffects(), 0);
}

// The first emitter names outside, which lies beyond the radius, and still finds inside through
// the filter. The second names inside, which its filter finds as well.
TEST_F(EffectHandlerTest, AffectedUnitOutsideTheFilterIsReachedDirectlyButOnlyOnce) {
    EffectAttributes hit;
    hit.activeEffects = VorlLib::InstantDamage;
    hit.instantDamage.damage = BigInt(10);
    world.effects.StartEffect(&hit, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly, &area,
                              UnitFaction::Enemy, outside);
    world.effects.StartEffect(&hit, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly, &area,
                              UnitFaction::Enemy, inside);
    Frame();
    EXPECT_EQ(Health(outside), BigInt(90));
    // 100 - 10 - 10 = 80; hitting both as the named unit and as a filter match would give 70.
    EXPECT_EQ(Health(inside), BigInt(80));  // once from each emitter, not twice from the second
}

// While a video plays the battle is stepped with a time step of 0: the instant part of a hit
// still lands once, however many such frames come before, between or after the stepped ones.
TEST_F(EffectHandlerTest, InstantPartLandsOnceWhateverTheTimeStep) {
    EffectAttributes burn;
    burn.activeEffects = VorlLib::InstantDamage | VorlLib::DamageOverTime;
    burn.instantDamage.damage = BigInt(30);
    // The burn ticks at half-second intervals, far enough apart that the health check sees the
    // instant 30 alone.
    burn.damageOverTime = {1.0f, 0.0f, BigInt(1), 0.5f};
    struct Case {
        const char* name;
        std::vector<float> steps;
    };
    const float kStep = combat_test::CombatWorld::kStep;
    const Case cases[] = {
        {"stepped", {kStep, kStep}},
        {"still first", {0.0f, 0.0f, 0.0f, kStep}},
        {"still after", {kStep, 0.0f, 0.0f, 0.0f}},
        {"still only", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    // Each case gets a new target with full health. Targets of earlier cases stay in the world at
    // the same spot, but the null filter limits the emitter to the unit it names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorlApp::Unit* target =
            world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {1.0f, 0, 0}, &balancing);
        world.effects.StartEffect(&burn, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                                  nullptr, UnitFaction::Enemy, target);
        // Frame is not used here because it has a fixed step and does not update this extra
        // target.
        for (float step : c.steps) {
            world.Rebuild();
            world.effects.Update(step);
            target->UpdateEffects(step, nullptr);
            target->ApplyEffects();
        }
        // No tick of the burn is due yet: every case stays below its first half second.
        EXPECT_EQ(Health(target), BigInt(70));
        // Drops the burn so that the next case starts without a leftover emitter.
        world.effects.Clear();
    }
}

// The poison is set up for 10 seconds, so an empty handler after the third frame can only come
// from the source's death, not from the effect running out.
TEST_F(EffectHandlerTest, OverTimeEmitterStopsEarlyWhenItsSourceDies) {
    EffectAttributes poison;
    poison.activeEffects = VorlLib::DamageOverTime;
    poison.damageOverTime = {10.0f, 0.0f, BigInt(1), 0.125f};
    world.effects.StartEffect(&poison, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              &area, UnitFaction::Enemy, nullptr);
    Frame();
    Frame();
    EXPECT_EQ(world.effects.NumEffects(), 1);
    // Killed, not destroyed: the unit object remains, so Frame can still step it.
    jelly->DebugKill();
    Frame();
    EXPECT_EQ(world.effects.NumEffects(), 0);
}

// Attack reaches 2 and Execute 20, so the hit on outside at distance 9 (100 - 25 = 75) proves
// which filter was used.
TEST_F(EffectHandlerTest, SkillFormTakesTheEffectFilterAndTheAffectedFaction) {
    VorlApp::SkillAttributes skill = combat_test::MakeAttackSkill(2.0f, 25);
    skill.Execute = area;
    skill.Execute->distanceAttributes.Max = 20.0f;  // Execute wins over Attack
    world.effects.StartEffect(skill, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              nullptr);
    const auto& effect = world.effects.EffectAt(0);
    // Compares addresses: the emitter points at the skill's own filter instead of copying it, so
    // the skill has to outlive its emitter.
    EXPECT_EQ(effect.filter, &*skill.Execute);
    EXPECT_EQ(effect.affectedFaction, UnitFaction::Enemy);
    Frame();
    EXPECT_EQ(Health(outside), BigInt(75));

    skill.Faction = VorlApp::SkillAttributes::AffectedFaction::Same;
    // The Frame above ended the first emitter, so the new one takes slot 0 again.
    world.effects.StartEffect(skill, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              nullptr);
    EXPECT_EQ(world.effects.EffectAt(0).affectedFaction, UnitFaction::Player);
}

// These emitters have no source, filter or affected unit, and a single update retires each one.
// That keeps the loop to ids and slots.
TEST_F(EffectHandlerTest, IdsWrapAfter32768EmittersAndThePoolIsReused) {
    EffectAttributes nothing;
    nothing.activeEffects = VorlLib::Shield;
    for (int i = 0; i < VorlLib::EffectHandler::kMaxEffectId - 1; ++i) {
        world.effects.StartEffect(&nothing, {}, nullptr, UnitFaction::Player, UnitType::Jelly,
                                  nullptr, UnitFaction::Enemy, nullptr);
        // Retiring the emitter before the next start leaves its slot free, which is why the id
        // 32767 later turns up in slot 0 and not far down the pool.
        world.effects.Update(0.125f);
    }
    EXPECT_EQ(world.effects.NextEffectId(), 32767);
    // Takes the last id, 32767, after which the counter returns to 0.
    world.effects.StartEffect(&nothing, {}, nullptr, UnitFaction::Player, UnitType::Jelly, nullptr,
                              UnitFaction::Enemy, nullptr);
    EXPECT_EQ(world.effects.EffectAt(0).id, 32767);
    EXPECT_EQ(world.effects.NextEffectId(), 0);
    world.effects.Update(0.125f);
    // Slot 0 stays readable after its emitter has ended, so the cleared pointer can be checked
    // below.
    EXPECT_EQ(world.effects.NumEffects(), 0);
    // A freed emitter forgets its source.
    EXPECT_EQ(world.effects.EffectAt(0).attributes, nullptr);
}

TEST_F(EffectHandlerTest, DestroyedObjectsAreNeverReachedAgain) {
    EffectAttributes poison;
    poison.activeEffects = VorlLib::DamageOverTime;
    poison.damageOverTime = {10.0f, 0.0f, BigInt(1), 0.125f};
    // A Jelly's poison on the Bot it hit, and a shell's poison whose shell goes away.
    world.effects.StartEffect(&poison, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              nullptr, UnitFaction::Enemy, outside);
    engine::SceneObject* shell = world.scenes.CreateObject("Shell");
    int shellFinished = 0;
    world.effects.StartEffect(&poison, {}, shell, UnitFaction::Player, UnitType::Jelly, &area,
                              UnitFaction::Enemy, inside, [&] { ++shellFinished; });
    Frame();
    // Outside is beyond the shell emitter's filter, so this loss comes from the Jelly's emitter.
    EXPECT_LT(Health(outside), BigInt(100));

    outside->Owner()->Destroy();
    shell->Destroy();
    // Destroy alone does not free the objects; the scene frame has to run before the handler is
    // stepped, or the test would not cover freed memory.
    world.clock.BeginFrame();
    world.scenes.Frame(world.clock);  // the destroyed objects are freed at the frame's end
    world.effects.Update(combat_test::CombatWorld::kStep);
    world.effects.Update(combat_test::CombatWorld::kStep);
    // The Jelly's emitter lives on without its Bot; the shell's ended without its callback.
    EXPECT_EQ(world.effects.NumEffects(), 1);
    // Losing the affected unit clears the pointer but keeps the emitter, whereas losing the source
    // ends it.
    EXPECT_EQ(world.effects.EffectAt(0).affectedUnit, nullptr);
    EXPECT_EQ(shellFinished, 0);
}

// The callback runs while the handler is retiring an emitter, so a reference into the pool held
// across that call could dangle once the pool grows.
TEST_F(EffectHandlerTest, FinishedCallbackMayStartTheNextEffect) {
    EffectAttributes hit;
    hit.activeEffects = VorlLib::InstantDamage;
    hit.instantDamage.damage = BigInt(5);
    // Enough chained emitters to make the pool grow while one is being retired.
    int chained = 0;
    // Every link starts three emitters but hands the callback to the first alone, so the chain
    // grows by three emitters a link instead of tripling. The limit of 40 bounds it. The copies
    // capture chain, chained and hit by reference, so those locals must outlive the updates.
    std::function<void()> chain = [&] {
        if (++chained < 40) {
            for (int i = 0; i < 3; ++i) {
                world.effects.StartEffect(&hit, {}, jelly->Owner(), UnitFaction::Player,
                                          UnitType::Jelly, nullptr, UnitFaction::Enemy, inside,
                                          i == 0 ? chain : std::function<void()>{});
            }
        }
    };
    world.effects.StartEffect(&hit, {}, jelly->Owner(), UnitFaction::Player, UnitType::Jelly,
                              nullptr, UnitFaction::Enemy, inside, chain);
    for (int i = 0; i < 5; ++i) {
        world.effects.Update(0.125f);
    }
    // A lower bound, because the exact number of links per update is not part of what is tested.
    EXPECT_GT(chained, 3);
}

}  // namespace
