/*
 * Runs a pool of emitters that hand their effect to units once per Update. StartEffect fills a
 * pool entry; Update delivers it, ages it, and either keeps it or frees it and runs its finished
 * callback. Delivery comes before ageing, so an effect with no over-time part still reaches its
 * targets once. Live emitters fill the front of the pool without gaps, and indices move when one
 * is freed. The parent and the affected unit are raw pointers, so their life tokens are checked
 * before either is used.
 */
#include "effects/EffectHandler.h"

#include <utility>

#include "balancing/SkillAttributes.h"
#include "battle/FilterImpl.h"
#include "battle/Unit.h"
#include "effects/EffectCallback.h"
#include "engine/SceneObject.h"

namespace VorlLib {

namespace {
// An emitter dies with its source; a source that is no unit (a projectile, the Zap object)
// counts as alive.
bool IsParentAlive(const engine::SceneObject* parent) {
    if (parent == nullptr) {
        return true;
    }
    const VorlApp::Unit* unit = parent->GetComponent<VorlApp::Unit>();
    return unit == nullptr || unit->IsAlive();
}

// The longer of the two over-time parts decides, and the comparison is strict: with a lifetime of
// 1.0 and steps of 0.5, the emitter delivers at 0 and 0.5 and ends when its age reaches 1.0.
bool IsRunning(const EffectAttributes& effect, float lifetime) {
    return (effect.IsActive(DamageOverTime) && effect.damageOverTime.effectLifetime > lifetime) ||
           (effect.IsActive(HealOverTime) && effect.healOverTime.effectLifetime > lifetime);
}
}  // namespace

// A reused entry keeps old values in the fields Free leaves alone, so StartEffect must set every
// field. Growing the pool can move the entries, which invalidates references into it.
int EffectHandler::Allocate() {
    if (static_cast<size_t>(_numEffects) >= _effects.size()) {
        _effects.emplace_back();
    }
    return _numEffects++;
}

// Swaps the last live emitter into the gap, so the order is not kept. Dropping the callback here
// also releases whatever it captured.
void EffectHandler::Free(int index) {
    const int last = _numEffects - 1;
    if (index != last) {
        std::swap(_effects[static_cast<size_t>(index)], _effects[static_cast<size_t>(last)]);
    }
    Effect& freed = _effects[static_cast<size_t>(last)];
    freed.attributes = nullptr;
    freed.parent = nullptr;
    freed.affectedUnit = nullptr;
    freed.filter = nullptr;
    freed.finishedCallback = nullptr;
    freed.parentLife.reset();
    freed.affectedLife.reset();
    --_numEffects;
}

void EffectHandler::Clear() {
    // Freeing from the end means Free never has to swap.
    while (_numEffects > 0) {
        Free(_numEffects - 1);
    }
}

void EffectHandler::StartEffect(const EffectAttributes* attributes,
                                const EffectModifiers& modifiers, engine::SceneObject* parent,
                                VorlApp::UnitFaction sourceFaction, VorlApp::UnitType sourceType,
                                const VorlApp::UnitFilter* filter,
                                VorlApp::UnitFaction affectedFaction, VorlApp::Unit* affectedUnit,
                                std::function<void()> callback) {
    // Without attributes nothing starts: no id is used up and the callback is dropped without
    // running.
    if (attributes == nullptr) {
        return;
    }
    Effect& effect = _effects[static_cast<size_t>(Allocate())];
    effect.id = _nextEffectId;
    effect.lifetime = 0.0f;
    effect.attributes = attributes;
    effect.modifiers = modifiers;
    effect.parent = parent;
    effect.sourceFaction = sourceFaction;
    effect.sourceType = sourceType;
    effect.affectedUnit = affectedUnit;
    effect.affectedFaction = affectedFaction;
    effect.filter = filter;
    effect.finishedCallback = std::move(callback);
    effect.parentLife =
        parent != nullptr ? std::weak_ptr<int>(parent->LifeToken()) : std::weak_ptr<int>();
    effect.affectedLife = affectedUnit != nullptr ? std::weak_ptr<int>(affectedUnit->LifeToken())
                                                  : std::weak_ptr<int>();
    // Ids run from 0 to 32767 and then start again at 0, so an id is unique only among that many
    // consecutive starts.
    _nextEffectId = (_nextEffectId + 1) % kMaxEffectId;
}

void EffectHandler::StartEffect(const VorlApp::SkillAttributes& skill,
                                const EffectModifiers& modifiers, engine::SceneObject* parent,
                                VorlApp::UnitFaction sourceFaction, VorlApp::UnitType sourceType,
                                VorlApp::Unit* affectedUnit, std::function<void()> callback) {
    // The emitter keeps the address of the skill's own Effect member, so the skill record must
    // stay in place while the emitter lives.
    StartEffect(&skill.Effect, modifiers, parent, sourceFaction, sourceType,
                skill.GetEffectFilter(),
                VorlApp::SkillAttributes::GetAffectedFaction(sourceFaction, skill.Faction),
                affectedUnit, std::move(callback));
}

void EffectHandler::Deliver(Effect& effect) {
    bool reachedAffected = false;
    // Without a filter, a parent or the parent's SurroundingObjects, only the affected unit below
    // is served.
    if (effect.filter != nullptr && effect.parent != nullptr) {
        if (const auto* so = effect.parent->GetComponent<VorlApp::SurroundingObjects>()) {
            VorlApp::FilterImpl::Filter(*effect.filter, effect.parent,
                                        so->GetEntries(static_cast<int>(effect.affectedFaction)),
                                        _affectedUnits);
            for (const VorlApp::SurroundingObjects::Entry& entry : _affectedUnits) {
                VorlApp::Unit* unit = entry.so != nullptr ? entry.so->Unit : nullptr;
                if (unit == nullptr) {
                    continue;
                }
                unit->AddEffect(effect.id, effect.attributes, effect.modifiers, effect.lifetime,
                                effect.parent, effect.sourceFaction, effect.sourceType);
                // Remembers that the filter already found the affected unit, so that it does not
                // get the same effect twice in one frame.
                reachedAffected |= unit == effect.affectedUnit;
            }
        }
    }
    if (!reachedAffected && effect.affectedUnit != nullptr) {
        effect.affectedUnit->AddEffect(effect.id, effect.attributes, effect.modifiers,
                                       effect.lifetime, effect.parent, effect.sourceFaction,
                                       effect.sourceType);
    }
}

void EffectHandler::Update(float timeStep) {
    int i = 0;
    while (i < _numEffects) {
        Effect& effect = _effects[static_cast<size_t>(i)];
        // A source whose object was destroyed counts as dead: its emitter ends undelivered.
        const bool parentGone = effect.parent != nullptr && effect.parentLife.expired();
        // Must come before Deliver, which calls into this unit. The emitter itself goes on for the
        // units its filter finds.
        if (effect.affectedUnit != nullptr && effect.affectedLife.expired()) {
            effect.affectedUnit = nullptr;
        }
        if (parentGone) {
            // The callback belongs to the source that went: it must not run.
            effect.parent = nullptr;
            effect.finishedCallback = nullptr;
        } else {
            Deliver(effect);
        }
        effect.lifetime += timeStep;
        // The parentGone test comes first so that IsParentAlive is not asked about a destroyed
        // source. A parent that is dead but still exists gets this last delivery, and its callback
        // runs.
        if (!parentGone && IsRunning(*effect.attributes, effect.lifetime) &&
            IsParentAlive(effect.parent)) {
            ++i;
            continue;
        }
        // The callback may start new emitters (and grow the pool): free this one first.
        std::function<void()> finished = std::move(effect.finishedCallback);
        // Index i now holds the former last emitter, so it is not advanced. Emitters started by
        // the callback land at the end of the pool and are still reached in this same Update.
        Free(i);
        if (finished) {
            finished();
        }
    }
}

}  // namespace VorlLib
