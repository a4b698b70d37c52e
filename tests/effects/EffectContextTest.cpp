/*
 * Checks how effects placed on one unit turn into per-frame totals and timed modifiers. Add puts
 * an effect into a slot of the context under an id, and Update advances the slots, writes the
 * outcome to an EffectState and reports shown values through a callback. The state is what combat
 * would apply; the callback is what a player would see, and the two can differ. Random draws come
 * from a seeded generator, so critical hits are predictable. Timed modifiers run down in a
 * separate call, UpdateDurations.
 */
#include "effects/EffectContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "../battle/CombatTestWorld.h"
#include "battle/UnitAttributes.h"
#include "engine/Random.h"

namespace {

using VorlLib::BigInt;
using VorlLib::EffectAttributes;
using VorlLib::EffectContext;
using VorlLib::EffectState;

// One callback report, holding the arguments that the tests compare.
struct Reported {
    BigInt value;
    bool critical;
    VorlLib::EffectType type;
};

// One unit's effect slots with a health of 50 / 100.
class EffectContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        unit.core.maxHealth = BigInt(100);
        // Half health leaves 50 missing, which the heal test depends on.
        unit.core.health = BigInt(50);
        callback = [this](BigInt value, bool critical, VorlLib::Element, VorlLib::EffectType type,
                          VorlApp::UnitAttributes* target, engine::SceneObject*) {
            // Every report must name the unit that owns the context.
            EXPECT_EQ(target, &unit);
            reported.push_back({value, critical, type});
        };
    }

    // The effect is handed on by address, so the tests keep it in a named local that outlives its
    // slot and not in a temporary. The same id again refreshes a slot, and a new id takes another.
    void Add(const EffectAttributes& effect, int id = 1, float effectLifetime = 0.0f,
             VorlLib::EffectModifiers modifiers = {}) {
        context.AddEffect(id, &effect, modifiers, effectLifetime, nullptr,
                          VorlApp::UnitFaction::Enemy, VorlApp::UnitType::Robot_Heavy);
    }
    // The default step of 0.125 is an exact binary fraction, so sums of it reach limits such as
    // 4.0 without rounding error.
    void Update(float timeStep = 0.125f) { context.UpdateEffects(state, timeStep, &callback); }

    VorlApp::UnitAttributes unit;
    engine::Random random{3};
    // Takes the addresses of unit and random, which must therefore stay declared above it.
    EffectContext context{&unit, &random};
    EffectState state;
    VorlLib::EffectCallback callback;
    std::vector<Reported> reported;
};

EffectAttributes Damage(int damage, float critChance) {
    EffectAttributes effect;
    effect.activeEffects = VorlLib::InstantDamage;
    effect.instantDamage.damage = BigInt(damage);
    effect.instantDamage.critChance = critChance;
    return effect;
}

TEST_F(EffectContextTest, CriticalHitDoublesAndADrawOfExactlyZeroIsCriticalAtChanceZero) {
    struct Case {
        uint64_t seed;
        float critChance;
        bool critical;
    };
    // A hit is critical when the draw is at or below the chance. That is why a draw of 0 counts at
    // chance 0, and the highest draw misses 0.999 but meets 1.
    const Case cases[] = {
        {combat_test::kSeedFirstDrawZero, 0.0f, true},
        {combat_test::kSeedFirstDrawOne, 0.999f, false},
        {combat_test::kSeedFirstDrawOne, 1.0f, true},
    };
    for (const Case& c : cases) {
        // Seeding anew in each round makes the critical roll the first draw of the sequence that
        // the seed was picked for.
        random.Seed(c.seed);
        reported.clear();
        EffectAttributes effect = Damage(10, c.critChance);
        Add(effect, 1);
        Update();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].critical, c.critical) << c.seed << " " << c.critChance;
        EXPECT_EQ(state.damage, BigInt(c.critical ? 20 : 10));
        EXPECT_TRUE(state.hasNewDamageEffect);
        // An instant-only slot goes after its one application.
        EXPECT_EQ(context.NumEffects(), 0);
    }
}

TEST_F(EffectContextTest, DamageScalesWithTheSourceAndTheTargetsDefence) {
    random.Seed(combat_test::kSeedFirstDrawOne);  // no crit
    state.defenseModifyFactor = 0.5f;
    const EffectAttributes hit = Damage(40, 0.0f);
    Add(hit, 1, 0.0f, {1.5f, 0.0f});
    Update();
    // 40 x 1.5 from the source x 0.5 from the target's defence gives 30.
    EXPECT_EQ(state.damage, BigInt(30));
}

