#pragma once

#include <memory>
#include <vector>

#include "balancing/EffectAttributes.h"
#include "balancing/UnitType.h"
#include "effects/EffectCallback.h"
#include "effects/EffectModifiers.h"
#include "effects/EffectState.h"

namespace engine {
class Random;
class SceneObject;
}  // namespace engine

namespace VorlLib {

// The effects that reached one unit, one slot per emitter. Once per frame the slots become the
// unit's totals in its EffectState: the instant parts on the emitter's first frame, the
// over-time parts on each tick of the slot's own clock.
class EffectContext {
public:
    struct EffectSlot {
        float id = -1.0f;  // the emitter id
        float slotLifetime = 0.0f;
        float timeSinceActive = 0.0f;
        float effectLifetime = 0.0f;
        // The instant parts are still to be applied: a slot gets them at most once, also when
        // the frames that follow its creation have no time (the battle stands still under a
        // video), so that its clocks stay at 0.
        bool instantPending = false;
        EffectModifiers modifiers;
        VorlApp::UnitFaction sourceFaction = VorlApp::UnitFaction::Player;
        VorlApp::UnitType sourceType = VorlApp::UnitType::Jelly;
        engine::SceneObject* parent = nullptr;
        const EffectAttributes* attributes = nullptr;
        // Expires with the parent's object (the numbers then name no source).
        std::weak_ptr<int> parentLife;
    };

    // `unit` gives the health the heals are measured against; `random` draws crits and stuns
    // (the battle's injected source; a private fixed-seed one when none is given).
    EffectContext(VorlApp::UnitAttributes* unit, engine::Random* random);

    // Refreshes the slot of emitter `id`, or opens a new one.
    void AddEffect(int id, const EffectAttributes* attributes, const EffectModifiers& modifiers,
                   float effectLifetime, engine::SceneObject* parent,
                   VorlApp::UnitFaction sourceFaction, VorlApp::UnitType sourceType);

    // Turns the slots into this frame's totals in `state`. `callback` may be null (a dead unit
    // shows no numbers).
    void UpdateEffects(EffectState& state, float timeStep, const EffectCallback* callback);

    int NumEffects() const { return _numEffects; }
    const EffectSlot& Slot(int index) const { return _effects[static_cast<size_t>(index)]; }
    // Drops every slot (the pool keeps its entries).
    void Clear();

private:
    int Allocate();
    void Free(int index);
    float Draw();

    VorlApp::UnitAttributes* _unit;
    engine::Random* _random;
    int _numEffects = 0;
    std::vector<EffectSlot> _effects;
};

}  // namespace VorlLib
