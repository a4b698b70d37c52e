#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/MonoController.h"
#include "balancing/UnitBalancing.h"
#include "balancing/UnitType.h"
#include "battle/BattleContext.h"
#include "battle/SurroundingObjects.h"
#include "battle/UnitAttributes.h"
#include "core/Player.h"
#include "effects/EffectCallback.h"
#include "effects/EffectContext.h"
#include "effects/EffectModifiers.h"
#include "engine/AnimatorStateBehaviour.h"
#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/Vector.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace VorlApp {

struct AudioEvent;
struct BulletPattern;
class VfxController;
class VfxPool;
struct ProjectileAttributes;
struct SkillAttributes;
class GameEvent;

// Every fighter of the battle: Jellies and Bots. A unit decides on its own when to attack: it
// keeps a primary and a secondary attack timer, picks targets from its neighbour lists, runs
// its attack state machine in step with its attack animation (or on its own without one), and
// fires its skills as effects and projectiles. The simulation steps it once per frame with Act
// and then lets the effects change its health.
class Unit : public MonoController {
public:
    using Type = UnitType;
    using Faction = UnitFaction;

    enum class UnitState : int {
        Sleep = 0,
        Idle = 1,
        ExecutePrimary = 2,
        ExecuteSecondary = 3,
        RunCustom = 4,
        Stunned = 5,
        Dead = 6,
    };

    // Bits.
    enum StateFlag : int {
        TriggerPrimary = 1,
        TriggerSecondary = 2,
        AttackAnimStarted = 4,
        AttackAnimDone = 8,
        DidReceiveDamage = 16,
        DidReceiveJellDamage = 32,
    };

    // Bits.
    enum BehaviourFlags : int {
        PlayAnimations = 1,
        ApproachTarget = 2,
        UsePrimary = 4,
        UseSecondary = 8,
        ApplyCombatEffects = 16,
        OverridePrimary = 32,
        OverrideSecondary = 64,
        Default = 31,
    };

    struct UnitStateData {
        int mode = Default;
        const SkillAttributes* primarySkill = nullptr;
        const SkillAttributes* secondarySkill = nullptr;
        const ProjectileAttributes* primaryProjectile = nullptr;
        const ProjectileAttributes* secondaryProjectile = nullptr;
        const BulletPattern* primaryPattern = nullptr;
        const BulletPattern* secondaryPattern = nullptr;
        int animatorCustomBool = -1;
        bool animatorCustomBoolValue = false;
        float animatorSpeedMultiplier = 1.0f;
        Unit* approachTarget = nullptr;
        Unit* attackTarget = nullptr;
        // Filter results of this frame, or null.
        const UnitEntryStorage* primaryUnits = nullptr;
        const UnitEntryStorage* secondaryUnits = nullptr;

        // The default behaviour with the skills, projectiles and patterns of `balancing`.
        void TakeSkillsOf(const UnitBalancing& balancing);
    };

    struct UpdateContext {
        float timeStep = 0.0f;
        BattleState battleState = BattleState::Idle;
    };

    struct CustomBehaviourLock {
        bool isLocked = false;
        std::function<void()> onInterrupt;
    };

    // Sits on the attack states of a unit's animation: tells the unit when its attack
    // animation starts and when it is over.
    class AttackStateBehaviour : public engine::AnimatorStateBehaviour {
    public:
        std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override {
            return std::make_unique<AttackStateBehaviour>(*this);
        }
        void OnStateEnter(engine::Animator& animator,
                          const engine::AnimatorStateInfo& state) override;
        void OnStateExit(engine::Animator& animator,
                         const engine::AnimatorStateInfo& state) override;
    };

    // --- settings (optional sounds) ------------------------------------------
    const AudioEvent* Sfx_GetHit = nullptr;
    const AudioEvent* Sfx_GetHit_Ongoing = nullptr;
    const AudioEvent* Sfx_Die = nullptr;
    const AudioEvent* Sfx_Revive = nullptr;
    const AudioEvent* Sfx_PrimaryAttack = nullptr;
    const AudioEvent* Sfx_SecondaryAttack = nullptr;
    const AudioEvent* Sfx_Footsteps = nullptr;
    float FootstepsDistance = 1.0f;

    Unit();
    ~Unit() override;
    std::unique_ptr<engine::Component> Clone() const override;

    // Called once by the simulation's CreateUnit; ends with the virtual Init().
    void Init(BattleContext* context, Type type, Faction faction, const UnitBalancing* balancing);
    virtual void Init();
    // Once per frame from the simulation step.
    virtual void Act(const UpdateContext& context);
    virtual void UpdateEffects(float timeStep, const VorlLib::EffectCallback* callback);
    virtual void ApplyEffects();
    virtual bool IsReadyToDie() const { return true; }
    virtual bool IsReadyToUpgrade() const { return true; }
    virtual void SetInvulnerability() {}

