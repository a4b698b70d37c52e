/*
 * Flies a shot from a unit to a target point, in a straight line or along an arc. CreateProjectile
 * builds the object and calls SetupProjectile, which resets the flight, records the shooter and
 * works out the path. RunState then advances it: look for a contact, and either finish or move. A
 * contact or the end of an arc sets _hasCollided, which RunState turns into Done. The shooter may
 * be gone before the shot lands, so its type and modifiers are stored here too.
 */
#include "battle/Projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "balancing/SkillAttributes.h"
#include "battle/BattleManager.h"
#include "battle/BattleTemplates.h"
#include "battle/SurroundingObjects.h"
#include "battle/Unit.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

namespace {
constexpr float kGravity = 9.81f;
// The arc starts this far above the shooter's pelvis.
constexpr engine::Vector3 kLaunchLift{0.0f, 1.0f, 0.0f};

float Length(engine::Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
}  // namespace

Projectile::~Projectile() = default;

// Only the base is copied: a clone has no target, shooter or path until SetupProjectile fills them
// in.
Projectile::Projectile(const Projectile& other) : engine::Component(other) {}

// One helper serves all projectiles. The next startTrajectory overwrites it, so a result must be
// copied out with InitFrom right away.
Trajectory& Projectile::TrajectoryHelper() {
    static Trajectory helper;
    return helper;
}

Projectile* Projectile::CreateProjectile(BattleContext* context,
                                         const ProjectileAttributes& attributes,
                                         UnitFaction faction, Unit* sourceUnit,
                                         engine::Vector3 targetPosition) {
    engine::SceneObject* sourceObject = sourceUnit != nullptr ? sourceUnit->Owner() : nullptr;
    engine::SceneManager* manager = sourceObject != nullptr ? sourceObject->Manager() : nullptr;
    if (manager == nullptr) {
        engine::LogWarning("Projectile::CreateProjectile > no scene to create '" +
                           attributes.Prefab + "' in");
        return nullptr;
    }
    // The shot is created beside the shooter under the same parent, not as the shooter's child.
    engine::SceneObject* object =
        BattleTemplates::CreateProjectileObject(*manager, attributes, sourceObject->Parent());
    Projectile* projectile = object != nullptr ? object->GetComponent<Projectile>() : nullptr;
    if (projectile == nullptr) {
        engine::LogError("Projectile::CreateProjectile > template '" + attributes.Prefab +
                         "' has no projectile");
        // The object already exists in the scene at this point and would stay there without its
        // projectile.
        if (object != nullptr) {
            object->Destroy();
        }
        return nullptr;
    }
    projectile->SetupProjectile(context, attributes, faction, sourceUnit, targetPosition);
    return projectile;
}

void Projectile::SetupProjectile(BattleContext* context, const ProjectileAttributes& attributes,
                                 UnitFaction faction, Unit* sourceUnit,
                                 engine::Vector3 targetPosition) {
    // Only the address is kept, and Move reads Speed and AutoRotate through it, so the attributes
    // must outlive the flight.
    _attributes = &attributes;
    _context = context;
    _faction = faction;
    _affectedFaction = VorlApp::OpposingFaction(faction);
    _sourceUnit = sourceUnit;
    // A weak pointer does not keep the shooter's token alive, so its expiry can tell that the
    // shooter is gone.
    _sourceLife =
        sourceUnit != nullptr ? std::weak_ptr<int>(sourceUnit->LifeToken()) : std::weak_ptr<int>();
    _sourceType = sourceUnit != nullptr ? sourceUnit->type() : UnitType::Jelly;
    // Taken at launch as a reserve; ShooterModifiers prefers the live shooter's values while there
    // is one.
    _sourceModifiers =
        sourceUnit != nullptr ? sourceUnit->GetEffectModifiers() : VorlLib::EffectModifiers{};
    _movementType = attributes.MovementType;
    _state = State::Flying;
    _collidedUnit = nullptr;
    _hasCollided = false;
    _lifeTime = 0.0f;
    _isFarAway = false;
    _suspended = false;
    _velocity = {};

    const engine::Vector3 pelvis =
        sourceUnit != nullptr ? sourceUnit->PelvisPosition() : CurrentPosition();
    if (_movementType == MovementType::Trajectory) {
        Trajectory& helper = TrajectoryHelper();
        helper.startTrajectory(pelvis + kLaunchLift, targetPosition, true, kGravity);
        _trajectory.InitFrom(helper);
        // Both ends are read back from the trajectory, so the start includes the launch lift and
        // differs from the pelvis.
        _sourcePosition = _trajectory.source;
        _targetPosition = _trajectory.target;
    } else {
        _sourcePosition = pelvis;
        _targetPosition = targetPosition;
        const engine::Vector3 toTarget = targetPosition - pelvis;
        const float distance = Length(toTarget);
        // With the target on top of the shooter there is no direction to divide out, and the
        // velocity stays zero. Otherwise an offset of (3, 4, 0) at Speed 10 has length 5 and gives
        // (6, 8, 0).
        if (distance > 0.001f) {
            _velocity = toTarget * (attributes.Speed / distance);
        }
    }
    const engine::Vector3 toTarget = _targetPosition - _sourcePosition;
    const float distance = Length(toTarget);
    // When both ends nearly coincide, _forward keeps its former value.
    if (distance > 0.001f) {
        _forward = toTarget * (1.0f / distance);
    }
    Init();
}

void Projectile::Init() {
    // The position is set before the child hook runs, so the hook finds the shot at its start.
    SetCurrentPosition(_sourcePosition);
    // The hook runs once per projectile, even if SetupProjectile is called again.
    if (!_hasCalledChildInit) {
        _hasCalledChildInit = true;
        CallChildInit();
    }
}

void Projectile::SetFactionLayer(const SkillAttributes* skill) {
    _affectedFaction = skill != nullptr
                           ? SkillAttributes::GetAffectedFaction(_faction, skill->Faction)
                           : VorlApp::OpposingFaction(_faction);
}

float Projectile::DeltaTime() const {
    return _context != nullptr && _context->clock != nullptr ? _context->clock->DeltaTime() : 0.0f;
}

float Projectile::UnscaledDeltaTime() const {
    return _context != nullptr && _context->clock != nullptr ? _context->clock->UnscaledDeltaTime()
                                                             : 0.0f;
}

// The object's transform leads; _position stands in for a projectile without an owner.
engine::Vector3 Projectile::CurrentPosition() const {
    return Owner() != nullptr ? Owner()->GetTransform().Position() : _position;
}

void Projectile::SetCurrentPosition(engine::Vector3 position) {
    _position = position;
    if (Owner() != nullptr) {
        Owner()->GetTransform().SetPosition(position);
    }
}

void Projectile::CheckContacts() {
    if (_hasCollided || !_collisionEnabled || Owner() == nullptr) {
        return;
    }
    const auto* so = Owner()->GetComponent<SurroundingObjects>();
    if (so == nullptr) {
        return;
    }
    for (const SurroundingObjects::Entry& entry :
         so->GetEntries(static_cast<int>(_affectedFaction))) {
        // A distance of 0 or less counts as touching.
        if (entry.distance > 0.0f) {
            break;  // sorted: nothing nearer follows
        }
        Unit* unit = entry.so != nullptr ? entry.so->Unit : nullptr;
        // The shooter and units with collision off are passed over, and the search goes on to the
        // next touching entry.
        if (unit != nullptr && unit != _sourceUnit && unit->IsCollisionEnabled()) {
            OnUnitContact(*unit);
            return;
        }
    }
}

void Projectile::OnUnitContact(Unit& unit) {
    if (&unit == _sourceUnit || _hasCollided || !_collisionEnabled) {
        return;
    }
    // The unit is stored before the handler is called, so the handler can read it. A false result
    // leaves the shot flying and open to further contacts.
    _collidedUnit = &unit;
    _hasCollided = HandleCollision(unit);
}

bool Projectile::HandleCollision(Unit& unit) {
    (void)unit;
    return true;
}

// The live shooter's modifiers win, so changes after the launch still count; the launch values
// serve once the shooter is gone.
VorlLib::EffectModifiers Projectile::ShooterModifiers() const {
    const Unit* source = SourceUnit();
    return source != nullptr ? source->GetEffectModifiers() : _sourceModifiers;
}

UnitType Projectile::ShooterType() const {
    const Unit* source = SourceUnit();
    return source != nullptr ? source->type() : _sourceType;
}

VfxPool* Projectile::Pool() const {
    return _context != nullptr && _context->manager != nullptr ? _context->manager->Vfx() : nullptr;
}

void Projectile::Suspend() {
    if (_suspended) {
        return;
    }
    // Set before the hook and the manager are called, so a nested Suspend returns at once.
    _suspended = true;
    OnSuspend();
    if (_context != nullptr && _context->manager != nullptr) {
        _context->manager->Suspend(this);
    }
}

void Projectile::RunState() {
    if (_state == State::Flying) {
        CheckContacts();
        if (_hasCollided) {
            engine::Vector3 position = CurrentPosition();
            // Lifts a hit below the ground to just above it: a y of -0.3 becomes 0.01, while
            // higher points stay.
            position.y = std::max(position.y, 0.01f);
            SetCurrentPosition(position);
            _state = State::Done;
        } else if (_lifeTime > kFarAwayLifetime && _isFarAway) {
            // Distance alone does not end a flight: the shot must also have lived longer than
            // kFarAwayLifetime.
            Suspend();
            _state = State::Done;
        } else {
            Move();
        }
    }
    // Added after the step, so the first step after setup still sees a lifetime of 0.
    _lifeTime += DeltaTime();
}

void Projectile::Move() {
    const float dt = DeltaTime();
    const engine::Vector3 before = CurrentPosition();
    engine::Vector3 position = before;
    if (_movementType == MovementType::Straight) {
        position = before + _velocity * dt;
    } else {
        // A lob without speed would hang in the air for ever: it flies at speed 1 instead.
        const float speed =
            _attributes != nullptr && _attributes->Speed > 0.0f ? _attributes->Speed : 1.0f;
        // Speed stretches the time along the arc, not its shape: a frame of 0.02 at Speed 2
        // advances it by 0.04.
        _trajectory.Update(dt * speed);
        if (_trajectory.isDone()) {
            // Reaching the end counts as a collision even with no unit touched. This step still
            // places the shot there, and the next RunState makes it Done.
            _hasCollided = true;
        }
        position = _trajectory.getClampedPosition(-1.0f);
    }
    SetCurrentPosition(position);
    // Measured from the world origin, not from the shooter; comparing squares spares a root.
    _isFarAway = position.x * position.x + position.y * position.y + position.z * position.z >=
                 kFarAwaySquared;
    const engine::Vector3 step = position - before;
    const float stepLength = Length(step);
    // Steps up to about 0.032 long are too short to give a steady direction, so the old facing
    // stays. A step of (0.3, 0.3, 0) turns the object to 45 degrees.
    if (_attributes != nullptr && _attributes->AutoRotate && stepLength > std::sqrt(0.001f)) {
        _forward = step * (1.0f / stepLength);
        if (Owner() != nullptr) {
            Owner()->GetTransform().SetLocalRotationZ(std::atan2(step.y, step.x) * 180.0f /
                                                      std::numbers::pi_v<float>);
        }
    }
}

}  // namespace VorlApp
