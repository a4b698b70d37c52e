#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "balancing/EffectAttributes.h"
#include "balancing/UnitType.h"
#include "battle/SurroundingObjects.h"
#include "effects/EffectModifiers.h"

namespace engine {
class SceneObject;
}
namespace VorlApp {
class Unit;
struct SkillAttributes;
struct UnitFilter;
}  // namespace VorlApp

namespace VorlLib {

// The battle's effect emitters. An emitter hands its effect each frame to the units its filter
// finds around its parent (and to its affected unit), until its over-time lifetime ends or its
// parent dies.
class EffectHandler {
public:
    static constexpr int kMaxEffectId = 32768;

    struct Effect {
        int id = 0;
        float lifetime = 0.0f;
        const EffectAttributes* attributes = nullptr;
        EffectModifiers modifiers;
        engine::SceneObject* parent = nullptr;
        VorlApp::UnitFaction sourceFaction = VorlApp::UnitFaction::Player;
        VorlApp::UnitType sourceType = VorlApp::UnitType::Jelly;
        VorlApp::Unit* affectedUnit = nullptr;
        // The neighbour segment of the parent to search.
        VorlApp::UnitFaction affectedFaction = VorlApp::UnitFaction::Enemy;
        const VorlApp::UnitFilter* filter = nullptr;
        std::function<void()> finishedCallback;
        // Expire with the parent's object and the affected unit: an emitter never reaches
        // into a destroyed object (its parent gone counts as dead).
        std::weak_ptr<int> parentLife;
        std::weak_ptr<int> affectedLife;
    };

    // Attributes and filter must outlive the emitter (they are balancing records).
    void StartEffect(const EffectAttributes* attributes, const EffectModifiers& modifiers,
                     engine::SceneObject* parent, VorlApp::UnitFaction sourceFaction,
                     VorlApp::UnitType sourceType, const VorlApp::UnitFilter* filter,
                     VorlApp::UnitFaction affectedFaction, VorlApp::Unit* affectedUnit,
                     std::function<void()> callback = {});
    // The skill's effect, filtered by its effect filter, over the segment its faction names.
    void StartEffect(const VorlApp::SkillAttributes& skill, const EffectModifiers& modifiers,
                     engine::SceneObject* parent, VorlApp::UnitFaction sourceFaction,
                     VorlApp::UnitType sourceType, VorlApp::Unit* affectedUnit,
                     std::function<void()> callback = {});

    // Once per frame: deliver, age and retire the emitters.
    void Update(float timeStep);

    // Drops every emitter at once without running its callback (the battle ends).
    void Clear();

    int NumEffects() const { return _numEffects; }
    int NextEffectId() const { return _nextEffectId; }
    const Effect& EffectAt(int index) const { return _effects[static_cast<size_t>(index)]; }

private:
    int Allocate();
    void Free(int index);
    // Hands the effect to the units its filter finds and to its affected unit.
    void Deliver(Effect& effect);

    int _numEffects = 0;
    int _nextEffectId = 0;
    std::vector<Effect> _effects;
    VorlApp::UnitEntryStorage _affectedUnits;
};

}  // namespace VorlLib