    // --- properties ------------------------------------------------------------
    UnitAttributes* Attributes() const { return _attributes; }
    const VorlLib::EffectState& CurrentEffects() const;
    // The unit's own copy of its balancing record (null before Init or without one).
    const UnitBalancing* Balancing() const { return _balancing.get(); }
    Type type() const;
    Faction InitialFaction() const;
    // The mind-control faction while it lasts, else the initial faction.
    Faction CurrentFaction() const;
    Faction OpposingFaction() const;
    engine::Vector3 Position() const;
    // Where the unit looks: set by the simulation at creation; turns the patterns and cones.
    engine::Vector3 Forward() const { return _forward; }
    void SetForward(engine::Vector3 forward);
    // Health over the balancing's base health.
    float HealthPercentage() const;
    bool IsAlive() const;
    bool IsPrimaryAttackReady() const { return _primaryAttackTimer <= 0.0f; }
    bool IsSecondaryAttackReady() const { return _secondaryAttackTimer <= 0.0f; }
    // Neighbour segments of the current and the opposing faction.
    std::span<const SurroundingObjects::Entry> Friends() const;
    std::span<const SurroundingObjects::Entry> Enemies() const;
    SurroundingObjects* GetSurroundingObjects() const { return _surroundingObjects; }
    UnitState GetState() const { return _state; }
    float StateTime() const { return _stateTime; }
    const UnitStateData& StateData() const { return _stateData; }
    UnitStateData& StateData() { return _stateData; }
    int Flags() const { return _flags; }
    float PrimaryAttackTimer() const { return _primaryAttackTimer; }
    float SecondaryAttackTimer() const { return _secondaryAttackTimer; }
    const VorlLib::EffectModifiers& GetEffectModifiers() const { return _effectModifiers; }
    const BattleContext* Context() const { return _context; }
    engine::Animator* GetAnimator() const { return _animator; }
    bool HasNewDamageEffect() const { return _hasNewDamageEffect; }
    // Off while the unit lies dead: projectiles pass through it.
    bool IsCollisionEnabled() const { return _collision; }
    // How often the on-hit effect of Jelly hits was started (the client shows it).
    int OnHitVfxStarts() const { return _onUnitHitVfxStarts; }
    const std::string& OnHitVfx() const { return _onUnitHitVfx; }
    // The rim colour of the hit flash right now (the base colour when no flash runs).
    engine::Color RimColor() const { return _animColor; }
    bool IsHitFlashRunning() const { return _animateHit; }
    // The pelvis node's offset from the unit's own node (the simulation subtracts it when it
    // stands a Jelly on its slot), and the pelvis position in the world.
    engine::Vector3 PelvisToParentOffset() const { return _pelvisToParentOffset; }
    engine::Vector3 PelvisPosition() const;
    // The saved record of this unit (set by the simulation's AddUnit), or null.
    Player::Battle::UnitSaveData* UnitSaveData() const { return _unitSaveData; }
    void SetUnitSaveData(Player::Battle::UnitSaveData* record) { _unitSaveData = record; }
    // The battle's random source (a private one without a context).
    engine::Random& GetRandom() const;

    // --- attacks -------------------------------------------------------------
    void StartPrimaryAttackTimer();
    void StartSecondaryAttackTimer();
    // The secondary skill's choice first, else the primary's; the current target stays chosen
    // while it still passes the skill's target filter.
    Unit* FindBestTarget(Unit* currentTarget, const SkillAttributes* primarySkill,
                         const SkillAttributes* secondarySkill);
    bool UseSkill(int triggerFlag, const UnitEntryStorage* units, const SkillAttributes* skill,
                  const ProjectileAttributes* projectile, const BulletPattern* pattern,
                  Unit* primaryTarget = nullptr);
    bool UsePattern(const ProjectileAttributes* projectile, const BulletPattern* pattern,
                    float toTargetDistance);
    // Main filter of the unit's neighbour lists: a living unit whose initial faction differs
    // from this unit's current faction.
    bool IsLivingEnemy(const SurroundingObjects& other) const;

    // --- custom behaviour (a Jelly waiting to be upgraded) ---------------------
    bool TryStartCustomBehaviour(const std::function<void()>& onSuccess,
                                 std::function<void()> onInterrupt, bool tryForce);
    void StopCustomBehaviour(bool wasInterrupted);
    bool IsBehaviourLocked() const { return _behaviourLock.isLocked; }
    bool CanLeaveState() const { return _canLeaveState; }

    // --- animation hooks -------------------------------------------------------
    void HandleAnimation(GameEvent* gameEvent);
    void ExecuteAttack();
    void ExecuteSecondaryAttack();
    void SetAttackAnimationStarted();
    void SetAttackAnimationDone();