TEST_F(EffectContextTest, LaterDeliveriesOfAnEmitterRefreshTheSlotAndSkipTheInstantParts) {
    random.Seed(combat_test::kSeedFirstDrawOne);
    const EffectAttributes hit = Damage(10, 0.0f);
    // Reached first in the emitter's second frame (an area effect entered late).
    Add(hit, 5, 0.125f);
    // The slot is new, but the emitter is already 0.125 s old. The instant damage belongs to the
    // emitter's first moment, so it is neither counted nor reported.
    Update();
    EXPECT_EQ(state.damage, BigInt(0));
    EXPECT_TRUE(reported.empty());
}

TEST_F(EffectContextTest, HealShowsOnlyWhatWasMissingButCountsInFull) {
    EffectAttributes heal;
    heal.element = VorlLib::Element::Heal;
    heal.activeEffects = VorlLib::InstantHeal;
    heal.instantHeal.absoluteHeal = BigInt(20);
    heal.instantHeal.relativeHeal = 0.2f;  // + 20 of 100
    Add(heal, 1);
    Add(heal, 2);
    Update();
    // Each heal is worth 20 + 0.2 x 100 = 40, and the state adds up both without regard to the
    // maximum health.
    EXPECT_EQ(state.heal, BigInt(80));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].value, BigInt(40));
    EXPECT_EQ(reported[1].value, BigInt(10));  // only 10 of the missing 50 were left
}

TEST_F(EffectContextTest, AreaDamageOverTimeTicksOnTheSlotClockForItsDurationAfterTheLastRefresh) {
    EffectAttributes dot;
    dot.activeEffects = VorlLib::DamageOverTime;
    dot.damageOverTime = {3.0f, 1.0f, BigInt(2), 0.5f};
    // The emitter refreshes the slot every frame while its lifetime is below 3 s.
    int ticks = 0;
    float slotLife = 0.0f;
    // Runs 24 times, with emitter ages from 0 to 2.875, so the last refresh comes one step before
    // the 3 s are reached.
    for (float emitter = 0.0f; emitter < 3.0f; emitter += 0.125f) {
        Add(dot, 9, emitter);
        Update();
        ticks += static_cast<int>(reported.size());
        reported.clear();
        slotLife += 0.125f;
    }
    while (context.NumEffects() > 0) {
        Update();
        ticks += static_cast<int>(reported.size());
        reported.clear();
        slotLife += 0.125f;
        // Ends the test if the slot never expires, which would otherwise loop forever.
        ASSERT_LT(slotLife, 10.0f);
    }
    // The slot lives 3 s refreshed plus 1 s after the last refresh, and ticks every 0.5 s.
    EXPECT_NEAR(slotLife, 4.125f, 1e-4f);
    // The slot lasts 33 steps of 0.125 s, and the ticks fall at 0.5, 1.0 and so on up to 4.0,
    // which makes 8. Refreshing must not restart the tick clock, or the count would be lower.
    EXPECT_EQ(ticks, 8);
}

