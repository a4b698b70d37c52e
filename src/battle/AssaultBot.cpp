/*
 * Fires a beam with the unit's primary attack and records it for display. Init clears the record
 * and takes one effect from the pool. Act lets the base unit step first, then on a triggering
 * frame with a valid target measures the beam from the unit to that target and replays the same
 * effect.
 */
#include "battle/AssaultBot.h"

#include <cmath>

#include "presentation/VfxController.h"
#include "presentation/VfxPool.h"

namespace VorlApp {

AssaultBot::AssaultBot(const AssaultBot& other) : EnemyUnit(other), LaserVFX(other.LaserVFX) {}

std::unique_ptr<engine::Component> AssaultBot::Clone() const {
    return std::unique_ptr<engine::Component>(new AssaultBot(*this));
}

void AssaultBot::Init() {
    EnemyUnit::Init();
    _laser = Laser{};
    _laserLocalScale = 1.0f;
    // The null check keeps a repeated Init from acquiring a second effect.
    if (VfxPool* pool = Pool(); pool != nullptr && !LaserVFX.empty() && _laserVfx == nullptr) {
        _laserVfx = pool->Acquire(LaserVFX, Owner());
    }
}

void AssaultBot::Act(const UpdateContext& context) {
    EnemyUnit::Act(context);
    if (_state != UnitState::ExecutePrimary || (_flags & TriggerPrimary) == 0 ||
        !IsSavedJelly(_target)) {
        return;
    }
    const engine::Vector3 from = Position();
    const engine::Vector3 to = _target->Position() - from;
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    _laser.position = from;
    // At almost zero distance there is no direction to normalise, so the beam uses the unit's
    // facing.
    _laser.direction = length > 1e-6f ? to * (1.0f / length) : Forward();
    _laser.length = length * _laserLocalScale;
    _laser.started = !LaserVFX.empty();
    ++_laser.shots;
    if (_laserVfx != nullptr && !_laserVfx->IsDestroyed()) {
        _laserVfx->SetPosition(from);
        _laserVfx->Play();
    }
}

}  // namespace VorlApp
