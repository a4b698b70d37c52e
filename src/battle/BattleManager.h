#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MonoController.h"
#include "balancing/EffectAttributes.h"
#include "balancing/UnitType.h"
#include "battle/BattleContext.h"
#include "battle/BattleTextSink.h"
#include "battle/SurroundingObjects.h"
#include "core/BigInt.h"
#include "core/Player.h"
#include "core/State.h"
#include "core/UI.h"
#include "effects/EffectCallback.h"
#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {
class SceneObject;
class FrameClock;
class Random;
}  // namespace engine

namespace VorlLib {
class EffectHandler;
}

namespace VorlApp {

struct AudioEvent;
struct Balancing;
struct BattleConnector;
struct CoinsBalancing;
struct EncounterUnitBalancing;
class GameData;
struct ProjectileAttributes;
struct StageAttributes;
struct TalentAttributes;
class BattleSceneAttributes;
class EncounterManager;
class GameEvent;
class Projectile;
class Unit;
class UnitAttributes;
class UnitPositionProvider;
class VfxController;
class VfxPool;

// Simulates one stage of the fight: the encounter sequence (prepare, march in, fight, clean up,
// next), the units kept in step with the merge grid's spawn slots and with the saved battle
// record, spawning and dying sequences, gold for defeated Bots, the projectiles and the
// neighbour lists the units pick their targets from. The battle controller creates one per
// level, calls Init once and UpdateBattle every frame.
class BattleManager : public MonoController {
public:
    enum class BattleControlState : int32_t { Running = 0, Lost = 1, StageCompleted = 2 };

    enum class State : int32_t {
        SetupLevel = 0,
        Battle_PrepareEncounter = 1,
        Battle_StartEncounterAnimation = 2,
        Battle_Advance = 3,
        Battle_PlayEncounter = 4,
        Battle_Cleanup = 5,
        Battle_Lost = 6,
        Battle_Rewind = 7,
        Battle_WaitForResume = 8,
        WaitForDestroy = 9,
    };

    // Handed to every unit each frame and published for the HUD.
    using BattleState = VorlApp::BattleState;

    // Filled by the battle controller. Effect templates are names; empty means none.
    struct InitContext {
        const StageAttributes* stageAttributes = nullptr;
        BattleSceneAttributes* sceneAttributes = nullptr;
        UnitPositionProvider* unitPositions = nullptr;
        engine::SceneObject* objectRoot = nullptr;
        int playerUnitLayer = 0;
        int enemyUnitLayer = 0;
        const AudioEvent* sfx_defeatedBoss = nullptr;
        const AudioEvent* sfx_lose = nullptr;
        std::string vfx_playerUnitSpawn;
        std::string vfx_playerUnitUpgrade;
        std::string vfx_playerUnitDestroy;
        std::string vfx_enemyUnitSpawn;
        std::string vfx_enemyUnitDestroy;
        std::string vfx_enemyBossDestroy;
        std::string vfx_goldDrop;
        std::string vfx_zap;
        std::string vfx_autoZap;
        std::string vfx_heal;
        const TalentAttributes* UnitMaxHpMultiplier = nullptr;
        const TalentAttributes* UnitDamageMultiplier = nullptr;
        const TalentAttributes* UnitAttackSpeedMultiplier = nullptr;
        GameEvent* UnitPrimaryAttack = nullptr;
        GameEvent* UnitSecondaryAttack = nullptr;
        // The battle's random source (encounter draws, units, effects, the Zap). Required.
        engine::Random* random = nullptr;
        // Where the effect instances come from; null: a pool of the manager's own.
        VfxPool* vfxPool = nullptr;
        // The shared records; null takes GameData's instance.
        GameData* gameData = nullptr;
    };

    // One Jelly on a spawn slot, built by the controller; `hp` is written back every frame.
    struct PlayerUnitEntry {
        int32_t id = -1;  // the merge-grid slot id
        UnitType type = UnitType::Jelly;
        int32_t level = 1;
        VorlLib::BigInt hp;
        bool wasMerged = false;
    };

    struct SpawningUnit {
        float delay = 0.0f;
        float duration = 0.0f;
        VfxController* vfx = nullptr;
        Unit* unit = nullptr;
        float timer = 0.0f;
        bool didStartVfx = false;
        bool didSpawnUnit = false;
        bool isDone = false;
    };

    struct DyingUnit {
        enum class State : int32_t { WaitForDestruction = 0, Done = 1 };

        Unit* unit = nullptr;
        int32_t level = 0;
        State state = State::WaitForDestruction;
        float stateTimer = 0.0f;
        VfxController* vfxDying = nullptr;
        VfxController* vfxGoldDrop = nullptr;
        bool didStopVfx = false;
    };

    using UnitSaveData = Player::Battle::UnitSaveData;

    // Destroyed objects go in batches of this many per frame between encounters.
    static constexpr int kGarbageBatch = 10;
    // Seconds after a won wave at which shots still in flight are handed back.
    static constexpr float kStrayProjectileSeconds = 5.0f;