TEST_F(EffectContextTest, TicksShorterThanAMillisecondNeverFire) {
    EffectAttributes dot;
    dot.activeEffects = VorlLib::DamageOverTime | VorlLib::HealOverTime;
    dot.damageOverTime = {0.0f, 1.0f, BigInt(2), 0.0005f};
    dot.healOverTime = {0.0f, 1.0f, BigInt(2), 0.0f};
    Add(dot);
    // Four steps make 0.5 s, well inside the 1 s duration, so silence here comes from the tiny
    // intervals and not from an expired slot.
    for (int i = 0; i < 4; ++i) {
        Update();
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(EffectContextTest, TimedModifiersReplaceOnlyWhenStronger) {
    EffectAttributes weak;
    weak.activeEffects = VorlLib::AttackModify | VorlLib::CritModify | VorlLib::Tempo;
    weak.attackModify = {5.0f, 1.2f};
    weak.critModify = {4.0f, 0.1f};
    weak.tempo = {2.0f, 0.5f};
    EffectAttributes strong;
    strong.activeEffects = VorlLib::AttackModify | VorlLib::CritModify | VorlLib::Tempo;
    strong.attackModify = {4.0f, 1.5f};  // 0.5 x 4 > 0.2 x 5
    strong.critModify = {1.0f, 0.3f};    // 0.3 < 0.4: stays
    strong.tempo = {2.0f, 2.0f};         // an increase: the decrease pair stays
    // The weaker set goes in first, so each stronger value has something to replace. Strength is
    // the distance from the neutral value times the duration: the attack pair scores 1.0 against
    // 2.0 and is replaced.
    Add(weak, 1);
    Update();
    Add(strong, 2);
    Update();
    EXPECT_FLOAT_EQ(state.attackModifyFactor, 1.5f);
    // Still the full 4 s after an update, because UpdateEffects does not run the modifier
    // durations down.
    EXPECT_FLOAT_EQ(state.attackModifyDuration, 4.0f);
    EXPECT_FLOAT_EQ(state.critModifyAddend, 0.1f);
    EXPECT_FLOAT_EQ(state.tempoDecreaseFactor, 0.5f);
    EXPECT_FLOAT_EQ(state.tempoIncreaseFactor, 2.0f);

    // The current factor and duration come first, then the candidate's. Here 0.2 x 5 = 1.0 loses
    // to 0.5 x 4 = 2.0.
    EXPECT_TRUE(EffectState::IsStronger(1.2f, 5.0f, 1.5f, 4.0f));
    EXPECT_FALSE(EffectState::IsStronger(1.5f, 4.0f, 1.2f, 5.0f));
    EXPECT_TRUE(EffectState::IsStronger(1.0f, 0.0f, 0.8f, 1.0f));  // slowdowns count too

    // Leaves 0.125 s of both 4 s modifiers, while the 2 s tempo runs out and returns to its
    // neutral 1.
    state.UpdateDurations(3.875f);
    EXPECT_FLOAT_EQ(state.attackModifyFactor, 1.5f);
    EXPECT_FLOAT_EQ(state.critModifyAddend, 0.1f);
    EXPECT_FLOAT_EQ(state.tempoIncreaseFactor, 1.0f);  // its 2 s are over
    // A duration that reaches exactly 0 is over.
    state.UpdateDurations(0.125f);
    EXPECT_FLOAT_EQ(state.attackModifyFactor, 1.0f);
    EXPECT_FLOAT_EQ(state.critModifyAddend, 0.0f);
}

TEST_F(EffectContextTest, StunMindControlAndRevive) {
    EffectAttributes effect;
    effect.activeEffects = VorlLib::Stun | VorlLib::MindControl | VorlLib::Revive;
    effect.stun = {2.0f, 1.0f};
    effect.mindControl = {3.0f, 0.0f};  // applied without a chance roll
    effect.revive = {BigInt(10), 0.5f};
    Add(effect);
    Update();
    EXPECT_FLOAT_EQ(state.stunDuration, 2.0f);
    EXPECT_FLOAT_EQ(state.mindDuration, 3.0f);
    EXPECT_EQ(state.mindFaction, VorlApp::UnitFaction::Enemy);
    // 10 plus half of the maximum health of 100.
    EXPECT_EQ(state.revive, BigInt(60));
    // The totals are rewritten every frame.
    Update();
    EXPECT_EQ(state.revive, BigInt(0));
}

TEST_F(EffectContextTest, SlotPoolIsReusedWithoutGrowing) {
    EffectAttributes dot;
    dot.activeEffects = VorlLib::DamageOverTime;
    dot.damageOverTime = {0.0f, 0.2f, BigInt(1), 0.1f};
    for (int id = 0; id < 3; ++id) {
        // Three different ids take three slots, though all share the same attributes.
        Add(dot, id);
    }
    Update();
    // One step of 0.125 s is shorter than the 0.2 s duration, so all three are still active.
    EXPECT_EQ(context.NumEffects(), 3);
    for (int round = 0; round < 20; ++round) {
        // Each round waits until the slots have run out and then adds three under new ids, 100 to
        // 102 up to 157 to 159. The new effects can thus use freed slots and cannot refresh old
        // ones.
        while (context.NumEffects() > 0) {
            Update();
        }
        for (int id = 0; id < 3; ++id) {
            Add(dot, 100 + round * 3 + id);
        }
    }
    EXPECT_EQ(context.NumEffects(), 3);
    // Freed slots drop their references.
    context.Clear();
    // Slot 0 can still be looked at after Clear; what must be gone is its pointer to the
    // attributes.
    EXPECT_EQ(context.Slot(0).attributes, nullptr);
}

}  // namespace
