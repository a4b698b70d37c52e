#pragma once

#include <unordered_map>

#include "art/BattleSnapshot.h"
#include "engine/CameraRig.h"
#include "presentation/CameraTargetGroup.h"
#include "presentation/EncounterCameraController.h"

namespace VorlApp {

// Films the fight: keeps the camera on the units (each side pulling with its total weight),
// eases between the encounter moves by the battle state, and shakes on hurt. Stepped once a
// frame with the snapshot it frames, whose view it fills.
class BattleFilm {
public:
    // The resting frame's half height: a lens of this size shows the area as it stands.
    static constexpr float kRestingSize = 7.0f;
    static constexpr float kBlendSeconds = 0.8f;

    BattleFilm();
    // Its fight camera follows its own target group.
    BattleFilm(const BattleFilm&) = delete;
    BattleFilm& operator=(const BattleFilm&) = delete;

    // The debug tools' camera cycle, in the order of their camera list: the fight camera as a
    // player sees it, the whole area at rest, and the fight at the closest zoom.
    enum class DebugCamera { Battle = 0, Overview = 1, CloseUp = 2 };

    // `battleState`: the battle's state (0 fighting, 1 idle, 2 advancing). `aspect`: the
    // area's width over height. The film keeps following the fight under every debug camera,
    // so switching back shows the player's frame at once.
    void Step(BattleSnapshot& snapshot, int battleState, float deltaSeconds, float aspect,
              DebugCamera debugCamera = DebugCamera::Battle);
    // A new battle: the camera cuts to its frame and forgets the units' health.
    void Reset();

    const engine::CameraRig& Rig() const { return _rig; }
    const CameraTargetGroup& Targets() const { return _targets; }

private:
    engine::CameraRig _rig;
    CameraTargetGroup _targets;
    EncounterCameraController _encounter;
    std::unordered_map<int, UnitHealthCamShake> _shakes;
};

}  // namespace VorlApp
