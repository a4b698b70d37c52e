#pragma once

#include <span>

#include "balancing/UnitFilter.h"
#include "battle/SurroundingObjects.h"
#include "engine/Vector.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// The rules of a UnitFilter over a neighbour list. All must hold for a candidate; survivors
// keep the candidates' order, so the first survivor is the nearest one that passed.
class FilterImpl {
public:
    // Resets `survivors`, adds every candidate that passes; with no survivor and the Closest
    // fallback adds the nearest candidate untested. True when anything was added.
    static bool Filter(const UnitFilter& filter, const engine::SceneObject* source,
                       std::span<const SurroundingObjects::Entry> candidates,
                       IFilterStorage& survivors);

    static bool Passes(const UnitFilter& filter, const engine::SceneObject* source,
                       const SurroundingObjects::Entry& candidate);
    static bool PassesSelf(const UnitFilter& filter, const engine::SceneObject* source,
                           const SurroundingObjects& candidate);
    static bool PassesLayersAndStatus(const UnitFilter& filter,
                                      const SurroundingObjects& candidate);
    static bool PassesDistance(const UnitFilter::DistanceAttributes& attributes, float distance);
    static bool PassesCone(const UnitFilter::ConeAttributes& attributes,
                           const engine::SceneObject* source, const SurroundingObjects& candidate,
                           float distance);
    static bool Fallback(const UnitFilter& filter,
                         std::span<const SurroundingObjects::Entry> candidates,
                         IFilterStorage& survivors);

    // The facing of a filter's source: a unit's or projectile's forward, else the object's
    // rotation in the battle plane.
    static engine::Vector3 ForwardOf(const engine::SceneObject* source);
    // Angle in degrees between two directions in three dimensions; 0 when either is zero.
    static float AngleDegrees(engine::Vector3 a, engine::Vector3 b);
};

}  // namespace VorlApp
