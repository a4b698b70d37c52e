/*
 * Keeps the effects running on one unit and folds them into an EffectState step by step. AddEffect
 * fills a slot or refreshes the one with the same id; UpdateEffects then applies one-off parts,
 * fires ticks, ages each slot and frees those with no over-time part left to run. Live slots are
 * the first _numEffects entries, and those behind them are kept for reuse. The unit's health is
 * only read here: damage, heal, shield and revive are handed over in the state, and each number is
 * also reported through the callback.
 */
#include "effects/EffectContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/UnitAttributes.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace VorlLib {

namespace {
// Draws of a unit without the battle's random source: fixed, so such a unit still replays.
engine::Random& FallbackRandom() {
    // All contexts without a source share this generator, so the order in which they draw decides
    // which values each one gets.
    static engine::Random random(0x65666665637473ull);
    return random;
}

bool CrossesTick(float slotLifetime, float timeStep, float tick) {
    // A tick fires when the step moves into another tick interval. With tick 0.5, lifetime 0.4 and
    // step 0.2, the quotient goes from 0.8 to 1.2 and the floor from 0 to 1. The lower limit also
    // keeps a zero tick from being divided by.
    return tick > 0.001f &&
           std::floor((slotLifetime + timeStep) / tick) != std::floor(slotLifetime / tick);
}
}  // namespace

EffectContext::EffectContext(VorlApp::UnitAttributes* unit, engine::Random* random)
    : _unit(unit), _random(random) {}

float EffectContext::Draw() {
    return (_random != nullptr ? *_random : FallbackRandom()).Value();
}

int EffectContext::Allocate() {
    if (static_cast<size_t>(_numEffects) >= _effects.size()) {
        _effects.emplace_back();
    }
    return _numEffects++;
}

void EffectContext::Free(int index) {
    const int last = _numEffects - 1;
    // The last live slot moves into the gap, so the order of effects can change and index may now
    // hold an effect not yet visited.
    if (index != last) {
        std::swap(_effects[static_cast<size_t>(index)], _effects[static_cast<size_t>(last)]);
    }
    EffectSlot& freed = _effects[static_cast<size_t>(last)];
    freed.parent = nullptr;
    freed.attributes = nullptr;
    freed.parentLife.reset();
    freed.instantPending = false;
    --_numEffects;
}

void EffectContext::Clear() {
    while (_numEffects > 0) {
        Free(_numEffects - 1);
    }
}

void EffectContext::AddEffect(int id, const EffectAttributes* attributes,
                              const EffectModifiers& modifiers, float effectLifetime,
                              engine::SceneObject* parent, VorlApp::UnitFaction sourceFaction,
                              VorlApp::UnitType sourceType) {
    if (attributes == nullptr) {
        return;
    }
    const float slotId = static_cast<float>(id);
    for (int i = 0; i < _numEffects; ++i) {
        EffectSlot& slot = _effects[static_cast<size_t>(i)];
        if (slot.id == slotId) {
            // Only the time since activation restarts, so an effect of 3 seconds refreshed after 2
            // runs 3 more. slotLifetime stays, which keeps the tick rhythm, and so do the first
            // modifiers and attributes.
            slot.effectLifetime = effectLifetime;
            slot.timeSinceActive = 0.0f;
            return;
        }
    }
    EffectSlot& slot = _effects[static_cast<size_t>(Allocate())];
    slot.id = slotId;
    slot.slotLifetime = 0.0f;
    slot.timeSinceActive = 0.0f;
    slot.effectLifetime = effectLifetime;
    slot.instantPending = true;
    slot.modifiers = modifiers;
    slot.sourceFaction = sourceFaction;
    slot.sourceType = sourceType;
    slot.parent = parent;
    // The weak token tells later whether the parent still exists, without keeping it alive.
    slot.parentLife =
        parent != nullptr ? std::weak_ptr<int>(parent->LifeToken()) : std::weak_ptr<int>();
    slot.attributes = attributes;
}