    // --- health ------------------------------------------------------------------
    void SetHealth(const VorlLib::BigInt& health);
    void FullHeal();
    void RelativeHeal(float fraction);
    void DebugKill();
    // A damage factor that is not a number counts as 1 (with a warning), one beyond the
    // double range as the largest finite one: no infinity reaches the fight or its numbers.
    void ApplyBalancingModifiers(const VorlLib::BigInt& maxHealth, double damageFactor,
                                 float attackSpeedModifier);

    // --- effects -------------------------------------------------------------
    void AddEffect(int id, const VorlLib::EffectAttributes* attributes,
                   const VorlLib::EffectModifiers& modifiers, float effectLifetime,
                   engine::SceneObject* parent, Faction sourceFaction, Type sourceType);
    void StartEffectOnSelf(const VorlLib::EffectAttributes* effect,
                           std::function<void()> callback = {});
    const VorlLib::EffectContext* GetEffectContext() const { return _effects.get(); }

    // --- sounds --------------------------------------------------------------
    // A one-shot through the audio manager; skipped without a sound or an audio manager.
    void PlayAudio(const AudioEvent* audioEvent);
    // The last sound the unit asked for (what the audio manager would have played).
    const AudioEvent* LastRequestedAudio() const { return _lastRequestedAudio; }

protected:
    // Copies the settings only (for Clone).
    Unit(const Unit& other);

    // Fires a single projectile or a pattern at `target`, through the manager.
    void FireAt(const ProjectileAttributes* projectile, const BulletPattern* pattern,
                const Unit& target);
    // Asks the manager for one projectile; null without a manager.
    virtual void SpawnProjectileAt(const ProjectileAttributes* projectile, engine::Vector3 target);
    // The hit flash, run by the subclasses while it is on.
    void AnimateHit(float unscaledTimeStep);
    void ResetRim();
    bool HasAnimationController() const;
    // Real time of the frame (hit flash and its cooldown), from the battle's clock; the step's
    // time without one.
    float UnscaledDeltaTime(const UpdateContext& context) const;
    int SavedLevel() const;
    // The battle's visual effect pool (null without a simulation).
    VfxPool* Pool() const;

    BattleContext* _context = nullptr;
    UnitAttributes* _attributes = nullptr;
    std::unique_ptr<VorlLib::EffectContext> _effects;
    std::unique_ptr<UnitBalancing> _balancing;
    SurroundingObjects* _surroundingObjects = nullptr;

    engine::Vector3 _lastPosition{};
    float _footstepsSfxDistance = 0.0f;
    bool _hasNewDamageEffect = false;
    float _primaryAttackTimer = -1.0f;
    float _secondaryAttackTimer = -1.0f;

    bool _collision = true;
    engine::Animator* _animator = nullptr;
    bool _animateHit = false;
    engine::Color _firstRimColor = engine::Color::White();
    engine::Color _secondRimColor = engine::Color::White();
    engine::Color _animColor = engine::Color::White();
    bool _hasFirstMaterial = false;
    bool _hasSecondMaterial = false;
    float _onHitTimer = 0.0f;
    float _onHitCooldown = 0.3f;

    int _animParamIsAttacking = -1;
    int _animParamIsAttackingSecondary = -1;
    int _animParamIsDead = -1;
    const void* _lastAppliedAnimator = nullptr;

    VorlLib::EffectModifiers _effectModifiers;
    engine::Vector3 _pelvisToParentOffset{};
    engine::SceneObject* _pelvis = nullptr;
    Player::Battle::UnitSaveData* _unitSaveData = nullptr;
    std::string _onUnitHitVfx;
    VfxController* _onUnitHitVfxInstance = nullptr;
    int _onUnitHitVfxStarts = 0;

    UnitStateData _stateData;
    UnitState _state = UnitState::Sleep;
    float _stateTime = 0.0f;
    bool _canLeaveState = true;
    bool _canLeaveStateWhenForced = true;
    std::optional<UnitState> _lastStateBeforeStunned;

    int _flags = 0;
    int _animationFlags = 0;
    UnitEntryStorage _storage;
    // The attack filters' results of this frame (the state data points at them).
    UnitEntryStorage _primaryStorage;
    UnitEntryStorage _secondaryStorage;
    CustomBehaviourLock _behaviourLock;

    engine::Vector3 _forward{1.0f, 0.0f, 0.0f};
    const AudioEvent* _lastRequestedAudio = nullptr;
    int _animationSubscription = -1;
    // Expires with the animator, which may go before the unit.
    std::weak_ptr<int> _animatorLife;
    // Used only for a unit that sits on no scene object (tests, tools).
    std::unique_ptr<UnitAttributes> _ownedAttributes;
    std::unique_ptr<SurroundingObjects> _ownedSurroundingObjects;

private:
    void RunStateMachine(const UpdateContext& context, bool primaryReady, bool secondaryReady);
    void SetState(UnitState state);
    void UpdateAnimator(const UpdateContext& context, bool primaryReady, bool secondaryReady);
    bool TrySkill(const SkillAttributes* skill, Unit* currentTarget, Unit*& choice);
};

}  // namespace VorlApp
