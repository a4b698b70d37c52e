/*
 * Runs one fighter of the battle: its health, effects, targets, attacks, animation and sounds.
 * Init must come first, since it sets up the attributes, the neighbour lists and the effect
 * context that the rest relies on. ApplyEffects settles the collected damage and healing and
 * leaves flags behind; Act reads them, takes over what the animation reported, picks targets,
 * steps the state machine and then the animator. Attacks go through UseSkill, which starts effects
 * with the context's effect handler and spawns projectiles through its battle manager. Animation
 * events only set bits in _animationFlags, which reach the state machine on the next Act.
 */
#include "battle/Unit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "balancing/BulletPattern.h"
#include "balancing/ProjectileAttributes.h"
#include "balancing/SkillAttributes.h"
#include "battle/BattleManager.h"
#include "battle/FilterImpl.h"
#include "effects/EffectHandler.h"
#include "engine/Animator.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "presentation/VfxController.h"
#include "presentation/VfxPool.h"

namespace VorlApp {

void Unit::UnitStateData::TakeSkillsOf(const UnitBalancing& balancing) {
    // The mode goes back to Default together with the skills, so flags such as OverridePrimary do
    // not survive the change. Targets and animator settings are left as they are.
    mode = Default;
    primarySkill = balancing.PrimarySkill;
    secondarySkill = balancing.SecondarySkill;
    primaryProjectile = balancing.PrimaryProjectile;
    secondaryProjectile = balancing.SecondaryProjectile;
    primaryPattern = balancing.PrimaryPattern;
    secondaryPattern = balancing.SecondaryPattern;
}

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// A damage factor past the double range (a Jelly thousands of levels up) stays the largest
// finite one, so every hit is still a number; below zero or not a number deals nothing.
double FiniteDamageFactor(double factor) {
    if (!(factor > 0.0)) {
        return 0.0;
    }
    return std::min(factor, std::numeric_limits<double>::max());
}

engine::Random& FallbackRandom() {
    // One generator with a fixed seed, shared by all units that have no context random. Their
    // draws form a single sequence, so the order in which units draw decides what each one gets.
    static engine::Random random(0x756e697473ull);
    return random;
}

bool NameEqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII
        // letter can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    // Both strings must end together; otherwise a name that merely begins like the other would
    // count as equal.
    return i == a.size() && b[i] == '\0';
}

