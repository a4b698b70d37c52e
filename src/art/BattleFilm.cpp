#include "art/BattleFilm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VorlApp {

namespace {

// Battlefield units the camera swings per share of health lost in a frame: losing a tenth of
// a unit's health in one hit swings it a fifth of a unit.
constexpr float kShakeGain = 2.0f;

}  // namespace

BattleFilm::BattleFilm() {
    engine::VirtualCamera fight;
    fight.name = "RunEncounter";
    fight.orthographicSize = 6.5f;
    fight.follow = &_targets.Group();
    fight.damping = 0.6f;
    // The fight stays on the battle line: only the framing's x follows the units.
    fight.lockY = true;
    _rig.Add(fight);

    engine::VirtualCamera idle;
    idle.name = "Idle";
    idle.orthographicSize = 6.7f;
    _rig.Add(idle);

    engine::VirtualCamera advance;
    advance.name = "Advance";
    advance.orthographicSize = 6.6f;
    advance.position = {1.5f, 0.0f};
    _rig.Add(advance);

    _rig.Shake().gain = kShakeGain;
}

void BattleFilm::Reset() {
    _shakes.clear();
    _targets.Init();
    _rig.Shake().Clear();
    _rig.ForceReset();
}

void BattleFilm::Step(BattleSnapshot& snapshot, int battleState, float deltaSeconds, float aspect,
                      DebugCamera debugCamera) {
    std::vector<CameraTargetGroup::UnitView> units;
    units.reserve(snapshot.fighters.size());
    std::unordered_map<int, UnitHealthCamShake> seen;
    for (const BattleSnapshot::Fighter& f : snapshot.fighters) {
        if (f.fade < 1.0f || f.knockedOut) {
            continue;
        }
        // The snapshot knows the side a unit is on now; it counts there as well.
        units.push_back({&f, f.position, f.enemy, f.enemy});
        UnitHealthCamShake& shake = seen[f.seed] = _shakes[f.seed];
        _rig.Shake().Add(shake.Update(f.health));
    }
    _shakes = std::move(seen);
    _targets.UpdateUnits(units);

    if (std::optional<std::string> move = _encounter.Update(battleState)) {
        _rig.Activate(*move, kBlendSeconds);
    }
    const engine::LensView view = _rig.Step(deltaSeconds, aspect);
    const float size = view.orthographicSize > 0.0f ? view.orthographicSize : kRestingSize;
    snapshot.view.zoom = std::clamp(kRestingSize / size, 1.0f, 1.25f);
    // The shake is carried apart from the framing, so the picture keeps it even when the
    // framing stands against the edge of what the zoom allows.
    const engine::Vector2 shake = _rig.Shake().Offset();
    snapshot.view.center = view.center - shake;
    snapshot.view.shake = shake;
    switch (debugCamera) {
        case DebugCamera::Overview:
            snapshot.view.zoom = 1.0f;
            snapshot.view.center = engine::Vector2{} - shake;
            break;
        case DebugCamera::CloseUp:
            snapshot.view.zoom = 1.25f;
            break;
        case DebugCamera::Battle:
            break;
    }
}

}  // namespace VorlApp