void EffectContext::UpdateEffects(EffectState& state, float timeStep,
                                  const EffectCallback* callback) {
    const BigInt maxHealth = _unit != nullptr ? _unit->core.maxHealth : BigInt::zero;
    const BigInt health = _unit != nullptr ? _unit->core.health : BigInt::zero;
    // Shrinks as heals are reported, so the shown numbers never add up to more than the gap. At 70
    // of 100 health, two heals of 20 show 20 and 10, while the heal total is 40.
    BigInt missing = maxHealth - health;
    BigInt damage;
    BigInt heal;
    BigInt shield;
    BigInt revive;
    bool newDamage = false;
    auto report = [&](const BigInt& value, bool critical, Element element, EffectType type,
                      engine::SceneObject* parent) {
        if (callback != nullptr && *callback) {
            (*callback)(value, critical, element, type, _unit, parent);
        }
    };

    int i = 0;
    while (i < _numEffects) {
        EffectSlot& slot = _effects[static_cast<size_t>(i)];
        const EffectAttributes& effect = *slot.attributes;
        // A destroyed parent is dropped before the pointer can reach the callback.
        if (slot.parent != nullptr && slot.parentLife.expired()) {
            slot.parent = nullptr;
        }
        // Only ever switched on here; this method does not clear it.
        state.hasJellyDamage |= slot.sourceType == VorlApp::UnitType::Jelly;
        const bool first =
            slot.instantPending && slot.slotLifetime == 0.0f && slot.effectLifetime == 0.0f;
        // Cleared at once, because a step of zero length leaves slotLifetime at 0 and would
        // otherwise fire the one-off parts again.
        slot.instantPending = false;

        if (first) {
            if (effect.IsActive(InstantDamage)) {
                const float chance = effect.instantDamage.critChance +
                                     slot.modifiers.critChanceAddend + state.critModifyAddend;
                const bool critical = Draw() <= chance;
                // Damage 10 with a critical hit, damage factor 1.5 and defence factor 0.5 gives 10
                // * 2 * 1.5 * 0.5 = 15. The defence factor may already have been changed by an
                // effect earlier in this loop.
                const BigInt d = effect.instantDamage.damage * (critical ? 2.0f : 1.0f) *
                                 slot.modifiers.damageFactor * state.defenseModifyFactor;
                damage += d;
                report(d, critical, effect.element, InstantDamage, slot.parent);
                newDamage = true;
            }
            if (effect.IsActive(InstantHeal)) {
                const BigInt h =
                    effect.instantHeal.absoluteHeal + maxHealth * effect.instantHeal.relativeHeal;
                heal += h;
                const BigInt shown = BigInt::Min(h, missing);
                missing = missing - shown;
                report(shown, false, effect.element, InstantHeal, slot.parent);
            }
            if (effect.IsActive(Shield)) {
                shield += effect.shield.absoluteShield + maxHealth * effect.shield.relativeShield;
            }
            // The draw is made only for an active stun, so other effects do not use up a random
            // number here.
            if (effect.IsActive(Stun) && effect.stun.chance >= Draw()) {
                state.stunDuration = std::max(state.stunDuration, effect.stun.duration);
            }
            if (effect.IsActive(Tempo)) {
                const float factor = effect.tempo.factor;
                const float duration = effect.tempo.duration;
                // Speed-ups and slow-downs are kept apart, so one does not replace the other; a
                // factor of exactly 1 changes neither.
                if (factor > 1.0f &&
                    EffectState::IsStronger(state.tempoIncreaseFactor, state.tempoIncreaseDuration,
                                            factor, duration)) {
                    state.tempoIncreaseFactor = factor;
                    state.tempoIncreaseDuration = duration;
                } else if (factor < 1.0f &&
                           EffectState::IsStronger(state.tempoDecreaseFactor,
                                                   state.tempoDecreaseDuration, factor, duration)) {
                    state.tempoDecreaseFactor = factor;
                    state.tempoDecreaseDuration = duration;
                }
            }
            // On equal durations the later effect wins and its faction takes over.
            if (effect.IsActive(MindControl) && effect.mindControl.duration >= state.mindDuration) {
                state.mindDuration = effect.mindControl.duration;
                state.mindFaction = slot.sourceFaction;
            }
            if (effect.IsActive(AttackModify) &&
                EffectState::IsStronger(state.attackModifyFactor, state.attackModifyDuration,
                                        effect.attackModify.factor, effect.attackModify.duration)) {
                state.attackModifyFactor = effect.attackModify.factor;
                state.attackModifyDuration = effect.attackModify.duration;
            }
            if (effect.IsActive(DefenseModify) &&
                EffectState::IsStronger(state.defenseModifyFactor, state.defenseModifyDuration,
                                        effect.defenseModify.factor,
                                        effect.defenseModify.duration)) {
                state.defenseModifyFactor = effect.defenseModify.factor;
                state.defenseModifyDuration = effect.defenseModify.duration;
            }
            if (effect.IsActive(Revive)) {
                // Assigned, not summed: with several revives in one step the last one processed
                // counts.
                revive = effect.revive.absoluteHeal + maxHealth * effect.revive.relativeHeal;
            }
            // Strength is addend times duration: 0.2 for 5 seconds (1.0) replaces 0.3 for 3
            // seconds (0.9).
            if (effect.IsActive(CritModify) &&
                effect.critModify.addend * effect.critModify.duration >
                    state.critModifyAddend * state.critModifyDuration) {
                state.critModifyAddend = effect.critModify.addend;
                state.critModifyDuration = effect.critModify.duration;
            }
        }

        // An effect without an over-time part stays false and is freed in the step that applied
        // it; its timed changes live on in the state.
        bool keep = false;
        if (effect.IsActive(DamageOverTime)) {
            const auto& dot = effect.damageOverTime;
            if (CrossesTick(slot.slotLifetime, timeStep, dot.tick)) {
                const BigInt d =
                    dot.damagePerTick * slot.modifiers.damageFactor * state.defenseModifyFactor;
                damage += d;
                report(d, false, effect.element, DamageOverTime, slot.parent);
                // Ticks count as new damage only in the effect's first step.
                newDamage |= first;
            }
            keep |= slot.timeSinceActive <= dot.duration;
        }
        if (effect.IsActive(HealOverTime)) {
            const auto& hot = effect.healOverTime;
            if (CrossesTick(slot.slotLifetime, timeStep, hot.tick)) {
                heal += hot.amountPerTick;
                const BigInt shown = BigInt::Min(hot.amountPerTick, missing);
                missing = missing - shown;
                report(shown, false, effect.element, HealOverTime, slot.parent);
            }
            keep |= slot.timeSinceActive <= hot.duration;
        }

        slot.slotLifetime += timeStep;
        slot.timeSinceActive += timeStep;
        if (keep) {
            ++i;
        } else {
            // i stays put, because Free may have moved an unprocessed slot to this index.
            Free(i);
        }
    }

    // These replace the last step's totals, so a step without effects resets them to zero.
    state.damage = damage;
    state.heal = heal;
    state.shield = shield;
    state.revive = revive;
    state.hasNewDamageEffect = newDamage;
}

}  // namespace VorlLib
