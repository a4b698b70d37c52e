#pragma once

#include <memory>
#include <optional>

#include "balancing/ProjectileAttributes.h"
#include "balancing/UnitType.h"
#include "battle/BattleContext.h"
#include "battle/Trajectory.h"
#include "effects/EffectModifiers.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace VorlApp {

class Unit;
class VfxPool;
struct SkillAttributes;

// A flying attack: straight or along a ballistic arc. It touches units of the faction its skill
// affects (a unit in its neighbour list at distance <= 0, never its shooter), then its subclass
// runs the impact and hands it back to the simulation (Suspend).
class Projectile : public engine::Component {
public:
    using MovementType = ProjectileMovementType;
    enum class State : int { Flying = 0, Done = 1 };

    // Seconds a projectile flies before it may be handed back for being far away, and the
    // squared distance from the origin that counts as far away.
    static constexpr float kFarAwayLifetime = 2.0f;
    static constexpr float kFarAwaySquared = 625.0f;

    Projectile() = default;
    ~Projectile() override;

    // Instantiates the projectile template of `attributes` next to the source unit and sets
    // it up; null (with an error) when the template has no projectile. Registration is the
    // simulation's (SpawnProjectile).
    static Projectile* CreateProjectile(BattleContext* context,
                                        const ProjectileAttributes& attributes, UnitFaction faction,
                                        Unit* sourceUnit, engine::Vector3 targetPosition);

    void SetupProjectile(BattleContext* context, const ProjectileAttributes& attributes,
                         UnitFaction faction, Unit* sourceUnit, engine::Vector3 targetPosition);
    // Places the projectile at its source; the subclass set-up runs the first time only.
    void Init();
    // Once per frame from the simulation step.
    virtual void RunState();
    void Move();
    void SetTintColor(engine::Color color) { _tintColor = color; }
    // Which units can touch it: the faction the skill affects (the shooter's opposite without
    // a skill).
    void SetFactionLayer(const SkillAttributes* skill);
    void EnableCollision(bool enabled) { _collisionEnabled = enabled; }
    void DisableCollision() { EnableCollision(false); }
    UnitFaction Layer() const { return _faction; }
    // The faction of the units this projectile can touch (Count: none).
    UnitFaction AffectedFaction() const { return _affectedFaction; }

    // The contact test of the physics stand-in, run at the start of each flying step: the
    // first unit of the affected segment at distance <= 0 that is not the shooter.
    void CheckContacts();
    // A trigger contact with a unit (the shooter is ignored).
    void OnUnitContact(Unit& unit);

    State GetProjectileState() const { return _state; }
    bool HasCollided() const { return _hasCollided; }
    Unit* CollidedUnit() const { return _collidedUnit; }
    // The shooter, or null once its object is gone.
    Unit* SourceUnit() const { return _sourceLife.expired() ? nullptr : _sourceUnit; }
    UnitFaction Faction() const { return _faction; }
    engine::Vector3 Velocity() const { return _velocity; }
    engine::Vector3 SourcePosition() const { return _sourcePosition; }
    engine::Vector3 TargetPosition() const { return _targetPosition; }
    // Where the projectile points (its direction of flight).
    engine::Vector3 Forward() const { return _forward; }
    const Trajectory& GetTrajectory() const { return _trajectory; }
    const ProjectileAttributes* Attributes() const { return _attributes; }
    float LifeTime() const { return _lifeTime; }
    bool IsFarAway() const { return _isFarAway; }
    bool IsCollisionEnabled() const { return _collisionEnabled; }
    std::optional<engine::Color> TintColor() const { return _tintColor; }
    // The projectile asked the simulation to take it back.
    bool IsSuspended() const { return _suspended; }

    static Trajectory& TrajectoryHelper();

protected:
    Projectile(const Projectile& other);

    virtual void CallChildInit() {}
    virtual bool HandleCollision(Unit& unit);
    // What the impact's effect takes from the shooter: its current effect modifiers and its
    // type, or what they were when it fired once the shooter's object is gone (a Bot's shot
    // stays a Bot's shot).
    VorlLib::EffectModifiers ShooterModifiers() const;
    UnitType ShooterType() const;
    // Hands the projectile back to the simulation (once).
    void Suspend();
    // Runs just before the hand-back: the subclass gives its visual effects back.
    virtual void OnSuspend() {}
    // The battle's visual effect pool (null without a simulation or outside a scene).
    VfxPool* Pool() const;
    // Scaled and unscaled time of this frame, from the battle's clock (0 without one).
    float DeltaTime() const;
    float UnscaledDeltaTime() const;
    engine::Vector3 CurrentPosition() const;
    void SetCurrentPosition(engine::Vector3 position);

    const ProjectileAttributes* _attributes = nullptr;
    BattleContext* _context = nullptr;
    State _state = State::Flying;
    MovementType _movementType = MovementType::Straight;
    engine::Vector3 _sourcePosition{};
    engine::Vector3 _targetPosition{};
    engine::Vector3 _velocity{};
    Trajectory _trajectory;
    UnitFaction _faction = UnitFaction::Player;
    UnitFaction _affectedFaction = UnitFaction::Enemy;
    Unit* _sourceUnit = nullptr;
    std::weak_ptr<int> _sourceLife;
    UnitType _sourceType = UnitType::Jelly;
    VorlLib::EffectModifiers _sourceModifiers;
    std::optional<engine::Color> _tintColor;
    Unit* _collidedUnit = nullptr;
    bool _hasCollided = false;
    float _lifeTime = 0.0f;
    bool _isFarAway = false;
    bool _hasCalledChildInit = false;
    bool _collisionEnabled = true;
    bool _suspended = false;
    engine::Vector3 _forward{1.0f, 0.0f, 0.0f};
    engine::Vector3 _position{};
};

}  // namespace VorlApp