// Searches depth first, looking at a child before its own children and at a whole branch before
// the next sibling. The object itself is not tested, and the first match wins.
engine::SceneObject* FindDescendant(const engine::SceneObject& object, const char* name) {
    for (const auto& child : object.Children()) {
        if (NameEqualsIgnoreCase(child->Name(), name)) {
            return child.get();
        }
        if (engine::SceneObject* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

float Length(engine::Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Smoothstep(float x) {
    // Rises from 0 to 1 with a flat start and end. It expects x in [0, 1], which AnimateHit
    // ensures by clamping.
    return x * x * (3.0f - 2.0f * x);
}

std::unique_ptr<UnitBalancing> CopyBalancing(const UnitBalancing* balancing) {
    if (balancing == nullptr) {
        return nullptr;
    }
    // The derived type has to be tested first: copying a player record as a plain UnitBalancing
    // would slice off its additional fields.
    if (const auto* player = dynamic_cast<const PlayerUnitBalancing*>(balancing)) {
        return std::make_unique<PlayerUnitBalancing>(*player);
    }
    return std::make_unique<UnitBalancing>(*balancing);
}
}  // namespace

Unit::Unit() = default;

Unit::~Unit() {
    // The listener registered in Init captures this unit, so it has to go before the unit does.
    // The life token is checked because the animator may have been destroyed earlier, which would
    // leave _animator dangling.
    if (_animator != nullptr && _animationSubscription >= 0 && !_animatorLife.expired()) {
        _animator->RemoveEventListener(_animationSubscription);
    }
}

void Unit::AttackStateBehaviour::OnStateEnter(engine::Animator& animator,
                                              const engine::AnimatorStateInfo& state) {
    (void)state;
    if (animator.Owner() != nullptr) {
        // The animator may sit on a child of the unit's object, so the unit is looked up through
        // the parents. The call only sets a flag; nothing attacks from inside the animator's own
        // update.
        if (Unit* unit = animator.Owner()->GetComponentInParent<Unit>()) {
            unit->SetAttackAnimationStarted();
        }
    }
}

void Unit::AttackStateBehaviour::OnStateExit(engine::Animator& animator,
                                             const engine::AnimatorStateInfo& state) {
    (void)state;
    if (animator.Owner() != nullptr) {
        if (Unit* unit = animator.Owner()->GetComponentInParent<Unit>()) {
            unit->SetAttackAnimationDone();
        }
    }
}

// Only the sound settings and the step length are copied. Balancing, attributes, subscriptions and
// neighbour lists belong to one unit, so a clone has to go through Init before it can fight.
Unit::Unit(const Unit& other)
    : MonoController(),
      Sfx_GetHit(other.Sfx_GetHit),
      Sfx_GetHit_Ongoing(other.Sfx_GetHit_Ongoing),
      Sfx_Die(other.Sfx_Die),
      Sfx_Revive(other.Sfx_Revive),
      Sfx_PrimaryAttack(other.Sfx_PrimaryAttack),
      Sfx_SecondaryAttack(other.Sfx_SecondaryAttack),
      Sfx_Footsteps(other.Sfx_Footsteps),
      FootstepsDistance(other.FootstepsDistance) {}

std::unique_ptr<engine::Component> Unit::Clone() const {
    return std::unique_ptr<engine::Component>(new Unit(*this));
}

// --- set-up -------------------------------------------------------------------

void Unit::Init(BattleContext* context, Type type, Faction faction,
                const UnitBalancing* balancing) {
    _context = context;
    // The unit keeps its own copy, so the caller's record may change or go away afterwards. Null
    // stays null, and the code below has a fallback for it.
    _balancing = CopyBalancing(balancing);

    engine::SceneObject* owner = Owner();
    if (owner != nullptr) {
        // A component already on the object is reused, so other code on that object sees the same
        // attributes. Without an owner the unit holds them itself in _ownedAttributes.
        _attributes = owner->GetComponent<UnitAttributes>();
        if (_attributes == nullptr) {
            _attributes = owner->AddComponent<UnitAttributes>();
        }
    }
    if (_attributes == nullptr) {
        _ownedAttributes = std::make_unique<UnitAttributes>();
        _attributes = _ownedAttributes.get();
    }
    // A reused component may carry health and effects from an earlier life; both are reset before
    // the new values go in.
    _attributes->core = CoreAttributes{};
    _attributes->effectState = VorlLib::EffectState{};
    _attributes->unit = this;
    _attributes->core.type = type;
    _attributes->core.faction = faction;
    // A unit without balancing stays inert but alive, so it never pays out as a defeated Bot.
    const VorlLib::BigInt health = _balancing != nullptr ? _balancing->health : VorlLib::BigInt(1);
    _attributes->core.maxHealth = health;
    _attributes->core.health = health;
    _attributes->core.healthDisplay = health;

    // The first attack waits for its own random cooldown, separate from the one used after each
    // attack. Units that are set up together therefore need not fire together.
    _primaryAttackTimer = _balancing != nullptr
                              ? _balancing->InitialAttackCooldown.GetRandomInRange(GetRandom())
                              : -1.0f;

    if (owner != nullptr) {
        _surroundingObjects = owner->GetComponent<SurroundingObjects>();
        if (_surroundingObjects == nullptr) {
            _surroundingObjects = owner->AddComponent<SurroundingObjects>();
        }
    } else {
        _ownedSurroundingObjects = std::make_unique<SurroundingObjects>();
        _surroundingObjects = _ownedSurroundingObjects.get();
    }
    _surroundingObjects->Unit = this;
    _surroundingObjects->Radius = _balancing != nullptr ? _balancing->radius : 0.0f;
    // Others file this unit under its starting faction. IsLivingEnemy compares with InitialFaction
    // for the same reason, so a unit under mind control stays in its usual segment.
    _surroundingObjects->Segment = static_cast<int>(faction);
    _surroundingObjects->Layers = UnitFilter::Unit | UnitFilter::OnGrnd;
    // The filter runs each time the neighbour lists are rebuilt, so it sees the current health and
    // faction. It captures this unit, which must therefore outlive its use by the component.
    _surroundingObjects->MainFilter = [this](const SurroundingObjects& other) {
        return IsLivingEnemy(other);
    };

    _effects = std::make_unique<VorlLib::EffectContext>(
        _attributes, context != nullptr ? context->random : nullptr);
    _onUnitHitVfx = _balancing != nullptr ? _balancing->OnHitVfx : std::string();
    // The hit effect is acquired once. A repeated Init keeps the instance it already has instead
    // of taking another one from the pool.
    if (VfxPool* pool = Pool();
        pool != nullptr && !_onUnitHitVfx.empty() && _onUnitHitVfxInstance == nullptr) {
        _onUnitHitVfxInstance = pool->Acquire(_onUnitHitVfx, owner);
    }

    // The owner stands in for the pelvis until one is found, so PelvisPosition still has an answer
    // for a model without that node.
    _pelvis = owner;
    _pelvisToParentOffset = {};
    if (owner != nullptr) {
        if (engine::SceneObject* pelvis = FindDescendant(*owner, "RigPelvis")) {
            _pelvis = pelvis;
            // Adds up the local positions from the pelvis to just below the owner: a pelvis at (0,
            // 1, 0) under a node at (0, 0.5, 0) gives (0, 1.5, 0). Rotation and scale of the nodes
            // are not taken into account.
            for (engine::SceneObject* node = pelvis; node != nullptr && node != owner;
                 node = node->Parent()) {
                _pelvisToParentOffset =
                    _pelvisToParentOffset + node->GetTransform().LocalPosition();
            }
        }
    }

    // Comes last, because it relies on the owner's components being in place.
    Init();
}

void Unit::Init() {
    engine::SceneObject* owner = Owner();
    _collision = true;
    _animator = owner != nullptr ? owner->GetComponentInChildren<engine::Animator>(true) : nullptr;
    // Starts the footstep measure here, so that being placed on the battlefield does not count as
    // distance walked.
    _lastPosition = Position();
    // A subscription id of 0 or more means the listener exists. Without this test a second Init
    // would add another one, and the destructor removes only the id it knows.
    if (_animator != nullptr && _animationSubscription < 0) {
        _animatorLife = _animator->LifeToken();
        _animationSubscription =
            _animator->AddEventListener([this](const engine::AnimationEvent& event) {
                // These names set the same flags as AttackStateBehaviour and HandleAnimation, so
                // an attack may be driven by clip events, animator states or game events.
                if (event.functionName == "ExecuteAttack") {
                    ExecuteAttack();
                } else if (event.functionName == "ExecuteSecondaryAttack") {
                    ExecuteSecondaryAttack();
                } else if (event.functionName == "SetAttackAnimationStarted") {
                    SetAttackAnimationStarted();
                } else if (event.functionName == "SetAttackAnimationDone") {
                    SetAttackAnimationDone();
                }
            });
    }
}

// --- properties -----------------------------------------------------------------

const VorlLib::EffectState& Unit::CurrentEffects() const {
    static const VorlLib::EffectState none;
    return _attributes != nullptr ? _attributes->effectState : none;
}

Unit::Type Unit::type() const {
    return _attributes != nullptr ? _attributes->core.type : Type::Jelly;
}

Unit::Faction Unit::InitialFaction() const {
    return _attributes != nullptr ? _attributes->core.faction : Faction::Player;
}

Unit::Faction Unit::CurrentFaction() const {
    const VorlLib::EffectState& state = CurrentEffects();
    // Mind control lasts as long as its duration is above zero; after that the starting faction
    // applies again with no further step.
    return state.mindDuration > 0.0f ? state.mindFaction : InitialFaction();
}

Unit::Faction Unit::OpposingFaction() const {
    return VorlApp::OpposingFaction(CurrentFaction());
}

engine::Vector3 Unit::Position() const {
    return Owner() != nullptr ? Owner()->GetTransform().Position() : engine::Vector3{};
}

engine::Vector3 Unit::PelvisPosition() const {
    return _pelvis != nullptr ? _pelvis->GetTransform().Position() : Position();
}

void Unit::SetForward(engine::Vector3 forward) {
    // A vector of almost no length has no direction, so the last one stays. The value is stored
    // without normalising, which is enough for UsePattern, since it only takes its angle.
    if (Length(forward) > 1e-6f) {
        _forward = forward;
    }
}

float Unit::HealthPercentage() const {
    if (_attributes == nullptr || _balancing == nullptr) {
        return 0.0f;
    }
    const double base = _balancing->health.ToDouble();
    // A balancing record with no base health would divide by zero.
    if (!(base > 0.0)) {
        return IsAlive() ? 1.0f : 0.0f;
    }
    // Measured against the base health of the balancing, not against maxHealth: with a base of 100
    // and health raised to 250 the result is 2.5.
    return static_cast<float>(_attributes->core.health.ToDouble() / base);
}

bool Unit::IsAlive() const {
    return _attributes != nullptr && _attributes->core.health > VorlLib::BigInt::zero;
}

std::span<const SurroundingObjects::Entry> Unit::Friends() const {
    if (_surroundingObjects == nullptr) {
        return {};
    }
    return _surroundingObjects->GetEntries(static_cast<int>(CurrentFaction()));
}

std::span<const SurroundingObjects::Entry> Unit::Enemies() const {
    if (_surroundingObjects == nullptr) {
        return {};
    }
    // Follows the current faction, so a unit under mind control attacks the side it started on.
    return _surroundingObjects->GetEntries(static_cast<int>(OpposingFaction()));
}

engine::Random& Unit::GetRandom() const {
    return _context != nullptr && _context->random != nullptr ? *_context->random
                                                              : FallbackRandom();
}

float Unit::UnscaledDeltaTime(const UpdateContext& context) const {
    return _context != nullptr && _context->clock != nullptr ? _context->clock->UnscaledDeltaTime()
                                                             : context.timeStep;
}

VfxPool* Unit::Pool() const {
    return _context != nullptr && _context->manager != nullptr ? _context->manager->Vfx() : nullptr;
}

int Unit::SavedLevel() const {
    return _unitSaveData != nullptr ? _unitSaveData->level : 1;
}

bool Unit::HasAnimationController() const {
    // The life token is tested before the animator is called, since the pointer alone does not
    // tell whether the object still exists.
    return _animator != nullptr && !_animatorLife.expired() && _animator->Controller() != nullptr;
}

// --- attacks ----------------------------------------------------------------------

void Unit::StartPrimaryAttackTimer() {
    // The timer counts down in Act and the attack is ready at 0 or below. A unit without balancing
    // gets 0, so no cooldown holds it back.
    _primaryAttackTimer = _balancing != nullptr
                              ? _balancing->PrimaryAttackCooldown.GetRandomInRange(GetRandom())
                              : 0.0f;
}

void Unit::StartSecondaryAttackTimer() {
    _secondaryAttackTimer = _balancing != nullptr
                                ? _balancing->SecondaryAttackCooldown.GetRandomInRange(GetRandom())
                                : 0.0f;
}

bool Unit::IsLivingEnemy(const SurroundingObjects& other) const {
    const Unit* unit = other.Unit;
    // Mixes the two factions on purpose of the filing rule: the other counts by its starting side,
    // this unit by its current one. A Player unit turned to Enemy thus accepts living Player
    // units.
    return unit != nullptr && unit->IsAlive() && unit->InitialFaction() != CurrentFaction();
}

bool Unit::TrySkill(const SkillAttributes* skill, Unit* currentTarget, Unit*& choice) {
    choice = nullptr;
    if (skill == nullptr || !skill->Target || _surroundingObjects == nullptr) {
        return false;
    }
    const UnitFaction segment =
        SkillAttributes::GetAffectedFaction(CurrentFaction(), skill->Faction);
    if (!FilterImpl::Filter(*skill->Target, Owner(),
                            _surroundingObjects->GetEntries(static_cast<int>(segment)), _storage)) {
        return false;
    }
    // The unit stays with its current target while that still passes the filter. Switching to the
    // first entry every frame would make it waver between two enemies at nearly the same distance.
    choice = _storage.ContainsUnit(currentTarget) ? currentTarget : _storage.FirstUnit();
    return choice != nullptr;
}

Unit* Unit::FindBestTarget(Unit* currentTarget, const SkillAttributes* primarySkill,
                           const SkillAttributes* secondarySkill) {
    Unit* choice = nullptr;
    // The secondary skill has the first say; the primary is tried only when the secondary is
    // absent or finds nobody.
    if (secondarySkill != nullptr && TrySkill(secondarySkill, currentTarget, choice)) {
        return choice;
    }
    if (primarySkill != nullptr && TrySkill(primarySkill, currentTarget, choice)) {
        return choice;
    }
    return nullptr;
}

// Carries out one attack, and returns true when it was used up so that the caller restarts the
// cooldown. A false result leaves the timer alone, and the attack can be tried again on a later
// step.
bool Unit::UseSkill(int triggerFlag, const UnitEntryStorage* units, const SkillAttributes* skill,
                    const ProjectileAttributes* projectile, const BulletPattern* pattern,
                    Unit* primaryTarget) {
    if ((_flags & triggerFlag) == 0) {
        return false;
    }
    // A skill without active effects starts none; its attack may consist of the projectile alone.
    if (skill != nullptr && skill->Effect.activeEffects != 0 && _context != nullptr &&
        _context->effects != nullptr) {
        _context->effects->StartEffect(*skill, _effectModifiers, Owner(), CurrentFaction(), type(),
                                       primaryTarget);
    }
    if (units != nullptr && projectile != nullptr) {
        Unit* target = primaryTarget != nullptr ? primaryTarget : units->FirstUnit();
        if (target == nullptr) {
            return false;
        }
        FireAt(projectile, pattern, *target);
    }
    // Also reached without a projectile, so an attack that consists only of an effect still costs
    // its cooldown.
    return true;
}

void Unit::FireAt(const ProjectileAttributes* projectile, const BulletPattern* pattern,
                  const Unit& target) {
    const float distance = Length(target.Position() - Position());
    if (!UsePattern(projectile, pattern, distance)) {
        SpawnProjectileAt(projectile, target.Position());
    }
}

bool Unit::UsePattern(const ProjectileAttributes* projectile, const BulletPattern* pattern,
                      float toTargetDistance) {
    // Fewer than two shots make no fan, and a count of 1 would divide by zero in the step below.
    // At distance 0 every shot would have the shooter's own position as its target. FireAt then
    // sends a single shot.
    if (pattern == nullptr || !(toTargetDistance > 0.0f) || pattern->NumProjectiles < 2) {
        return false;
    }
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    float base = 0.0f;
    if (!pattern->IgnoreUnitRotation) {
        base = std::atan2(_forward.z, _forward.x);
        // atan2 returns values from -pi to pi; this moves the negative ones up, so the base angle
        // lies between 0 and two pi.
        if (base < 0.0f) {
            base += kTwoPi;
        }
    }
    const float spread = pattern->TotalAngle * kDegreesToRadians;
    const float first = pattern->Symmetrical ? base - spread / 2.0f : base;
    // The first and last shots lie on the edges of the spread. Five shots over 60 degrees,
    // symmetrical around base 0, go to -30, -15, 0, 15 and 30 degrees.
    const float step = spread / static_cast<float>(pattern->NumProjectiles - 1);
    const engine::Vector3 origin = Position();
    for (int i = 0; i < pattern->NumProjectiles; ++i) {
        const float angle = first + step * static_cast<float>(i);
        // The targets lie on a circle in the x-z plane around the unit, at the unit's own height y
        // and as far away as the real target.
        SpawnProjectileAt(
            projectile,
            origin + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * toTargetDistance);
    }
    return true;
}

// The one place a unit calls into the simulation.
void Unit::SpawnProjectileAt(const ProjectileAttributes* projectile, engine::Vector3 target) {
    if (projectile == nullptr || _context == nullptr || _context->manager == nullptr) {
        return;
    }
    _context->manager->SpawnProjectile(*this, target, *projectile, SavedLevel());
}

// --- custom behaviour ---------------------------------------------------------------

bool Unit::TryStartCustomBehaviour(const std::function<void()>& onSuccess,
                                   std::function<void()> onInterrupt, bool tryForce) {
    if (_behaviourLock.isLocked) {
        return false;
    }
    // During an attack or a stun only a forced start gets through; for a fallen unit both flags
    // are false and even force is refused.
    if (!_canLeaveState && !(tryForce && _canLeaveStateWhenForced)) {
        return false;
    }
    // Locked before onSuccess runs, so a start attempted from inside that callback is refused. The
    // state itself changes to RunCustom in the next RunStateMachine.
    _behaviourLock.isLocked = true;
    _behaviourLock.onInterrupt = std::move(onInterrupt);
    if (onSuccess) {
        onSuccess();
    }
    return true;
}

void Unit::StopCustomBehaviour(bool wasInterrupted) {
    if (!_behaviourLock.isLocked) {
        return;
    }
    _behaviourLock.isLocked = false;
    // The lock is released and the callback moved out before it is called. The callback may then
    // start a new behaviour without having its lock or its own callback wiped afterwards.
    std::function<void()> onInterrupt = std::move(_behaviourLock.onInterrupt);
    _behaviourLock.onInterrupt = nullptr;
    if (wasInterrupted && onInterrupt) {
        onInterrupt();
    }
}

// --- animation hooks ----------------------------------------------------------------

void Unit::HandleAnimation(GameEvent* gameEvent) {
    // The null test also keeps a missing event from matching a context event that is itself null.
    if (gameEvent == nullptr || _context == nullptr) {
        return;
    }
    if (gameEvent == _context->PrimaryAttack) {
        ExecuteAttack();
    } else if (gameEvent == _context->SecondaryAttack) {
        ExecuteSecondaryAttack();
    }
}

void Unit::ExecuteAttack() {
    // Written to _animationFlags, not _flags, because Act replaces _flags in its third step. An
    // event raised while the animator updates at the end of Act is therefore acted on in the next
    // one.
    _animationFlags |= TriggerPrimary;
}

void Unit::ExecuteSecondaryAttack() {
    _animationFlags |= TriggerSecondary;
}

void Unit::SetAttackAnimationStarted() {
    _animationFlags |= AttackAnimStarted;
}

void Unit::SetAttackAnimationDone() {
    _animationFlags |= AttackAnimDone;
}

// --- health -------------------------------------------------------------------------

void Unit::SetHealth(const VorlLib::BigInt& health) {
    if (_attributes == nullptr) {
        return;
    }
    CoreAttributes& core = _attributes->core;
    // Health stays between 0 and the maximum whatever the caller passes, and the displayed value
    // follows at once.
    core.health = VorlLib::BigInt::Clamp(health, VorlLib::BigInt::zero, core.maxHealth);
    core.healthDisplay = core.health;
}

void Unit::FullHeal() {
    if (_attributes != nullptr) {
        SetHealth(_attributes->core.maxHealth);
    }
}

void Unit::RelativeHeal(float fraction) {
    if (_attributes == nullptr) {
        return;
    }
    CoreAttributes& core = _attributes->core;
    // The fraction is of the maximum, not of what is left: with 50 of 200 health, 0.25 heals 50
    // and gives 100. A fallen unit is raised too, and the Dead state then sees it alive.
    SetHealth(VorlLib::BigInt::Min(core.maxHealth, core.health + core.maxHealth * fraction));
}

void Unit::DebugKill() {
    if (_attributes == nullptr) {
        return;
    }
    // Bypasses damage handling, so no hit flag is set. The next RunStateMachine finds the unit
    // without health and moves it to Dead.
    _attributes->core.health = VorlLib::BigInt::zero;
    _attributes->core.healthDisplay = VorlLib::BigInt::zero;
    _attributes->core.shield = VorlLib::BigInt::zero;
}

void Unit::ApplyBalancingModifiers(const VorlLib::BigInt& maxHealth, double damageFactor,
                                   float attackSpeedModifier) {
    // Tested here because FiniteDamageFactor turns a value that is not a number into 0, which
    // would leave the unit harmless instead of at its base damage.
    if (std::isnan(damageFactor)) {
        engine::LogWarning("A unit's damage factor is not a number; it deals its base damage.");
        damageFactor = 1.0;
    }
    if (_attributes == nullptr) {
        return;
    }
    CoreAttributes& core = _attributes->core;
    // At least 1, so that a unit scaled down to nothing can still be alive.
    core.maxHealth = VorlLib::BigInt::Max(VorlLib::BigInt::one, maxHealth);
    // Fills the unit up to its new maximum: health 100 with a maximum of 250 becomes 250.
    core.health = VorlLib::BigInt::Max(core.health, core.maxHealth);
    core.healthDisplay = core.health;
    core.damageFactor = FiniteDamageFactor(damageFactor);
    core.attackSpeedFactor = attackSpeedModifier;
}

// --- effects ------------------------------------------------------------------------

void Unit::AddEffect(int id, const VorlLib::EffectAttributes* attributes,
                     const VorlLib::EffectModifiers& modifiers, float effectLifetime,
                     engine::SceneObject* parent, Faction sourceFaction, Type sourceType) {
    if (_effects != nullptr) {
        _effects->AddEffect(id, attributes, modifiers, effectLifetime, parent, sourceFaction,
                            sourceType);
    }
}

void Unit::StartEffectOnSelf(const VorlLib::EffectAttributes* effect,
                             std::function<void()> callback) {
    if (effect == nullptr || _context == nullptr || _context->effects == nullptr) {
        // The callback is dropped here without being called, so a caller must not wait for it
        // unless a context with an effect handler is set.
        return;
    }
    _context->effects->StartEffect(effect, _effectModifiers, Owner(), CurrentFaction(), type(),
                                   nullptr, CurrentFaction(), this, std::move(callback));
}

void Unit::UpdateEffects(float timeStep, const VorlLib::EffectCallback* callback) {
    if (_attributes == nullptr || _effects == nullptr) {
        return;
    }
    VorlLib::EffectState& state = _attributes->effectState;
    state.UpdateDurations(timeStep);
    // Effects on a fallen unit keep running and expiring, but their callback is withheld.
    _effects->UpdateEffects(state, timeStep, IsAlive() ? callback : nullptr);
}

void Unit::ApplyEffects() {
    if (_attributes == nullptr) {
        return;
    }
    CoreAttributes& core = _attributes->core;
    VorlLib::EffectState& state = _attributes->effectState;
    // Taken before the revive. A unit that comes back in this call is compared with 0, so its
    // return does not register as a hit.
    const VorlLib::BigInt before = core.health;
    if (core.health <= VorlLib::BigInt::zero) {
        core.health += state.revive;
    }
    // Only a living (or just revived) unit takes shields, heals and hits: a heal-over-time
    // still running on a fallen unit must not raise it.
    if (core.health > VorlLib::BigInt::zero) {
        // Shields soak up damage first. Shield 30 plus 20 new against 80 damage leaves shield 0
        // and 30 damage; health 100 with 10 healing then ends at 80.
        const VorlLib::BigInt shield = core.shield + state.shield;
        core.maxShield = VorlLib::BigInt::Max(core.maxShield, shield);
        VorlLib::BigInt damageLeft;
        if (shield <= state.damage) {
            core.shield = VorlLib::BigInt::zero;
            damageLeft = state.damage - shield;
        } else {
            core.shield = shield - state.damage;
        }
        const VorlLib::BigInt healed = core.health + state.heal;
        // Healing counts before the damage: health 10, heal 20 and damage 25 leave 5, so the unit
        // survives. Comparing first keeps the subtraction from going below zero.
        if (healed < damageLeft) {
            core.health = VorlLib::BigInt::zero;
        } else {
            core.health = VorlLib::BigInt::Min(healed - damageLeft, core.maxHealth);
        }
        // Only a net loss of health counts as a hit. Damage that the shield or the healing made up
        // for causes no sound and no flash. The flags last until Act has read them in its first
        // step.
        if (core.health < before) {
            _flags |= DidReceiveDamage;
            if (state.hasJellyDamage) {
                _flags |= DidReceiveJellDamage;
            }
        }
    }
    // Saved before the reset below, because Act later uses it to choose between the sound of a
    // fresh hit and that of ongoing damage.
    _hasNewDamageEffect = state.hasNewDamageEffect;
    state.hasNewDamageEffect = false;
    state.hasJellyDamage = false;
    // The amounts are sums collected since the last call. Clearing them makes each count once, and
    // whatever a fallen unit collected is dropped as well.
    state.heal = VorlLib::BigInt::zero;
    state.revive = VorlLib::BigInt::zero;
    state.shield = VorlLib::BigInt::zero;
    state.damage = VorlLib::BigInt::zero;
    core.healthDisplay = core.health;
}

// --- sounds -------------------------------------------------------------------------

void Unit::PlayAudio(const AudioEvent* audioEvent) {
    if (audioEvent == nullptr) {
        return;
    }
    _lastRequestedAudio = audioEvent;
    // Where the unit stands pans its sound across the battle.
    AudioSink::Shared().Play(audioEvent, AudioSink::PlayMode::PlayOneShot, 0.0f, Position());
}

// --- hit flash ----------------------------------------------------------------------

void Unit::AnimateHit(float unscaledTimeStep) {
    if (!_animateHit) {
        return;
    }
    // The timer runs at five times real time, so the whole flash takes 0.2 s.
    _onHitTimer += unscaledTimeStep * 5.0f;
    const float u = std::clamp(_onHitTimer / 0.4f, 0.0f, 1.0f);
    const float v = std::clamp((_onHitTimer - 0.4f) / 0.6f, 0.0f, 1.0f);
    // Rises while the timer goes from 0 to 0.4 and falls from 0.4 to 1. At 0.2 the first curve is
    // at 0.5 and the second at 0; at 0.7 they are at 1 and 0.5, so both moments give half
    // brightness.
    const float t = Smoothstep(u) - Smoothstep(v);
    const engine::Color base = _firstRimColor;
    // Multiplying by 100 drives nearly every lit channel to full, while a channel at 0 stays dark,
    // so the flash keeps to the hue of the rim.
    const engine::Color bright = engine::Color::FromFloats(
        std::min(1.0f, base.r / 255.0f * 100.0f), std::min(1.0f, base.g / 255.0f * 100.0f),
        std::min(1.0f, base.b / 255.0f * 100.0f), base.a / 255.0f);
    _animColor = engine::Lerp(base, bright, t);
    if (_onHitTimer >= 1.0f) {
        ResetRim();
    }
}

void Unit::ResetRim() {
    _animColor = _firstRimColor;
    _animateHit = false;
    // Act counts this down and starts no new flash before it has passed, so steady damage makes
    // the rim blink instead of glowing without a break.
    _onHitCooldown = 0.3f;
}

// --- the frame step -----------------------------------------------------------------

void Unit::SetState(UnitState state) {
    _state = state;
}

void Unit::Act(const UpdateContext& context) {
    if (_context == nullptr || _attributes == nullptr) {
        return;
    }
    const float unscaled = UnscaledDeltaTime(context);

    // 1. What the last frame's effects did to the unit.
    if ((_flags & DidReceiveDamage) != 0) {
        PlayAudio(_hasNewDamageEffect ? Sfx_GetHit : Sfx_GetHit_Ongoing);
        if ((_flags & DidReceiveJellDamage) != 0 && !_onUnitHitVfx.empty()) {
            // Counted even when there is no instance to play, so the count tells how often the
            // effect was due.
            ++_onUnitHitVfxStarts;
            if (_onUnitHitVfxInstance != nullptr && !_onUnitHitVfxInstance->IsDestroyed()) {
                _onUnitHitVfxInstance->SetPosition(PelvisPosition());
                _onUnitHitVfxInstance->Play();
            }
        }
        // A hit during a running flash does not restart it; otherwise quick hits would hold it at
        // its beginning.
        if (!_animateHit && _onHitCooldown <= 0.0f) {
            _animateHit = true;
            _onHitTimer = 0.0f;
        }
    }

    // 2. A new animation controller: find its parameters; the unit steps it itself.
    if (HasAnimationController() && _animator->Controller().get() != _lastAppliedAnimator) {
        // Parameter ids belong to one controller, so they are looked up again when it changes.
        // Manual mode leaves the stepping to UpdateAnimator.
        _lastAppliedAnimator = _animator->Controller().get();
        _animParamIsAttacking = _animator->ParameterId("IsAttacking");
        _animParamIsAttackingSecondary = _animator->ParameterId("IsAttackingSecondary");
        _animParamIsDead = _animator->ParameterId("IsDead");
        _animator->SetUpdateMode(engine::Animator::UpdateMode::Manual);
    }

    // 3. What the animation reported since the last step.
    _flags = _animationFlags;
    // The assignment above also wipes the damage flags, which is why the first step has to read
    // them before this point.
    _animationFlags = 0;

    // 4.
    _effectModifiers = {FiniteDamageFactor(_attributes->core.damageFactor *
                                           _attributes->effectState.attackModifyFactor),
                        0.0f};

    // 5. Readiness.
    const int mode = _stateData.mode;
    const bool primaryUsable =
        SkillAttributes::CanExecuteAttack(_stateData.primarySkill) && (mode & UsePrimary) != 0;
    const bool secondaryUsable =
        SkillAttributes::CanExecuteAttack(_stateData.secondarySkill) && (mode & UseSecondary) != 0;
    const bool primaryReady = primaryUsable && _primaryAttackTimer <= 0.0f;
    const bool secondaryReady = secondaryUsable && _secondaryAttackTimer <= 0.0f;

    // 6. Whom to face.
    if (context.battleState == BattleState::RunEncounter && IsAlive() &&
        (mode & (ApproachTarget | UsePrimary | UseSecondary)) != 0) {
        // The primary skill counts here even during its cooldown, so the unit keeps facing its
        // enemy between shots. The secondary counts only when ready, so its target does not pull
        // the unit away early.
        _stateData.approachTarget = FindBestTarget(
            _stateData.approachTarget, primaryUsable ? _stateData.primarySkill : nullptr,
            secondaryReady ? _stateData.secondarySkill : nullptr);
    } else {
        _stateData.approachTarget = nullptr;
    }

    // 7. Whom to attack.
    _stateData.primaryUnits = nullptr;
    _stateData.secondaryUnits = nullptr;
    _stateData.attackTarget = nullptr;
    // At most one of the two lists is set, and the secondary takes precedence. A non-null
    // primaryUnits therefore also means that the primary is ready.
    if (secondaryReady && _stateData.secondarySkill->Attack &&
        FilterImpl::Filter(*_stateData.secondarySkill->Attack, Owner(), Enemies(),
                           _secondaryStorage)) {
        _stateData.secondaryUnits = &_secondaryStorage;
        _stateData.attackTarget = _secondaryStorage.FirstUnit();
    } else if (primaryReady && _stateData.primarySkill->Attack &&
               FilterImpl::Filter(*_stateData.primarySkill->Attack, Owner(), Enemies(),
                                  _primaryStorage)) {
        _stateData.primaryUnits = &_primaryStorage;
        _stateData.attackTarget = _primaryStorage.FirstUnit();
    }

    // 8.
    const UnitState stateBefore = _state;
    // Needs the readiness and target lists worked out above, since its transitions are decided by
    // them.
    RunStateMachine(context, primaryReady, secondaryReady);

    // 9.
    if (_state == stateBefore) {
        _stateTime += context.timeStep;
    } else {
        _stateTime = 0.0f;
    }
    if (_state == UnitState::Sleep || _state == UnitState::Idle) {
        // Back at rest, the custom animation is switched off on the animator before its id is
        // forgotten; -1 stands for none.
        if (_stateData.animatorCustomBool >= 0 && HasAnimationController()) {
            _animator->SetBool(_stateData.animatorCustomBool, false);
        }
        _stateData.animatorCustomBool = -1;
        _stateData.animatorCustomBoolValue = false;
        _stateData.animatorSpeedMultiplier = 1.0f;
        _canLeaveState = true;
        _canLeaveStateWhenForced = true;
    }
    // The speed factor shortens the wait instead of the cooldown value: at a factor of 2 a
    // cooldown of 3 s is over after 1.5 s.
    const float attackTime = context.timeStep * _attributes->core.attackSpeedFactor;
    _primaryAttackTimer -= attackTime;
    _secondaryAttackTimer -= attackTime;
    // Runs on unscaled time, unlike the attack timers, so slowing the battle does not stretch the
    // pause between flashes.
    _onHitCooldown -= unscaled;
    UpdateAnimator(context, primaryReady, secondaryReady);

    // 10. Footsteps.
    const engine::Vector3 position = Position();
    _footstepsSfxDistance += Length(position - _lastPosition);
    _lastPosition = position;
    if (_footstepsSfxDistance >= FootstepsDistance && Sfx_Footsteps != nullptr) {
        PlayAudio(Sfx_Footsteps);
        // Starts again at zero rather than keeping the remainder, so a long jump in one step makes
        // one sound and not a series.
        _footstepsSfxDistance = 0.0f;
    }
}

void Unit::UpdateAnimator(const UpdateContext& context, bool primaryReady, bool secondaryReady) {
    if (!HasAnimationController()) {
        return;
    }
    if ((_stateData.mode & PlayAnimations) != 0) {
        _animator->SetBool(_animParamIsAttacking,
                           _state == UnitState::ExecutePrimary && primaryReady);
        _animator->SetBool(_animParamIsAttackingSecondary,
                           _state == UnitState::ExecuteSecondary && secondaryReady);
        _animator->SetBool(_animParamIsDead, !IsAlive());
        if (_stateData.animatorCustomBool >= 0) {
            // The custom flag shows only while the custom behaviour runs; a stun or death switches
            // it off in the same step.
            _animator->SetBool(
                _stateData.animatorCustomBool,
                _state == UnitState::RunCustom && _stateData.animatorCustomBoolValue);
        }
    }
    const VorlLib::EffectState& effects = _attributes->effectState;
    // A stunned unit freezes in its pose. Otherwise the factors multiply: 1.5 faster, 0.5 slower
    // and a multiplier of 1 give 0.75.
    _animator->SetSpeed(_state == UnitState::Stunned
                            ? 0.0f
                            : effects.tempoIncreaseFactor * effects.tempoDecreaseFactor *
                                  _stateData.animatorSpeedMultiplier);
    // The parameters are set before this call, so the animator steps with the state just chosen.
    _animator->Update(context.timeStep);
}

void Unit::RunStateMachine(const UpdateContext& context, bool primaryReady, bool secondaryReady) {
    // Primary targets are only found while the primary is ready: its readiness is in them.
    (void)primaryReady;
    // Leaving is allowed unless a case below forbids it for this step.
    _canLeaveState = true;
    _canLeaveStateWhenForced = true;

    // A behaviour accepted by TryStartCustomBehaviour takes over here. If it was forced during a
    // stun that still holds, the check below enforces the stun again and interrupts it in the same
    // step.
    if (_behaviourLock.isLocked && _state != UnitState::RunCustom && _state != UnitState::Dead) {
        SetState(UnitState::RunCustom);
    }
    std::optional<UnitState> enforced;
    // Death is tested before the stun, so a unit that is both falls instead of standing frozen.
    if (!IsAlive()) {
        enforced = UnitState::Dead;
    } else if ((_stateData.mode & ApplyCombatEffects) != 0 &&
               _attributes->effectState.stunDuration > 0.0f) {
        enforced = UnitState::Stunned;
    }
    if (enforced && *enforced != _state) {
        // Only the first interrupted state is remembered; a later stun does not overwrite it.
        if (*enforced == UnitState::Stunned && !_lastStateBeforeStunned) {
            _lastStateBeforeStunned = _state;
        }
        if (_state == UnitState::RunCustom) {
            // Releases the lock as well. If it stayed, the takeover above would push the unit back
            // into RunCustom on the next step.
            StopCustomBehaviour(true);
        }
        SetState(*enforced);
        if (*enforced == UnitState::Dead) {
            // A fallen unit forgets what a stun interrupted: it comes back idle.
            _lastStateBeforeStunned.reset();
            _collision = false;
            PlayAudio(Sfx_Die);
        }
    }

    const bool hasController = HasAnimationController();
    // Works on the state just enforced, so a new stun or death already sets its leave flags in
    // this step. A transition made inside a case is carried on in the next step.
    switch (_state) {
        case UnitState::Sleep:
        case UnitState::Idle:
            if (context.battleState == BattleState::RunEncounter) {
                if (secondaryReady && _stateData.secondaryUnits != nullptr) {
                    SetState(UnitState::ExecuteSecondary);
                } else if (_stateData.primaryUnits != nullptr) {
                    SetState(UnitState::ExecutePrimary);
                }
            }
            break;

        case UnitState::ExecutePrimary: {
            // With no animation to report the moment of the shot, the unit triggers itself as soon
            // as its cooldown is over.
            if (!hasController && _primaryAttackTimer <= 0.0f) {
                _flags |= TriggerPrimary;
            }
            if ((_flags & AttackAnimStarted) != 0) {
                PlayAudio(Sfx_PrimaryAttack);
            }
            const bool done = !hasController || (_flags & AttackAnimDone) != 0;
            // An animated attack is left only at the end of its animation. Without a controller
            // the unit fires, its timer restarts, and on the next step primaryUnits is null, which
            // sends it back to Idle.
            if (done && (_stateData.primaryUnits == nullptr ||
                         (secondaryReady && _stateData.secondaryUnits != nullptr) ||
                         _behaviourLock.isLocked)) {
                SetState(UnitState::Idle);
                break;
            }
            // With the override flag set the shot is left out and the cooldown is not restarted;
            // the state otherwise behaves as usual.
            if ((_stateData.mode & OverridePrimary) == 0 &&
                UseSkill(TriggerPrimary, _stateData.primaryUnits, _stateData.primarySkill,
                         _stateData.primaryProjectile, _stateData.primaryPattern)) {
                StartPrimaryAttackTimer();
            }
            // An ordinary custom behaviour has to wait for the attack to end; only a forced one
            // may cut in.
            _canLeaveState = false;
            break;
        }

        case UnitState::ExecuteSecondary:
            if ((_flags & AttackAnimStarted) != 0) {
                PlayAudio(Sfx_SecondaryAttack);
            }
            if (!hasController) {
                // Without an animation nothing would ever trigger the secondary attack, and a
                // unit whose secondary stays ready would bounce between Idle and here for ever
                // without attacking at all: it fires the secondary itself and goes back.
                if (_secondaryAttackTimer <= 0.0f) {
                    _flags |= TriggerSecondary;
                }
                if ((_stateData.mode & OverrideSecondary) == 0 &&
                    UseSkill(TriggerSecondary, _stateData.secondaryUnits, _stateData.secondarySkill,
                             _stateData.secondaryProjectile, _stateData.secondaryPattern)) {
                    StartSecondaryAttackTimer();
                }
                SetState(UnitState::Idle);
                break;
            }
            // The animation decides when the secondary is over; a lost target alone does not end
            // it.
            if ((_flags & AttackAnimDone) != 0) {
                SetState(UnitState::Idle);
                break;
            }
            if ((_stateData.mode & OverrideSecondary) == 0 &&
                UseSkill(TriggerSecondary, _stateData.secondaryUnits, _stateData.secondarySkill,
                         _stateData.secondaryProjectile, _stateData.secondaryPattern)) {
                StartSecondaryAttackTimer();
            }
            _canLeaveState = false;
            break;

        case UnitState::RunCustom:
            // Also the way out after a stun: the stun released the lock, so a unit restored to
            // RunCustom goes on to Idle here.
            if (!_behaviourLock.isLocked) {
                SetState(UnitState::Idle);
            }
            break;

        case UnitState::Stunned:
            if (_attributes->effectState.stunDuration <= 0.0f) {
                // Goes back to what the stun interrupted, and clears the memory so that the next
                // stun can store its own state.
                SetState(_lastStateBeforeStunned.value_or(UnitState::Idle));
                _lastStateBeforeStunned.reset();
            } else {
                _canLeaveState = false;
            }
            break;

        case UnitState::Dead:
            if (IsAlive()) {
                // Undoes what entering Dead switched off. The unit resumes in Idle and picks its
                // next attack from there.
                _collision = true;
                PlayAudio(Sfx_Revive);
                SetState(UnitState::Idle);
            } else {
                _canLeaveState = false;
                // Refuses forced behaviours too; only health above zero leads out of this state.
                _canLeaveStateWhenForced = false;
            }
            break;
    }
}

}  // namespace VorlApp