    BattleManager();
    ~BattleManager() override;

    void Init(const InitContext& context);
    // One frame of the stage; `clock` gives the scaled time step. Writes each surviving Jelly's
    // health back into its entry's `hp`.
    void UpdateBattle(std::vector<PlayerUnitEntry>& playerUnits, const engine::FrameClock& clock);

    // The faction is the given one or the connector's. Null (logged) when the template cannot
    // be built.
    Unit* CreateUnit(const BattleConnector& connector, engine::Vector3 position,
                     std::optional<UnitFaction> faction = std::nullopt,
                     std::optional<engine::Vector3> forward = std::nullopt);
    // The unit's new saved record; valid until the saved list changes (find it again by unit
    // afterwards). `vfx` empty: the spawn effect of the unit's faction.
    UnitSaveData& AddUnit(Unit& unit, int spawnIndex, int level, float spawnDuration, float delay,
                          const std::string& vfx = {});
    void RemoveUnit(Unit& unit, int level, bool deleteImmediate);
    void ApplyBalancingModifiers(Unit& unit, int unitLevel);
    void ActivateUnit(Unit& unit);
    // Pays the gold of a defeated Bot and returns it.
    VorlLib::BigInt DropGold(bool isBoss);

    // Projectiles: shooters spawn them, a finished projectile suspends itself.
    void AddProjectile(Projectile* projectile);
    Projectile* SpawnProjectile(Unit& source, engine::Vector3 target,
                                const ProjectileAttributes& attributes, int level);
    void Suspend(Projectile* projectile);

    // Fires the Zap skill from the Zap object: at `zapTarget`, or at a random Bot its filter
    // accepts when there is none. False when nothing was hit.
    bool UseZap(float strength, bool isAutoZap, Unit* zapTarget);

    // Handed to the units' effect updates: shows the battle text of one applied effect.
    void EffectCallback(VorlLib::BigInt value, bool critical, VorlLib::Element element,
                        VorlLib::EffectType effectType, UnitAttributes* target,
                        engine::SceneObject* parent);

    // Neighbour search for every object at once, or for the Zap object alone.
    void UpdateSurroundingObjects();
    void UpdateZapSurroundingObjects();

    // The controller reads it and sets it back to Running after a loss.
    BattleControlState battleControlState = BattleControlState::Running;

    // --- read access for the controller, the views and the tests ---------
    State GetState() const { return _state; }
    float StateTime() const { return _stateTime; }
    BattleContext& Context() { return *_context; }
    VorlLib::EffectHandler& Effects() { return *_effectHandler; }
    EncounterManager& Encounters() { return *_encounters; }
    const std::vector<Unit*>& Units() const { return _units; }
    const std::vector<Projectile*>& Projectiles() const { return _projectiles; }
    const std::vector<SpawningUnit>& SpawningUnits() const { return _spawningUnits; }
    const std::vector<DyingUnit>& DyingUnits() const { return _dyingUnits; }
    std::size_t ObjectGarbageCount() const { return _objectGarbage.size(); }
    engine::SceneObject* UnitsRoot() const { return _unitsRoot; }
    engine::SceneObject* ProjectilesRoot() const { return _projectilesRoot; }
    engine::SceneObject* SpawnVfxRoot() const { return _spawnVfxRoot; }
    engine::SceneObject* ZapObject() const { return _zapObject; }
    SurroundingObjects* ZapSurroundingObjects() const { return _zapSurroundingObjects; }

    // Battle texts shown this frame, as they were handed to the HUD's texts (the tests read
    // them here).
    struct BattleText {
        using Type = BattleTextType;
        using Tint = BattleTextTint;

        Type type = Type::Hit;
        Tint tint = Tint::Physical;
        std::string text;
        engine::Vector3 position;
    };
    const std::vector<BattleText>& BattleTexts() const { return _battleTexts; }
    int NumBattleTextsShown() const { return _numBattleTextsShown; }
    // The last sound the battle asked for (the audio manager is not built).
    const AudioEvent* LastSound() const { return _lastSound; }
    VfxPool* Vfx() const { return _vfxPool; }

