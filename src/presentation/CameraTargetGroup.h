#pragma once

#include <vector>

#include "engine/CameraRig.h"
#include "engine/Vector.h"

namespace VorlApp {

// Keeps the battle framed on its units: each side pulls the camera with a fixed total weight
// however many units it has.
class CameraTargetGroup {
public:
    // What the group needs of a unit: who it is, where it stands, and its side at the start and
    // now.
    struct UnitView {
        const void* key = nullptr;
        engine::Vector3 position;
        bool startedAsEnemy = false;
        bool isEnemy = false;
    };

    // The total weight shared by all enemies and by all player units.
    float allEnemyUnitsWeight = 1.0f;
    float allFriendlyUnitsWeight = 1.0f;

    // Removes all members.
    void Init();
    // Re-fills the group: the units are counted by the side they started on and weighed by the
    // side they are on now, each with radius 1. A side counted empty divides by 1, so a unit
    // turned to a side that has no units of its own left still weighs a finite amount.
    void UpdateUnits(const std::vector<UnitView>& units);
    // Adds the target with radius 0 unless it is already a member; false when it was.
    bool AddUniqueTarget(const void* key, engine::Vector3 position, float weight);

    const engine::TargetGroup& Group() const { return _group; }
    // The weight of a member; 0 when it is none.
    float WeightOf(const void* key) const;

private:
    engine::TargetGroup _group;
    std::vector<const void*> _keys;
};

// Shakes the camera when a unit is hurt: the shake grows with the share of health lost in the
// frame. Healing or standing at full health shakes nothing.
class UnitHealthCamShake {
public:
    // The impulse velocity for this frame's health ratio (health over max health); (0, 0) when
    // the unit lost nothing.
    engine::Vector2 Update(float healthRatio);

private:
    float _lastRatio = 0.0f;
};

}  // namespace VorlApp
