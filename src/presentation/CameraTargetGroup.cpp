/*
 * Builds the weighted targets that frame the battle, and turns health loss into a shake impulse.
 * _keys runs parallel to the members of _group: a key is stored only once the group has accepted
 * its member, so one index serves both. UpdateUnits rebuilds from nothing, which also drops
 * targets added through AddUniqueTarget.
 */
#include "presentation/CameraTargetGroup.h"

#include <algorithm>
#include <cmath>

namespace VorlApp {

namespace {

float SafeWeight(float weight) {
    // NaN, infinite and negative weights all count as 0.
    return std::isfinite(weight) && weight > 0.0f ? weight : 0.0f;
}

}  // namespace

void CameraTargetGroup::Init() {
    _group.Clear();
    _keys.clear();
}

void CameraTargetGroup::UpdateUnits(const std::vector<UnitView>& units) {
    Init();
    int enemies = 0;
    int players = 0;
    for (const UnitView& unit : units) {
        (unit.startedAsEnemy ? enemies : players) += 1;
    }
    // With a total of 1 and four starting enemies, each share is 0.25.
    const float enemyWeight =
        SafeWeight(allEnemyUnitsWeight) / static_cast<float>(std::max(enemies, 1));
    const float playerWeight =
        SafeWeight(allFriendlyUnitsWeight) / static_cast<float>(std::max(players, 1));
    for (const UnitView& unit : units) {
        if (_group.Add({unit.position.x, unit.position.y},
                       unit.isEnemy ? enemyWeight : playerWeight, 1.0f)) {
            _keys.push_back(unit.key);
        }
    }
}

bool CameraTargetGroup::AddUniqueTarget(const void* key, engine::Vector3 position, float weight) {
    if (std::find(_keys.begin(), _keys.end(), key) != _keys.end()) {
        return false;
    }
    if (!_group.Add({position.x, position.y}, SafeWeight(weight), 0.0f)) {
        return false;
    }
    _keys.push_back(key);
    return true;
}

float CameraTargetGroup::WeightOf(const void* key) const {
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i] == key) {
            return _group.Members()[i].weight;
        }
    }
    return 0.0f;
}

engine::Vector2 UnitHealthCamShake::Update(float healthRatio) {
    // Returns before _lastRatio is touched, so one bad value does not spoil the next comparison.
    if (!std::isfinite(healthRatio)) {
        return {};
    }
    const float ratio = std::clamp(healthRatio, 0.0f, 1.0f);
    engine::Vector2 impulse;
    // A fall from 0.8 to 0.5 gives -0.3 on both axes. _lastRatio starts at 0, so the first valid
    // ratio cannot count as a loss.
    if (ratio < _lastRatio) {
        impulse = {ratio - _lastRatio, ratio - _lastRatio};
    }
    _lastRatio = ratio;
    return impulse;
}

}  // namespace VorlApp