    // Element -> battle text tint.
    static BattleText::Tint DamageTypeToTint(VorlLib::Element element);

protected:
    void OnDestroy() override;

private:
    void UpdateBattle_Internal(BattleState battleState, std::vector<PlayerUnitEntry>& playerUnits);
    void UpdatePlayerUnits(std::vector<PlayerUnitEntry>& playerUnits);
    void SetupLevel();
    State PrepareEncounter();
    void SpawnEncounter();
    int CurrentEnemyLevel() const;
    bool IsLastEncounter() const;
    bool IsAnyUnitSpawning() const;
    void UpdateSpawningUnits();
    void UpdateDyingUnits();
    void MoveUnitToGarbage(Unit& unit);
    void MoveProjectileToGarbage(Projectile& projectile);
    static void KeepWorldPosition(engine::SceneObject& object, engine::SceneObject* parent);
    bool IsStillReferenced(const engine::SceneObject* object) const;
    void DestroyGarbageBatch();
    engine::Vector3 SlotPosition(int index, UnitFaction faction) const;
    void PlaceUnitsOnSlots();
    VfxController* CreateVfx(const std::string& templateName, engine::Vector3 position);
    // Fire and forget: the pool takes the instance back once it has faded.
    VfxController* PlayOnce(const std::string& templateName, engine::Vector3 position,
                            engine::Color color = engine::Color::White());
    void DestroyVfx(VfxController* vfx);
    void PlayOneShot(const AudioEvent* sound);
    // `value` as the floating numbers write it: in the player's number notation.
    std::string NumberText(const VorlLib::BigInt& value) const;
    void ShowBattleText(BattleText::Type type, BattleText::Tint tint, std::string text,
                        engine::Vector3 position, const engine::SceneObject* worldObject);
    void LookUpTalents();
    int TalentLevel(const Player::TalentSaveData* talent) const;
    std::vector<UnitSaveData>& SavedList(UnitFaction faction);
    void RelinkRecords();
    bool IsDying(const Unit& unit) const;
    bool HasRecord(const Unit& unit) const;
    // Active, spawning and waiting units.
    std::vector<Unit*> AllKnownUnits() const;

    InitContext _initContext;
    // Shared with every unit and projectile object, which may outlive the manager briefly.
    std::shared_ptr<BattleContext> _context;
    std::unique_ptr<VorlLib::EffectHandler> _effectHandler;
    std::unique_ptr<EncounterManager> _encounters;

    engine::SceneObject* _unitsRoot = nullptr;
    engine::SceneObject* _unitsGarbage = nullptr;

    std::vector<Unit*> _units;
    std::vector<Unit*> _deletedUnits;
    std::vector<Unit*> _spawnedUnits;

    std::vector<SurroundingObjects*> _so;
    SurroundingObjects* _zapSurroundingObjects = nullptr;

    std::vector<SpawningUnit> _spawningUnits;
    std::vector<DyingUnit> _dyingUnits;

    engine::SceneObject* _zapObject = nullptr;
    // The Zap filter's output buffer.
    UnitEntryStorage _zapUnits;

    engine::SceneObject* _projectilesRoot = nullptr;
    engine::SceneObject* _projectilesGarbage = nullptr;
    std::vector<Projectile*> _projectiles;
    std::vector<Projectile*> _deletedProjectiles;
    std::vector<Projectile*> _spawnedProjectiles;

    State _state = State::SetupLevel;
    float _stateTime = 0.0f;
    float _timeStep = 0.0f;

    engine::SceneObject* _spawnVfxRoot = nullptr;

    const Balancing* _balancing = nullptr;
    const EncounterUnitBalancing* _encounterBalancing = nullptr;
    const CoinsBalancing* _coinsBalancing = nullptr;
    Player* _playerData = nullptr;
    UI* _ui = nullptr;
    VorlApp::State* _stateData = nullptr;
    VorlApp::State::Battle* _battleStateData = nullptr;
    Player::Battle* _saveData = nullptr;
    Player::Statistic* _statistic = nullptr;
    Player::CompoundBoosts* _compoundBoosts = nullptr;

    Player::TalentSaveData* _talentUnitMaxHp = nullptr;
    Player::TalentSaveData* _talentUnitDamage = nullptr;
    Player::TalentSaveData* _talentUnitAttackSpeed = nullptr;

    // A unit's balancing factors by everything they are computed from. The Jellies on the slots
    // are given theirs again every frame, and the factors (powers of the level) cost more than
    // the rest of placing them; the same inputs give the same factors.
    struct ModifierInputs {
        VorlLib::BigInt health;  // the unit's own, which may be a copy made for it
        const void* encounterBalancing = nullptr;
        const void* talents = nullptr;
        const void* maxHpTalent = nullptr;
        const void* damageTalent = nullptr;
        const void* attackSpeedTalent = nullptr;
        int faction = 0;
        int unitLevel = 0;
        int maxHpTalentLevel = 0;
        int damageTalentLevel = 0;
        int attackSpeedTalentLevel = 0;
        float jellyDamage = 1.0f;
        float jellyAttackSpeed = 1.0f;
        bool operator==(const ModifierInputs&) const = default;
    };
    struct Modifiers {
        ModifierInputs inputs;
        VorlLib::BigInt maxHp;
        double damage = 1.0;
        float attackSpeed = 1.0f;
    };
    std::vector<Modifiers> _modifiers;

    std::vector<engine::SceneObject*> _objectGarbage;
    std::vector<BattleText> _battleTexts;
    int _numBattleTextsShown = 0;
    const AudioEvent* _lastSound = nullptr;
    float _unscaledTimeStep = 0.0f;
    VorlLib::EffectCallback _effectCallback;
    VfxPool* _vfxPool = nullptr;
    // Units and projectiles parked in the garbage, not destroyed yet.
    std::vector<Unit*> _garbageUnits;
    std::vector<Projectile*> _garbageProjectiles;
    std::vector<SurroundingObjects::Entry> _zapChoices;
};

}  // namespace VorlApp
