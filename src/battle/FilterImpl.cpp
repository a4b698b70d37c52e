/*
 * Narrows a list of neighbours to those a filter accepts. Filter runs Passes on each candidate,
 * which tests self, layers and status before the distance or cone shape, and hands the survivors
 * to the caller's storage. Fallback gets its turn only when nobody survived. The cone test
 * combines ForwardOf and AngleDegrees. Nothing is remembered between calls.
 */
#include "battle/FilterImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/Projectile.h"
#include "battle/Unit.h"
#include "engine/SceneObject.h"

namespace VorlApp {

bool FilterImpl::Filter(const UnitFilter& filter, const engine::SceneObject* source,
                        std::span<const SurroundingObjects::Entry> candidates,
                        IFilterStorage& survivors) {
    // Callers reuse their storage, so survivors of an earlier call must go first.
    survivors.Reset();
    bool any = false;
    for (const SurroundingObjects::Entry& candidate : candidates) {
        if (Passes(filter, source, candidate)) {
            survivors.Add(candidate);
            any = true;
        }
    }
    return any || Fallback(filter, candidates, survivors);
}

bool FilterImpl::Passes(const UnitFilter& filter, const engine::SceneObject* source,
                        const SurroundingObjects::Entry& candidate) {
    // The null test has to stay first, because the two tests after it dereference candidate.so.
    if (candidate.so == nullptr || !PassesSelf(filter, source, *candidate.so) ||
        !PassesLayersAndStatus(filter, *candidate.so)) {
        return false;
    }
    switch (filter.filterType) {
        case UnitFilter::FilterType::Distance:
            return PassesDistance(filter.distanceAttributes, candidate.distance);
        case UnitFilter::FilterType::Cone:
            return PassesCone(filter.coneAttributes, source, *candidate.so, candidate.distance);
        case UnitFilter::FilterType::None:
        default:
            return true;
    }
}

bool FilterImpl::PassesSelf(const UnitFilter& filter, const engine::SceneObject* source,
                            const SurroundingObjects& candidate) {
    // Without a source nobody counts as self, and ExcludeOthers then turns every candidate away.
    const bool isSelf = source != nullptr && candidate.Owner() == source;
    return isSelf ? filter.IncludeSelf : !filter.ExcludeOthers;
}

bool FilterImpl::PassesLayersAndStatus(const UnitFilter& filter,
                                       const SurroundingObjects& candidate) {
    const Unit* unit = candidate.Unit;
    // All the wanted bits must be present: a filter of 6 against layers of 2 leaves 2 and fails. A
    // filter of 0 asks for nothing and accepts any layers.
    if (unit == nullptr || (candidate.Layers & filter.Layers) != filter.Layers) {
        return false;
    }
    switch (filter.UnitStatus) {
        case UnitFilter::UnitStatusFilter::Alive:
            return unit->IsAlive();
        case UnitFilter::UnitStatusFilter::Dead:
            return !unit->IsAlive();
        case UnitFilter::UnitStatusFilter::All:
        default:
            return true;
    }
}

bool FilterImpl::PassesDistance(const UnitFilter::DistanceAttributes& attributes, float distance) {
    // A bound of 0 or less means no limit, and the bounds themselves pass: with Min 2 and Max 5,
    // distances 2 and 5 are accepted and 5.1 is not.
    if (attributes.Min > 0.0f && distance < attributes.Min) {
        return false;
    }
    return !(attributes.Max > 0.0f && distance > attributes.Max);
}

bool FilterImpl::PassesCone(const UnitFilter::ConeAttributes& attributes,
                            const engine::SceneObject* source, const SurroundingObjects& candidate,
                            float distance) {
    if (attributes.MinDistance > 0.0f && distance < attributes.MinDistance) {
        return false;
    }
    if (attributes.MaxDistance > 0.0f && distance > attributes.MaxDistance) {
        return false;
    }
    // The angle is measured from the facing to either side, so 30 admits a cone 60 degrees wide.
    // At 0 or less only the distances count.
    if (attributes.Angle > 0.0f) {
        const engine::Vector3 origin =
            source != nullptr ? source->GetTransform().Position() : engine::Vector3{};
        const float angle = AngleDegrees(candidate.Position() - origin, ForwardOf(source));
        return angle <= attributes.Angle;
    }
    return true;
}

bool FilterImpl::Fallback(const UnitFilter& filter,
                          std::span<const SurroundingObjects::Entry> candidates,
                          IFilterStorage& survivors) {
    if (filter.Fallback != UnitFilter::FallbackType::Closest || candidates.empty()) {
        return false;
    }
    // The front entry is the closest only because the list comes sorted by distance. It skips all
    // tests, so it may be the source itself, a dead unit or an entry without an object.
    survivors.Add(candidates.front());
    return true;
}

engine::Vector3 FilterImpl::ForwardOf(const engine::SceneObject* source) {
    if (source == nullptr) {
        return {1.0f, 0.0f, 0.0f};
    }
    if (const Unit* unit = source->GetComponent<Unit>()) {
        return unit->Forward();
    }
    if (const Projectile* projectile = source->GetComponent<Projectile>()) {
        return projectile->Forward();
    }
    // The angle turns counter-clockwise from the x axis: 0 degrees gives (1, 0, 0) and 90 gives
    // about (0, 1, 0).
    const float radians = source->GetTransform().RotationZ() * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(radians), std::sin(radians), 0.0f};
}

float FilterImpl::AngleDegrees(engine::Vector3 a, engine::Vector3 b) {
    const float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    // Avoids a division by zero. A candidate at the source's own position thus gets angle 0 and
    // lies inside the cone.
    if (la <= 1e-6f || lb <= 1e-6f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, where acos gives NaN and the cone test would
    // fail. For (1, 0, 0) and (1, 1, 0) the cosine is about 0.707, which is 45 degrees.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace VorlApp
