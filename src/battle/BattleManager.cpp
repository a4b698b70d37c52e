/*
 * Runs the battle of one stage as a state machine stepped once per frame, from restoring saved
 * units through each wave to victory, defeat or resume. UpdateBattle picks the state's action and
 * usually hands over to UpdateBattle_Internal, which reconciles the player's entries with the
 * saved records, then lets units, projectiles and effects act and copies health back. A unit
 * passes from CreateUnit and AddUnit through the spawn lists into the active list, then through
 * the dying and deleted lists into the garbage, which is destroyed in batches between waves. Saved
 * records and units point at each other, so the record lists must be relinked whenever they change
 * size. Init has to run before the first UpdateBattle.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>

#include "app/AudioSink.h"
#include "balancing/Balancing.h"
#include "balancing/CoinsBalancing.h"
#include "balancing/EncounterUnitBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/SkillAttributes.h"
#include "balancing/StageBalancing.h"
#include "balancing/UnitBalancing.h"
#include "balancing/ZapBalancing.h"
#include "battle/BattleSceneAttributes.h"
#include "battle/BattleTemplates.h"
#include "battle/CoinPickups.h"
#include "battle/EncounterManager.h"
#include "battle/FilterImpl.h"
#include "battle/Projectile.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "battle/UnitHealthBarSink.h"
#include "battle/UnitPositionProvider.h"
#include "core/GameData.h"
#include "core/RandomChoice.h"
#include "core/SavedCount.h"
#include "effects/EffectHandler.h"
#include "engine/Color.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "presentation/VfxController.h"
#include "presentation/VfxPool.h"

namespace VorlApp {

namespace {

// Keeps the battle's shared context alive on every object that points at it: units and
// projectiles may outlive the manager by the rest of a frame (their objects are destroyed
// after it), and they must still find the context, with its manager cleared.
class BattleContextKeeper : public engine::Component {
public:
    explicit BattleContextKeeper(std::shared_ptr<BattleContext> context)
        : _context(std::move(context)) {}

private:
    // Units and projectiles receive the context as a raw pointer from get(), so this shared
    // reference on their own object is what keeps that pointer valid once the manager has released
    // its share.
    std::shared_ptr<BattleContext> _context;
};

// Only candidates that are units: the filter of the projectiles and of the Zap object.
bool BelongsToUnit(const SurroundingObjects& other) {
    return other.Unit != nullptr;
}

engine::Color ToColor(const std::array<float, 4>& rgba) {
    return engine::Color::FromFloats(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Removes each occurrence of the value and leaves the order of the rest. A null or absent value
// changes nothing, and callers rely on that: they pass the result of GetComponent or
// GetSurroundingObjects without testing it first.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The context is created here and not in Init because the keepers share ownership of it and the
// destructor writes to it, so it has to exist for the manager's whole life.
BattleManager::BattleManager()
    : _context(std::make_shared<BattleContext>()),
      _effectHandler(std::make_unique<VorlLib::EffectHandler>()),
      _encounters(std::make_unique<EncounterManager>()) {}

BattleManager::~BattleManager() {
    // Whatever outlives the manager (units and projectiles destroyed later in the frame) sees
    // no manager and no effect handler any more.
    _context->manager = nullptr;
    // The effect handler is owned by the manager and dies with it, while the context can live on
    // through the keepers. Left set, this pointer would dangle.
    _context->effects = nullptr;
}

// Clears the same two pointers as the destructor, but already when the component is destroyed, so
// units and projectiles going down in the same teardown stop finding a manager before its memory
// is released.
void BattleManager::OnDestroy() {
    _context->manager = nullptr;
    _context->effects = nullptr;
    MonoController::OnDestroy();
}

// The switch has no default branch, so a compiler can warn when an element is added without a
// tint. A value outside the listed ones falls through to the Physical tint at the end.
BattleManager::BattleText::Tint BattleManager::DamageTypeToTint(VorlLib::Element element) {
    switch (element) {
        case VorlLib::Element::Physical:
            return BattleText::Tint::Physical;
        case VorlLib::Element::Fire:
            return BattleText::Tint::Fire;
        case VorlLib::Element::Poison:
            return BattleText::Tint::Poison;
        case VorlLib::Element::Heal:
            return BattleText::Tint::Heal;
        case VorlLib::Element::Ice:
            return BattleText::Tint::Ice;
        case VorlLib::Element::Lightning:
            return BattleText::Tint::Zap;
    }
    return BattleText::Tint::Physical;
}

// --- set-up ---------------------------------------------------------------------------------

void BattleManager::Init(const InitContext& context) {
    // The settings are copied, but the pointers in them are not followed: the stage, position
    // provider, random source and scene attributes must outlive the battle, because later steps
    // read them through this copy.
    _initContext = context;
    GameData* gameData = &GameData::Or(context.gameData);

    _context->gameData = gameData;
    _context->manager = this;
    _context->effects = _effectHandler.get();
    // The HUD's bars and texts bind themselves once they see this battle.
    _context->PrimaryAttack = context.UnitPrimaryAttack;
    _context->SecondaryAttack = context.UnitSecondaryAttack;
    _context->random = context.random;
    // Kept as a member because every unit gets its address in UpdateEffects each step. It captures
    // this, so it must not be called after the manager is gone.
    _effectCallback = [this](VorlLib::BigInt value, bool critical, VorlLib::Element element,
                             VorlLib::EffectType effectType, UnitAttributes* target,
                             engine::SceneObject* parent) {
        EffectCallback(value, critical, element, effectType, target, parent);
    };

    _balancing = gameData->Balancing;
    _coinsBalancing = _balancing != nullptr ? _balancing->Coins : nullptr;
    _playerData = &gameData->player;
    _ui = &gameData->ui;
    _stateData = &gameData->state;
    _battleStateData = &_stateData->battle;
    _saveData = &_playerData->battle;
    _statistic = &_playerData->statistic;
    _compoundBoosts = &_playerData->compoundBoosts;

    // A missing stage or random source is only logged and set-up goes on. Without a stage
    // UpdateBattle returns at once on each frame; without a random source UseZap cannot pick a
    // target by itself and dying effects get no seed.
    if (context.stageAttributes == nullptr) {
        engine::LogError("BattleManager::Init > no stage attributes set!");
    }
    if (context.random == nullptr) {
        engine::LogError("BattleManager::Init > no random source set!");
    }

    engine::SceneObject* root = context.objectRoot != nullptr ? context.objectRoot : Owner();
    engine::SceneManager* scenes = root != nullptr ? root->Manager() : nullptr;
    // Leaving here means the roots below are not created. UpdateBattle and CreateUnit both test
    // _unitsRoot and then do nothing, so a battle without a scene stays idle.
    if (scenes == nullptr) {
        engine::LogError("BattleManager::Init > no object root in a scene!");
        return;
    }
    _unitsRoot = scenes->CreateObject("Units", root);
    // Objects taken out of play wait under the two garbage roots until DestroyGarbageBatch finds
    // that nothing refers to them. The roots are inactive, so whatever hangs below them is
    // inactive in the scene too.
    _unitsGarbage = scenes->CreateObject("Units_Garbage", root);
    _unitsGarbage->SetActive(false);
    _projectilesRoot = scenes->CreateObject("Projectiles", root);
    _projectilesGarbage = scenes->CreateObject("Projectiles_Garbage", root);
    _projectilesGarbage->SetActive(false);
    _spawnVfxRoot = scenes->CreateObject("SpawnVfxRoot", root);
    _vfxPool = context.vfxPool;
    // Without a pool from outside, one is added to the level's own effect root, so it and its
    // instances go away together with that root.
    if (_vfxPool == nullptr) {
        _vfxPool = _spawnVfxRoot->AddComponent<VfxPool>();
    }
    // The Zap has no shooter in the scene, so this object stands in as the source of its effect
    // and as the owner of a neighbour list. Being in _so, it gets its candidates from the same
    // rebuild as the units.
    _zapObject = scenes->CreateObject("Zap_Object", root);
    _zapObject->AddComponent<BattleContextKeeper>(_context);
    _zapSurroundingObjects = _zapObject->AddComponent<SurroundingObjects>();
    _zapSurroundingObjects->Segment = 0;
    _zapSurroundingObjects->Radius = 0.0f;
    _zapSurroundingObjects->MainFilter = BelongsToUnit;
    _so.push_back(_zapSurroundingObjects);
    // Camera target groups and the battle texts' cameras come with the presentation.
}

// Runs at the start of each step and searches only for records not found so far, so a talent whose
// record appears during the battle is picked up in the next step. A found pointer is kept, and
// TalentLevel reads the level through it, so a later upgrade counts without another search.
void BattleManager::LookUpTalents() {
    if (_playerData == nullptr) {
        return;
    }
    auto lookUp = [this](Player::TalentSaveData*& record, const TalentAttributes* talent) {
        if (record == nullptr && talent != nullptr) {
            record = _playerData->FindTalent(talent->name);
        }
    };
    lookUp(_talentUnitMaxHp, _initContext.UnitMaxHpMultiplier);
    lookUp(_talentUnitDamage, _initContext.UnitDamageMultiplier);
    lookUp(_talentUnitAttackSpeed, _initContext.UnitAttackSpeedMultiplier);
}

// A talent without a record counts as level 0.
int BattleManager::TalentLevel(const Player::TalentSaveData* talent) const {
    return talent != nullptr ? talent->level : 0;
}

// --- the frame ------------------------------------------------------------------------------

void BattleManager::UpdateBattle(std::vector<PlayerUnitEntry>& playerUnits,
                                 const engine::FrameClock& clock) {
    if (_saveData == nullptr || _initContext.stageAttributes == nullptr || _unitsRoot == nullptr) {
        return;
    }
    // The step's times and the clock pointer are refreshed before anything else runs, since units
    // and projectiles reach the clock through the context. The text list is emptied here too, so
    // it holds just what was shown since this step began.
    _timeStep = clock.DeltaTime();
    _unscaledTimeStep = clock.UnscaledDeltaTime();
    _context->clock = &clock;
    _battleTexts.clear();
    LookUpTalents();

    // Remembered so that the end of the method can tell whether the state changed. _stateTime is
    // then either reset to zero or advanced by the step, so each timed state measures from its own
    // start.
    const State before = _state;
    Player::Battle::Stage& stageSave = _saveData->stage;

    switch (_state) {
        case State::SetupLevel:
            SetupLevel();
            _state = State::Battle_PrepareEncounter;
            break;

        case State::Battle_PrepareEncounter:
            // The wave is spawned before the simulation step, so its units already enter their
            // spawn sequence in this frame. The step runs as Idle, which leaves the neighbour
            // lists empty and nobody with a target.
            _state = PrepareEncounter();
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            break;

        case State::Battle_StartEncounterAnimation:
            if (UnitPositionProvider* positions = _initContext.unitPositions) {
                if (IsLastEncounter()) {
                    positions->SetBossEncounterPosition();
                } else {
                    // The number can be read from the records because SpawnEncounter filled them
                    // in the previous state. The last encounter uses the boss position instead of
                    // a count.
                    positions->SetNumberOfEnemies(static_cast<int>(_saveData->enemyUnits.size()));
                }
            }
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            _state = State::Battle_Advance;
            break;

        case State::Battle_Advance:
            // Until the time has passed no simulation step runs at all, so spawn timers and
            // effects stand still as well. With steps of 0.02 s the state sees 0, 0.02, 0.04 and
            // then 0.06, so it starts moving in its fourth frame.
            if (_stateTime > 0.05f) {
                UpdateBattle_Internal(BattleState::Advance, playerUnits);
                if (_initContext.unitPositions == nullptr ||
                    _initContext.unitPositions->IsInIdleState()) {
                    _state = State::Battle_PlayEncounter;
                }
            }
            break;

        case State::Battle_PlayEncounter: {
            const std::size_t n = playerUnits.size();
            const std::size_t e = _saveData->enemyUnits.size();
            _ui->zapData.canBeUsed = e > 0;
            // The wave counts as won only when nothing is left in progress. RemoveUnit erases a
            // Bot's record as soon as it is defeated while its dying sequence still runs, so the
            // empty record list alone would end the wave before the gold was dropped. Without a
            // single player entry the wave is neither won nor lost.
            if (e == 0 && _dyingUnits.empty() && n > 0 && !IsAnyUnitSpawning()) {
                UpdateBattle_Internal(BattleState::Idle, playerUnits);
                if (IsLastEncounter()) {
                    PlayOneShot(_initContext.sfx_defeatedBoss);
                    _battleStateData->defeatedBoss = true;
                }
                _state = State::Battle_Cleanup;
            } else if (n > 0 && _playerData->mergeGrid.IsDefeated()) {
                _battleStateData->isDefeated = true;
                UpdateBattle_Internal(BattleState::Idle, playerUnits);
                // The encounters won in this stage are played again.
                _saveData->numCompletedEncounters =
                    std::max(0, _saveData->numCompletedEncounters - stageSave.encounterIndex);
                _state = State::Battle_Lost;
            } else {
                UpdateBattle_Internal(BattleState::RunEncounter, playerUnits);
            }
            break;
        }

        case State::Battle_Cleanup:
            if (_stateTime >= kStrayProjectileSeconds) {
                // Shots still flying long after the wave was won meet nobody any more; they
                // would keep their shooters' objects from being destroyed.
                for (Projectile* projectile : _projectiles) {
                    // Suspend only queues the projectile and ignores one already queued, so it
                    // neither changes the list being walked nor harms when repeated each frame.
                    // The queue is emptied in the simulation step at the end of this state.
                    Suspend(projectile);
                }
            }
            // After a second one batch is destroyed per frame, and the next encounter begins only
            // once the garbage is empty. An object still referenced by an effect or a projectile
            // therefore holds the battle in this state until the reference ends.
            if (_stateTime >= 1.0f) {
                DestroyGarbageBatch();
                if (_objectGarbage.empty()) {
                    stageSave.encounterIndex += 1;
                    IncrementSavedCount(_saveData->numCompletedEncounters);
                    _state = State::Battle_PrepareEncounter;
                }
            }
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            break;

        case State::Battle_Lost:
            // The defeat waits for the dying sequences to end. Then the remaining enemies leave at
            // once, including those still spawning, without gold or a dying effect, because they
            // bypass the dying list.
            if (_dyingUnits.empty()) {
                PlayOneShot(_initContext.sfx_lose);
                std::vector<Unit*> enemies;
                for (Unit* unit : AllKnownUnits()) {
                    if (unit->InitialFaction() == UnitFaction::Enemy) {
                        enemies.push_back(unit);
                    }
                }
                for (Unit* unit : enemies) {
                    RemoveUnit(*unit, 0, true);
                }
                // This value is the signal to the outside that the battle is lost.
                // Battle_WaitForResume stays put until someone sets it to anything other than
                // Lost, and only then clears the defeat mark and prepares an encounter again.
                battleControlState = BattleControlState::Lost;
                _state = State::Battle_Rewind;
            }
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            break;

        case State::Battle_Rewind:
            if (_initContext.sceneAttributes != nullptr) {
                _initContext.sceneAttributes->SetEncounterReferencePosition(0.0f);
            }
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            _state = State::Battle_WaitForResume;
            break;

        case State::Battle_WaitForResume:
            if (battleControlState != BattleControlState::Lost) {
                _battleStateData->isDefeated = false;
                _state = State::Battle_PrepareEncounter;
            }
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            break;

        case State::WaitForDestroy:
            UpdateBattle_Internal(BattleState::Idle, playerUnits);
            break;
    }

    if (_state != before) {
        _stateTime = 0.0f;
    } else {
        _stateTime += _timeStep;
    }
}

void BattleManager::SetupLevel() {
    const StageAttributes& stage = *_initContext.stageAttributes;
    EncounterManager::InitContext encounterContext;
    encounterContext.stage = &stage;
    encounterContext.sceneAttributes = _initContext.sceneAttributes;
    encounterContext.stateData = &_battleStateData->stage;
    encounterContext.saveData = &_saveData->stage;
    encounterContext.random = _initContext.random;
    _encounters->Init(encounterContext);
    if (_initContext.sceneAttributes != nullptr) {
        _initContext.sceneAttributes->SetEncounterReferencePosition(0.0f);
    }

    // The saved lists are moved out first because AddUnit appends a fresh record to the same lists
    // for each restored unit. Walking them in place would read a growing vector and keep the old
    // records beside the new ones. The clear afterwards is needed since a moved-from vector has no
    // guaranteed content.
    std::vector<UnitSaveData> enemies = std::move(_saveData->enemyUnits);
    std::vector<UnitSaveData> jellies = std::move(_saveData->playerUnits);
    _saveData->enemyUnits.clear();
    _saveData->playerUnits.clear();

    auto restore = [this](const UnitSaveData& saved, UnitFaction faction) {
        const MergeSequenceAttributes::Entry* entry =
            _balancing != nullptr && _balancing->MergeSequences != nullptr
                ? MergeSequencesBalancing::GetMergeSequenceEntry(*_balancing->MergeSequences,
                                                                 saved.type, saved.level)
                : nullptr;
        if (entry == nullptr || entry->BattlePrefab == nullptr) {
            engine::LogWarning(
                "BattleManager::SetupLevel > a saved unit has no merge sequence entry for its "
                "type and level and is dropped");
            return;
        }
        Unit* unit =
            CreateUnit(*entry->BattlePrefab, SlotPosition(saved.positionIndex, faction), faction);
        if (unit == nullptr) {
            return;
        }
        // AddUnit starts the record with the unit's own health after the modifiers, so the saved
        // health has to be written to both unit and record afterwards. The saved id is restored
        // too, because UpdatePlayerUnits matches Jellies with their entries by id; without it each
        // would be replaced. The zero times make the unit active in the next simulation step.
        UnitSaveData& record = AddUnit(*unit, saved.positionIndex, saved.level, 0.0f, 0.0f);
        unit->SetHealth(saved.hp);
        record.hp = saved.hp;
        record.id = saved.id;
    };
    for (const UnitSaveData& saved : enemies) {
        restore(saved, UnitFaction::Enemy);
    }
    for (const UnitSaveData& saved : jellies) {
        restore(saved, UnitFaction::Player);
    }
}

// Chooses the next state: WaitForDestroy when the stage has no encounter left,
// Battle_PlayEncounter when a saved wave is still there, or the start animation after spawning a
// new one.
BattleManager::State BattleManager::PrepareEncounter() {
    const StageAttributes& stage = *_initContext.stageAttributes;
    Player::Battle::Stage& stageSave = _saveData->stage;
    if (stageSave.encounterIndex < 0) {
        // A damaged save: the stage starts from its first encounter.
        stageSave.encounterIndex = 0;
    }
    // The index counts from zero, so in a stage of 10 encounters index 9 is the last one played
    // and index 10 means the stage is complete. The state machine then stays in WaitForDestroy,
    // which has no way out.
    if (stageSave.encounterIndex >= stage.NumEncounters) {
        battleControlState = BattleControlState::StageCompleted;
        return State::WaitForDestroy;
    }

    _encounterBalancing = stage.EnemyUnits;
    int encounterNumber = stageSave.encounterIndex + 1;
    if (std::optional<EncounterManager::Encounter> encounter =
            _encounters->GetEncounterAttributes(stageSave.encounterIndex)) {
        encounterNumber = encounter->encounterNumber;
    }
    _battleStateData->stage.currentEncounterNumber = encounterNumber;
    _battleStateData->defeatedBoss = false;
    if (_initContext.sceneAttributes != nullptr) {
        // Maps the encounter number to a position between start and end: with 10 encounters,
        // number 1 gives 0, number 4 gives 3/9 and number 10 gives 1. The max avoids a division by
        // zero in a stage with a single encounter.
        const float progression = static_cast<float>(encounterNumber - 1) /
                                  static_cast<float>(std::max(stage.NumEncounters - 1, 1));
        _initContext.sceneAttributes->SetEncounterReferencePosition(progression);
    }

    // Enemy records can exist here because SetupLevel rebuilt them from the save. Spawning again
    // would put a second wave on top of them, and the approach animation is skipped as the units
    // already stand in the fight.
    if (!_saveData->enemyUnits.empty()) {
        // A restored game: the wave in progress fights on.
        return State::Battle_PlayEncounter;
    }
    SpawnEncounter();
    return State::Battle_StartEncounterAnimation;
}

// Serves both the spawning of a wave and the value of dropped gold. Stage and encounter are stored
// counting from zero but passed counting from one, so the first encounter of the first stage asks
// for 1 and 1. Without balancing the level is 1.
int BattleManager::CurrentEnemyLevel() const {
    const EncounterUnitBalancing* balancing = _encounterBalancing != nullptr
                                                  ? _encounterBalancing
                                                  : _initContext.stageAttributes->EnemyUnits;
    if (balancing == nullptr) {
        return 1;
    }
    return EncounterUnitBalancing::CalcEnemyUnitLevel(
        *balancing, _saveData->stage.stageIndex + 1, _saveData->stage.encounterIndex + 1,
        _saveData->numCompletedEncounters, _initContext.stageAttributes);
}

void BattleManager::SpawnEncounter() {
    const StageAttributes& stage = *_initContext.stageAttributes;
    const int level = CurrentEnemyLevel();
    const int numSlots = _initContext.unitPositions != nullptr
                             ? _initContext.unitPositions->GetNumEnemyPositions()
                             : 0;
    int slot = 0;
    for (const EncounterManager::SpawnedUnit& spawned :
         _encounters->GetEncounterUnits(_saveData->stage.encounterIndex, stage)) {
        const BattleConnector* connector = spawned.connector;
        // A spawned unit names either a type or a ready connector. A type is resolved through the
        // merge sequence at the current enemy level; if no entry fits, the connector becomes null
        // and nothing is created for it.
        if (spawned.type.has_value()) {
            const MergeSequenceAttributes::Entry* entry =
                _balancing != nullptr && _balancing->MergeSequences != nullptr
                    ? MergeSequencesBalancing::GetMergeSequenceEntry(*_balancing->MergeSequences,
                                                                     *spawned.type, level)
                    : nullptr;
            connector = entry != nullptr ? entry->BattlePrefab : nullptr;
        }
        if (connector != nullptr) {
            if (Unit* unit = CreateUnit(*connector, SlotPosition(slot, UnitFaction::Enemy),
                                        UnitFaction::Enemy)) {
                // The short duration, not zero, sends the Bot through the spawn sequence, so it
                // stays inactive until the time is over and its effect can play. IsAnyUnitSpawning
                // reports it meanwhile.
                AddUnit(*unit, slot, level, 0.05f, 0.0f);
            }
        }
        // The slot moves on even when no unit was created, which leaves a gap instead of shifting
        // the others. It wraps at the number of positions: five units on three slots get 0, 1, 2,
        // 0, 1. Without a provider it simply counts up.
        slot = numSlots > 0 ? (slot + 1) % numSlots : slot + 1;
    }
}

// True from the last index on: in a stage of 10 encounters, index 9 gives 10 >= 10.
bool BattleManager::IsLastEncounter() const {
    return _saveData->stage.encounterIndex + 1 >= _initContext.stageAttributes->NumEncounters;
}

// A spawn entry may stay in the list after its unit was handed over, just to let its effect fade
// out. Such entries do not count, otherwise a fading effect would delay the end of a wave.
bool BattleManager::IsAnyUnitSpawning() const {
    if (!_spawnedUnits.empty()) {
        return true;
    }
    return std::any_of(_spawningUnits.begin(), _spawningUnits.end(),
                       [](const SpawningUnit& s) { return !s.didSpawnUnit; });
}

// --- the simulation step ----------------------------------------------------------------------

void BattleManager::UpdateBattle_Internal(BattleState battleState,
                                          std::vector<PlayerUnitEntry>& playerUnits) {
    // The numbered steps depend on their order. The roster is settled before units are activated,
    // neighbour lists are built after units took their slots and before anyone acts, damage is
    // applied after the attacks, and deaths are judged on the resulting health. New units and
    // projectiles go to waiting lists, so the active lists do not change while they are walked.
    const float dt = _timeStep;

    // 1.
    _ui->battle.battleState = static_cast<UI::Battle::BattleState>(battleState);

    // 2. Units_Post
    UpdatePlayerUnits(playerUnits);

    // 3. Units
    UpdateSpawningUnits();
    {
        // Units added with zero delay and duration a moment ago in UpdatePlayerUnits are already
        // in this list, so a new Jelly becomes active and acts in the same step.
        std::vector<Unit*> spawned;
        spawned.swap(_spawnedUnits);
        for (Unit* unit : spawned) {
            ActivateUnit(*unit);
        }
    }
    UpdateDyingUnits();
    {
        // UpdateDyingUnits has just queued the units whose sequence ended, so they reach the
        // garbage in this same step, before neighbour lists are rebuilt and before anyone could
        // choose them as a target.
        std::vector<Unit*> deleted;
        deleted.swap(_deletedUnits);
        for (Unit* unit : deleted) {
            MoveUnitToGarbage(*unit);
        }
    }

    // 4. Projectiles
    for (Projectile* projectile : _spawnedProjectiles) {
        // Projectiles wait until this point, so one fired while the units act below makes its
        // first move in the next step. They are taken over before the deleted ones are sorted out.
        _projectiles.push_back(projectile);
    }
    _spawnedProjectiles.clear();
    {
        std::vector<Projectile*> deleted;
        deleted.swap(_deletedProjectiles);
        for (Projectile* projectile : deleted) {
            MoveProjectileToGarbage(*projectile);
        }
    }

    // 5. SurroundingObjects
    PlaceUnitsOnSlots();
    // Cleared in every step but refilled only during a running encounter. While idle, advancing or
    // showing an ad the lists stay empty, and what is filled here stays readable for a UseZap call
    // before the next step.
    for (SurroundingObjects* so : _so) {
        so->ClearSegments();
    }
    if (battleState == BattleState::RunEncounter && !_stateData->adIsPlaying) {
        // During a tutorial pause only the Zap object's own list is filled. The player can still
        // fire a Zap while units find nobody in their lists.
        if (_stateData->tutorialData.pauseBattle) {
            UpdateZapSurroundingObjects();
        } else {
            UpdateSurroundingObjects();
        }
    }

    // 6. Units
    Unit::UpdateContext updateContext;
    updateContext.timeStep = dt;
    updateContext.battleState = battleState;
    for (Unit* unit : _units) {
        unit->Act(updateContext);
    }

    // 7. Projectiles
    for (Projectile* projectile : _projectiles) {
        projectile->RunState();
    }

    // 8. Effects
    _effectHandler->Update(dt);
    // Effects report their values through the callback, which turns them into battle texts, and
    // are then applied to the unit. Both happen before the health is copied below, so the records
    // show this step's damage and healing.
    for (Unit* unit : _units) {
        unit->UpdateEffects(dt, &_effectCallback);
        unit->ApplyEffects();
    }

    // 9. Units_Post: health flows back into the records and the entries.
    for (std::vector<UnitSaveData>* list : {&_saveData->playerUnits, &_saveData->enemyUnits}) {
        for (UnitSaveData& record : *list) {
            if (record.unit != nullptr && record.unit->Attributes() != nullptr) {
                record.hp = record.unit->Attributes()->core.health;
            }
        }
    }
    // Entries are matched by id, not by position, because dead or unknown Jellies leave no record
    // and the two lists can differ in length. An entry without a record keeps the health it came
    // with.
    for (PlayerUnitEntry& entry : playerUnits) {
        for (const UnitSaveData& record : _saveData->playerUnits) {
            if (record.id == entry.id) {
                entry.hp = record.hp;
                break;
            }
        }
    }

    // 10. Death check: Bots leave through their dying sequence; Jellies through the grid.
    std::vector<Unit*> defeated;
    // A defeated Bot stays in _units until its dying sequence is over, so wasCountedDead keeps it
    // from being counted again in the next steps. One that has no health left but is not ready to
    // die is looked at again in the next step.
    for (Unit* unit : _units) {
        UnitAttributes* attributes = unit->Attributes();
        if (attributes == nullptr || attributes->core.wasCountedDead ||
            unit->InitialFaction() != UnitFaction::Enemy ||
            attributes->core.health > VorlLib::BigInt(0) || !unit->IsReadyToDie()) {
            continue;
        }
        attributes->core.wasCountedDead = true;
        defeated.push_back(unit);
    }
    // The level is passed as 0 because the dying sequence uses it only to find the colour of a
    // Jelly's effect. Passing false sends the Bot through that sequence, where it drops its gold.
    for (Unit* unit : defeated) {
        RemoveUnit(*unit, 0, false);
        IncrementSavedCount(_statistic->defeatedEnemies);
    }
    // 11. Camera target groups come with the presentation.
}

void BattleManager::UpdatePlayerUnits(std::vector<PlayerUnitEntry>& playerUnits) {
    std::vector<UnitSaveData>& records = _saveData->playerUnits;
    auto findEntry = [&playerUnits](int32_t id) -> PlayerUnitEntry* {
        for (PlayerUnitEntry& entry : playerUnits) {
            if (entry.id == id) {
                return &entry;
            }
        }
        return nullptr;
    };

    // 0. Units whose saved record is gone (the saved battle was reset under a running level)
    // leave at once; otherwise they would fight on unseen beside their replacements.
    std::vector<Unit*> orphans;
    // A unit in its dying sequence has no record either, because RemoveUnit erases it at the
    // start, yet it is still in _units. Without the IsDying test each of them would look like an
    // orphan.
    for (Unit* unit : _units) {
        if (!HasRecord(*unit) && !IsDying(*unit)) {
            orphans.push_back(unit);
        }
    }
    for (Unit* unit : orphans) {
        RemoveUnit(*unit, 0, true);
    }

    // 1. Dead Jellies go through their dying sequence.
    std::vector<std::pair<Unit*, int>> removals;
    // Unit and level are copied out first, because RemoveUnit erases the record from the very list
    // being walked here. The level is needed later for the colour of the dying effect.
    for (const UnitSaveData& record : records) {
        if (record.unit != nullptr && record.hp <= VorlLib::BigInt(0)) {
            removals.emplace_back(record.unit, record.level);
        }
    }
    for (auto& [unit, level] : removals) {
        RemoveUnit(*unit, level, false);
    }
    removals.clear();

    // 2. Jellies that left the spawn slots go at once; a merged one stays until it is ready to
    // upgrade.
    for (const UnitSaveData& record : records) {
        const PlayerUnitEntry* entry = findEntry(record.id);
        bool keep = false;
        if (entry != nullptr && record.unit != nullptr) {
            // If the record is at level 3 and the entry at level 4 after a merge, the old unit
            // stays until it reports ready to upgrade or the entry's health is gone. It is then
            // removed, and the loop below creates the level 4 unit under the same id. A missing
            // entry removes the unit right away.
            keep = entry->level == record.level ||
                   (!record.unit->IsReadyToUpgrade() && entry->hp > VorlLib::BigInt(0));
        }
        if (!keep && record.unit != nullptr) {
            removals.emplace_back(record.unit, record.level);
        }
    }
    for (auto& [unit, level] : removals) {
        RemoveUnit(*unit, level, true);
    }

    // 3.
    for (UnitSaveData& record : records) {
        const PlayerUnitEntry* entry = findEntry(record.id);
        // Marks a record whose old unit is still waiting for its upgrade. While it is set, the
        // loop below neither raises the record's level, which would hide the pending upgrade, nor
        // shows a change of health as healing.
        record.isUpgrading = entry != nullptr && entry->level != record.level;
    }

    // 4.
    int counter = 0;
    // The counter gives out battle slots and grows only for entries that end up with a unit. With
    // healths of 50, 0 and 80, where the dead one has no record, the first and third Jelly take
    // slots 0 and 1, so the survivors close ranks.
    for (PlayerUnitEntry& entry : playerUnits) {
        // Searched anew for each entry, since AddUnit may move the records in memory and a pointer
        // kept from an earlier entry would dangle.
        UnitSaveData* record = nullptr;
        for (UnitSaveData& candidate : records) {
            if (candidate.id == entry.id) {
                record = &candidate;
                break;
            }
        }
        if (record == nullptr) {
            if (entry.hp <= VorlLib::BigInt(0)) {
                continue;  // a dead Jelly keeps no slot
            }
            const MergeSequenceAttributes::Entry* sequenceEntry =
                _balancing != nullptr && _balancing->MergeSequences != nullptr
                    ? MergeSequencesBalancing::GetMergeSequenceEntry(*_balancing->MergeSequences,
                                                                     entry.type, entry.level)
                    : nullptr;
            if (sequenceEntry == nullptr || sequenceEntry->BattlePrefab == nullptr) {
                continue;
            }
            Unit* unit =
                CreateUnit(*sequenceEntry->BattlePrefab, SlotPosition(counter, UnitFaction::Player),
                           UnitFaction::Player);
            if (unit == nullptr) {
                continue;
            }
            UnitSaveData& added = AddUnit(*unit, counter, entry.level, 0.0f, 0.0f);
            // The id ties the new record to the grid entry. Left out, the next step would find no
            // entry for this record, remove the unit and create another.
            added.id = entry.id;
            record = &added;
            if (const auto* playerBalancing =
                    dynamic_cast<const PlayerUnitBalancing*>(unit->Balancing())) {
                PlayOneShot(playerBalancing->UnitSpawned);
            }
            const std::string& vfxName = entry.wasMerged ? _initContext.vfx_playerUnitUpgrade
                                                         : _initContext.vfx_playerUnitSpawn;
            if (entry.wasMerged) {
                unit->SetInvulnerability();
            }
            PlayOnce(vfxName, unit->Position(), ToColor(sequenceEntry->VfxColor));
        } else if (!record->isUpgrading && record->hp < entry.hp && record->unit != nullptr) {
            // Healed on the grid.
            Unit* unit = record->unit;
            // The last step wrote the unit's health into both record and entry, so a higher entry
            // value means it was raised outside the simulation. With 40 in the record and 65 in
            // the entry the text shows a healing of 25.
            ShowBattleText(BattleText::Type::Alert, BattleText::Tint::Heal,
                           NumberText(entry.hp - record->hp), unit->PelvisPosition(),
                           unit->Owner());
            engine::Vector3 at = unit->Position();
            at.z = -2.0f;
            PlayOnce(_initContext.vfx_heal, at);
            unit->SetInvulnerability();
        }

        if (!record->isUpgrading) {
            record->level = entry.level;
        }
        if (record->unit != nullptr) {
            // Applied in each step, so a new talent level or boost takes effect during the fight;
            // the cache in ApplyBalancingModifiers keeps this cheap. The health is set afterwards
            // so that the entry's value is the one that remains.
            ApplyBalancingModifiers(*record->unit, entry.level);
            record->unit->SetHealth(entry.hp);
        }
        record->positionIndex = counter;
        counter += 1;
    }
}

void BattleManager::UpdateSpawningUnits() {
    // The effect starts after the delay and the unit appears after delay plus duration. With no
    // delay, a duration of 0.05 s and steps of 0.02 s, the effect starts in the first pass and the
    // unit is handed over in the third, at 0.06 s.
    for (SpawningUnit& spawning : _spawningUnits) {
        spawning.timer += _timeStep;
        if (spawning.timer >= spawning.delay && spawning.vfx != nullptr && !spawning.didStartVfx) {
            engine::Vector3 at = spawning.unit->Position();
            at.z = 0.001f;
            spawning.vfx->SetPosition(at);
            spawning.vfx->Play();
            spawning.didStartVfx = true;
        }
        if (spawning.timer >= spawning.delay + spawning.duration && !spawning.didSpawnUnit) {
            spawning.didSpawnUnit = true;
            engine::Transform& transform = spawning.unit->Owner()->GetTransform();
            engine::Vector3 position = transform.Position();
            position.z = 0.0f;
            transform.SetPosition(position);
            _spawnedUnits.push_back(spawning.unit);
            // A started effect is only told to stop; its entry stays until the effect reports that
            // it has stopped, and then it goes back to the pool. Without a started effect there is
            // nothing to wait for.
            if (spawning.didStartVfx) {
                spawning.vfx->Stop();
            } else {
                spawning.isDone = true;
            }
        }
        if (spawning.didSpawnUnit && !spawning.isDone && spawning.vfx != nullptr &&
            spawning.vfx->IsStopped()) {
            DestroyVfx(spawning.vfx);
            spawning.vfx = nullptr;
            spawning.isDone = true;
        }
    }
    for (SpawningUnit& spawning : _spawningUnits) {
        if (spawning.isDone && spawning.vfx != nullptr && !spawning.didStartVfx) {
            DestroyVfx(spawning.vfx);  // never started
            spawning.vfx = nullptr;
        }
    }
    std::erase_if(_spawningUnits, [](const SpawningUnit& s) { return s.isDone; });
}

void BattleManager::UpdateDyingUnits() {
    for (DyingUnit& dying : _dyingUnits) {
        if (dying.state != DyingUnit::State::WaitForDestruction) {
            continue;
        }
        Unit& unit = *dying.unit;
        const UnitBalancing* balancing = unit.Balancing();
        // Such a unit skips the delay along with effect, sound and gold, but it still leaves the
        // active list through _deletedUnits like the others.
        if (balancing != nullptr && balancing->DisableAutoDestroy) {
            dying.state = DyingUnit::State::Done;
            continue;
        }
        const float destroyDelay = balancing != nullptr ? balancing->DestroyDelay : 0.0f;
        // The timer is tested before it is advanced, so a delay of 0 finishes in the first pass.
        // With a delay of 0.5 s and steps of 0.2 s the passes see 0, 0.2, 0.4 and 0.6, and the
        // fourth one finishes.
        if (dying.stateTimer >= destroyDelay) {
            engine::Vector3 at = unit.PelvisPosition();
            at.z = 0.001f;
            const bool isJelly = unit.InitialFaction() == UnitFaction::Player;
            const bool isBoss = balancing != nullptr && balancing->isBoss;
            const std::string& vfxName = isJelly  ? _initContext.vfx_playerUnitDestroy
                                         : isBoss ? _initContext.vfx_enemyBossDestroy
                                                  : _initContext.vfx_enemyUnitDestroy;
            dying.vfxDying = PlayOnce(vfxName, at);
            if (isJelly) {
                const MergeSequenceAttributes::Entry* entry =
                    _balancing != nullptr && _balancing->MergeSequences != nullptr
                        ? MergeSequencesBalancing::GetMergeSequenceEntry(
                              *_balancing->MergeSequences, unit.type(), dying.level)
                        : nullptr;
                if (dying.vfxDying != nullptr) {
                    // Jellies share one dying effect, so it is tinted with the colour of the level
                    // the Jelly had and given its own random seed. The level comes from the dying
                    // entry because the record no longer exists.
                    if (entry != nullptr) {
                        dying.vfxDying->SetColor(ToColor(entry->VfxColor));
                    }
                    if (_initContext.random != nullptr) {
                        dying.vfxDying->SetSeed(
                            static_cast<uint32_t>(_initContext.random->NextBits()));
                    }
                }
            } else {
                unit.PlayAudio(unit.Sfx_Die);
            }
            if (!isJelly) {
                dying.vfxGoldDrop = PlayOnce(_initContext.vfx_goldDrop, at);
                // DropGold credits the player before the coins or the text are shown, so the gold
                // is kept even if there is nothing to show it with.
                const VorlLib::BigInt gold = DropGold(isBoss);
                if (_context->coins != nullptr) {
                    _context->coins->Drop(gold, unit.PelvisPosition());
                }
                // The gold floats up where the Bot fell, so the player sees what a Bot is worth.
                if (gold > VorlLib::BigInt(0)) {
                    std::string text(1, '+');
                    text += NumberText(gold);
                    ShowBattleText(BattleText::Type::Collect, BattleText::Tint::Gold, text,
                                   unit.PelvisPosition(), unit.Owner());
                }
            }
            dying.state = DyingUnit::State::Done;
            dying.stateTimer = 0.0f;
        } else {
            dying.stateTimer += _timeStep;
        }
    }
    // Finished units are added to _deletedUnits before their dying entry is erased. IsDying
    // searches both lists, so in between the unit is not mistaken for one that may be removed
    // again.
    for (const DyingUnit& dying : _dyingUnits) {
        if (dying.state == DyingUnit::State::Done) {
            _deletedUnits.push_back(dying.unit);
        }
    }
    std::erase_if(_dyingUnits,
                  [](const DyingUnit& d) { return d.state == DyingUnit::State::Done; });
}

void BattleManager::MoveUnitToGarbage(Unit& unit) {
    // A unit can be handed over more than once; a second entry in _objectGarbage would destroy its
    // object twice.
    if (Contains(_garbageUnits, &unit)) {
        return;
    }
    // A unit that leaves before its spawn sequence ended must not be activated later.
    for (SpawningUnit& spawning : _spawningUnits) {
        if (spawning.unit == &unit) {
            if (spawning.vfx != nullptr) {
                DestroyVfx(spawning.vfx);
                spawning.vfx = nullptr;
            }
            spawning.didSpawnUnit = true;
            spawning.isDone = true;
        }
    }
    std::erase_if(_spawningUnits, [](const SpawningUnit& s) { return s.isDone; });
    EraseValue(_spawnedUnits, &unit);

    engine::SceneObject* object = unit.Owner();
    KeepWorldPosition(*object, _unitsGarbage);
    object->SetActive(false);
    // Out of the battle's list its neighbours are no longer refreshed each frame: forgotten
    // now, so an effect it still delivers never reaches a unit destroyed since.
    if (SurroundingObjects* so = unit.GetSurroundingObjects()) {
        so->ClearSegments();
    }
    EraseValue(_so, unit.GetSurroundingObjects());
    EraseValue(_units, &unit);
    // Two lists describe the same unit: _garbageUnits answers whether a unit has already left, so
    // that it is not activated or removed again, and _objectGarbage is the queue for the actual
    // destruction.
    _garbageUnits.push_back(&unit);
    _objectGarbage.push_back(object);
}

void BattleManager::MoveProjectileToGarbage(Projectile& projectile) {
    if (Contains(_garbageProjectiles, &projectile)) {
        return;
    }
    engine::SceneObject* object = projectile.Owner();
    KeepWorldPosition(*object, _projectilesGarbage);
    object->SetActive(false);
    if (SurroundingObjects* so = object->GetComponent<SurroundingObjects>()) {
        so->ClearSegments();
    }
    EraseValue(_so, object->GetComponent<SurroundingObjects>());
    // The projectile may be flying or still waiting for its first step, so it is taken out of both
    // lists. Otherwise one of them would keep a pointer to an object that is soon destroyed.
    EraseValue(_projectiles, &projectile);
    EraseValue(_spawnedProjectiles, &projectile);
    _garbageProjectiles.push_back(&projectile);
    _objectGarbage.push_back(object);
}

// The world position is read before the parent changes and written back after it, so an object
// does not jump when the new parent stands elsewhere. Just the position is handled here.
void BattleManager::KeepWorldPosition(engine::SceneObject& object, engine::SceneObject* parent) {
    const engine::Vector3 world = object.GetTransform().Position();
    object.SetParent(parent);
    object.GetTransform().SetPosition(world);
}

bool BattleManager::IsStillReferenced(const engine::SceneObject* object) const {
    // An emitter that still runs from or at the object, or a flying projectile whose shooter
    // it is, would read it after it is gone.
    for (int i = 0; i < _effectHandler->NumEffects(); ++i) {
        const VorlLib::EffectHandler::Effect& effect = _effectHandler->EffectAt(i);
        if (effect.parent == object ||
            (effect.affectedUnit != nullptr && effect.affectedUnit->Owner() == object)) {
            return true;
        }
    }
    for (const Projectile* projectile : _projectiles) {
        if (projectile->SourceUnit() != nullptr && projectile->SourceUnit()->Owner() == object) {
            return true;
        }
    }
    return false;
}

// Destroys at most kGarbageBatch objects per call, which spreads the work over several frames.
// Objects still referenced are skipped without counting towards the limit and are tried again in
// the next call.
void BattleManager::DestroyGarbageBatch() {
    int destroyed = 0;
    for (auto it = _objectGarbage.begin();
         it != _objectGarbage.end() && destroyed < kGarbageBatch;) {
        engine::SceneObject* object = *it;
        if (IsStillReferenced(object)) {
            ++it;
            continue;
        }
        // The component pointers have to be taken out of the lists before Destroy, while they can
        // still be read from the object. An object is usually either a unit or a projectile, and
        // the lookup that finds nothing erases nothing.
        EraseValue(_garbageUnits, object->GetComponent<Unit>());
        EraseValue(_garbageProjectiles, object->GetComponent<Projectile>());
        object->Destroy();
        it = _objectGarbage.erase(it);
        destroyed += 1;
    }
}

// Falls back to the origin when there is no provider or no such slot, so a unit can still be
// created and is moved once a slot exists.
engine::Vector3 BattleManager::SlotPosition(int index, UnitFaction faction) const {
    if (_initContext.unitPositions == nullptr) {
        return {};
    }
    engine::Transform* slot = _initContext.unitPositions->GetTransform(index, faction);
    return slot != nullptr ? slot->Position() : engine::Vector3{};
}

void BattleManager::PlaceUnitsOnSlots() {
    UnitPositionProvider* positions = _initContext.unitPositions;
    if (positions == nullptr) {
        return;
    }
    // The provider gets the current number of Jellies before their slots are asked for. Positions
    // are written again in every step, so units follow moving slots. Dying units have no record
    // any more and therefore stay where they fell.
    positions->SetNumberOfJellies(static_cast<int>(_saveData->playerUnits.size()));
    for (const UnitSaveData& record : _saveData->playerUnits) {
        if (record.unit == nullptr) {
            continue;
        }
        if (engine::Transform* slot =
                positions->GetTransform(record.positionIndex, UnitFaction::Player)) {
            // A Jelly is placed by its pelvis, not by its origin: with a slot at x = 2.0 and an
            // offset of 0.3 the object goes to 1.7. Bots are placed by their origin.
            record.unit->Owner()->GetTransform().SetPosition(slot->Position() -
                                                             record.unit->PelvisToParentOffset());
        }
    }
    for (const UnitSaveData& record : _saveData->enemyUnits) {
        if (record.unit == nullptr) {
            continue;
        }
        if (engine::Transform* slot =
                positions->GetTransform(record.positionIndex, UnitFaction::Enemy)) {
            record.unit->Owner()->GetTransform().SetPosition(slot->Position());
        }
    }
}

void BattleManager::UpdateSurroundingObjects() {
    SurroundingObjects::Rebuild(_so);
}

void BattleManager::UpdateZapSurroundingObjects() {
    if (_zapSurroundingObjects == nullptr) {
        return;
    }
    // Does for the Zap object alone what Rebuild does for the whole list. It must not enter
    // itself, and the entries are sorted once after all insertions.
    _zapSurroundingObjects->ClearSegments();
    for (SurroundingObjects* other : _so) {
        if (other != _zapSurroundingObjects) {
            _zapSurroundingObjects->Insert(
                other, SurroundingObjects::Distance(*_zapSurroundingObjects, *other));
        }
    }
    _zapSurroundingObjects->SortObjects();
}

// --- units ----------------------------------------------------------------------------------

Unit* BattleManager::CreateUnit(const BattleConnector& connector, engine::Vector3 position,
                                std::optional<UnitFaction> faction,
                                std::optional<engine::Vector3> forward) {
    if (_unitsRoot == nullptr || _unitsRoot->Manager() == nullptr) {
        return nullptr;
    }
    // The given side wins over the one in the connector. The unit made here is in none of the
    // battle's lists yet; the caller has to pass it to AddUnit, which gives it a record and queues
    // it for activation.
    const UnitFaction side = faction.value_or(connector.Faction);
    engine::SceneObject* object =
        BattleTemplates::CreateUnitObject(*_unitsRoot->Manager(), connector, _unitsRoot);
    Unit* unit = object != nullptr ? object->GetComponent<Unit>() : nullptr;
    if (unit == nullptr) {
        engine::LogError("BattleManager::CreateUnit > the unit template '" + connector.name +
                         "' has no unit");
        if (object != nullptr) {
            object->Destroy();
        }
        return nullptr;
    }
    // The keeper comes before Init because Init hands the unit the raw context pointer that the
    // keeper protects.
    object->AddComponent<BattleContextKeeper>(_context);
    object->GetTransform().SetPosition(position);
    unit->Init(_context.get(), connector.UnitType, side, connector.CustomBalancing);
    // The sides face each other: by default enemies look towards negative x and all others towards
    // positive x, both turned by the same -0.5 in z.
    unit->SetForward(forward.value_or(side == UnitFaction::Enemy
                                          ? engine::Vector3{-1.0f, 0.0f, -0.5f}
                                          : engine::Vector3{1.0f, 0.0f, -0.5f}));
    // Physics layers have no stand-in: the neighbour lists decide who meets whom.
    return unit;
}

// Records are filed by the faction a unit started with. AddUnit and RemoveUnit both choose the
// list that way, so a unit whose current faction changes is still found.
std::vector<BattleManager::UnitSaveData>& BattleManager::SavedList(UnitFaction faction) {
    return faction == UnitFaction::Enemy ? _saveData->enemyUnits : _saveData->playerUnits;
}

void BattleManager::RelinkRecords() {
    // The lists move their records when they grow or shrink: every unit learns its record's
    // new place.
    for (std::vector<UnitSaveData>* list : {&_saveData->playerUnits, &_saveData->enemyUnits}) {
        for (UnitSaveData& record : *list) {
            if (record.unit != nullptr) {
                record.unit->SetUnitSaveData(&record);
            }
        }
    }
}

BattleManager::UnitSaveData& BattleManager::AddUnit(Unit& unit, int spawnIndex, int level,
                                                    float spawnDuration, float delay,
                                                    const std::string& vfx) {
    // The modifiers come first, so that the health copied into the record below is read after they
    // were applied. It also means the record starts at the unit's own health, and callers with a
    // saved value must set it afterwards.
    ApplyBalancingModifiers(unit, level);
    UnitSaveData record;
    record.unit = &unit;
    record.type = unit.type();
    record.level = level;
    record.positionIndex = spawnIndex;
    record.hp = unit.Attributes() != nullptr ? unit.Attributes()->core.health : VorlLib::BigInt();
    std::vector<UnitSaveData>& list = SavedList(unit.InitialFaction());
    list.push_back(record);
    RelinkRecords();

    // With any time to wait the unit is hidden and its effect is fetched but not yet played;
    // UpdateSpawningUnits starts both later. With zero time it goes straight to the list that the
    // next simulation step activates.
    if (spawnDuration + delay > 0.0f) {
        unit.Owner()->SetActive(false);
        SpawningUnit spawning;
        spawning.unit = &unit;
        spawning.delay = delay;
        spawning.duration = spawnDuration;
        const std::string& vfxName = !vfx.empty() ? vfx
                                     : unit.InitialFaction() == UnitFaction::Enemy
                                         ? _initContext.vfx_enemyUnitSpawn
                                         : _initContext.vfx_playerUnitSpawn;
        spawning.vfx = CreateVfx(vfxName, unit.Position());
        _spawningUnits.push_back(spawning);
    } else {
        _spawnedUnits.push_back(&unit);
    }
    // The reference is valid only until the list changes again, so callers fill in the id or
    // health right away and do not keep it.
    return list.back();
}

bool BattleManager::HasRecord(const Unit& unit) const {
    for (const std::vector<UnitSaveData>* list :
         {&_saveData->playerUnits, &_saveData->enemyUnits}) {
        for (const UnitSaveData& record : *list) {
            if (record.unit == &unit) {
                return true;
            }
        }
    }
    return false;
}

// Covers the three stations of a leaving unit: dying sequence, waiting for removal, and garbage. A
// unit found in one of them has lost its record but may still be in _units.
bool BattleManager::IsDying(const Unit& unit) const {
    return std::any_of(_dyingUnits.begin(), _dyingUnits.end(),
                       [&unit](const DyingUnit& d) { return d.unit == &unit; }) ||
           Contains(_deletedUnits, &unit) || Contains(_garbageUnits, &unit);
}

void BattleManager::RemoveUnit(Unit& unit, int level, bool deleteImmediate) {
    // A unit already on its way out is not queued twice, and deleteImmediate does not shorten a
    // dying sequence that has begun. The health bar and the record are still cleared below in
    // either case.
    if (!IsDying(unit)) {
        if (deleteImmediate) {
            _deletedUnits.push_back(&unit);
        } else {
            DyingUnit dying;
            dying.unit = &unit;
            dying.level = level;
            _dyingUnits.push_back(dying);
        }
    }
    if (_context->healthBars != nullptr) {
        _context->healthBars->RemoveBar(unit);
    }
    std::vector<UnitSaveData>& list = SavedList(unit.InitialFaction());
    const auto before = list.size();
    std::erase_if(list, [&unit](const UnitSaveData& r) { return r.unit == &unit; });
    if (list.size() != before) {
        // Erasing shifts the following records, so the unit's old pointer would now show another
        // unit's record or the end of the list. It is cleared first, then the remaining units
        // learn their new places.
        unit.SetUnitSaveData(nullptr);
        RelinkRecords();
    }
}

void BattleManager::ActivateUnit(Unit& unit) {
    // Guards against a double entry in _units, which would let the unit act twice per step, and
    // against bringing back a unit that is already in the garbage.
    if (Contains(_units, &unit) || Contains(_garbageUnits, &unit)) {
        return;
    }
    unit.Owner()->SetActive(true);
    if (SurroundingObjects* so = unit.GetSurroundingObjects()) {
        _so.push_back(so);
    }
    _units.push_back(&unit);
    if (_context->healthBars != nullptr) {
        _context->healthBars->Add(unit);
    }
}

std::vector<Unit*> BattleManager::AllKnownUnits() const {
    // Starts from the active units and adds those still spawning or waiting for activation. A
    // spawn entry whose effect is fading belongs to a unit that is already active, hence the
    // search before each addition.
    std::vector<Unit*> all = _units;
    for (const SpawningUnit& spawning : _spawningUnits) {
        if (!Contains(all, spawning.unit)) {
            all.push_back(spawning.unit);
        }
    }
    for (Unit* unit : _spawnedUnits) {
        if (!Contains(all, unit)) {
            all.push_back(unit);
        }
    }
    return all;
}

void BattleManager::ApplyBalancingModifiers(Unit& unit, int unitLevel) {
    const UnitBalancing* unitBalancing = unit.Balancing();
    if (unitBalancing == nullptr || _balancing == nullptr || _balancing->Talents == nullptr) {
        return;
    }
    const UnitFaction faction = unit.InitialFaction();
    // Bots scale with the stage's table, Jellies with the general player table. Without the right
    // table the unit keeps the values it has.
    const EncounterUnitBalancing* encounterBalancing =
        faction == UnitFaction::Enemy ? _initContext.stageAttributes->EnemyUnits
                                      : _balancing->PlayerUnits;
    if (encounterBalancing == nullptr) {
        return;
    }
    // These inputs are the key of a small cache, because the method runs for each Jelly in every
    // step. Whatever the three calculations below depend on must also be set here, otherwise a
    // change to it would go on returning an old result.
    ModifierInputs inputs;
    inputs.health = unitBalancing->health;
    inputs.encounterBalancing = encounterBalancing;
    inputs.talents = _balancing->Talents;
    inputs.maxHpTalent = _initContext.UnitMaxHpMultiplier;
    inputs.damageTalent = _initContext.UnitDamageMultiplier;
    inputs.attackSpeedTalent = _initContext.UnitAttackSpeedMultiplier;
    inputs.faction = static_cast<int>(faction);
    inputs.unitLevel = unitLevel;
    inputs.maxHpTalentLevel = TalentLevel(_talentUnitMaxHp);
    inputs.damageTalentLevel = TalentLevel(_talentUnitDamage);
    inputs.attackSpeedTalentLevel = TalentLevel(_talentUnitAttackSpeed);
    inputs.jellyDamage = _compoundBoosts->jellyDamageMultiplier;
    inputs.jellyAttackSpeed = _compoundBoosts->jellyAttackSpeedMultiplier;
    for (const Modifiers& known : _modifiers) {
        if (known.inputs == inputs) {
            unit.ApplyBalancingModifiers(known.maxHp, known.damage, known.attackSpeed);
            return;
        }
    }
    Modifiers made;
    made.inputs = inputs;
    made.maxHp = Balancing::CalcUnitMaxHPMultiplier(
        *unitBalancing, faction, unitLevel, *_balancing->Talents, _initContext.UnitMaxHpMultiplier,
        inputs.maxHpTalentLevel, *encounterBalancing);
    made.damage = Balancing::CalcUnitDamageMultiplier(
        faction, unitLevel, *_balancing->Talents, _initContext.UnitDamageMultiplier,
        inputs.damageTalentLevel, *encounterBalancing, inputs.jellyDamage);
    made.attackSpeed = Balancing::CalcUnitAttackSpeedMultiplier(
        faction, unitLevel, *_balancing->Talents, _initContext.UnitAttackSpeedMultiplier,
        inputs.attackSpeedTalentLevel, *encounterBalancing, inputs.jellyAttackSpeed);
    // A handful of unit types and levels meet in one battle; a long one starts the list again.
    constexpr size_t kKeptModifiers = 32;
    // The list is emptied as a whole: with 32 sets kept, the next unknown one clears them and
    // becomes the first of a new list. Sets still in use are then calculated once more.
    if (_modifiers.size() >= kKeptModifiers) {
        _modifiers.clear();
    }
    _modifiers.push_back(made);
    unit.ApplyBalancingModifiers(made.maxHp, made.damage, made.attackSpeed);
}

VorlLib::BigInt BattleManager::DropGold(bool isBoss) {
    if (_coinsBalancing == nullptr) {
        return VorlLib::BigInt(0);
    }
    // The value follows the current enemy level and the boss flag and is then multiplied by the
    // boost, so 120 with a factor of 2 gives 240. The returned amount is exactly what was
    // credited, so the text can show it.
    VorlLib::BigInt gold =
        CoinsBalancing::CalcGoldValue(*_coinsBalancing, CurrentEnemyLevel(), isBoss);
    gold = gold * _compoundBoosts->goldPerCoinMultiplier;
    _playerData->GiveGold(gold);
    AudioSink::Shared().PlayOneShot(_coinsBalancing->Sfx_Drop);
    return gold;
}

// --- projectiles ------------------------------------------------------------------------------

void BattleManager::AddProjectile(Projectile* projectile) {
    if (projectile == nullptr || _projectilesRoot == nullptr) {
        return;
    }
    engine::SceneObject* object = projectile->Owner();
    KeepWorldPosition(*object, _projectilesRoot);
    // The keeper is added only once, so a projectile handed in again does not collect several.
    if (object->GetComponent<BattleContextKeeper>() == nullptr) {
        object->AddComponent<BattleContextKeeper>(_context);
    }
    _spawnedProjectiles.push_back(projectile);
    SurroundingObjects* so = object->GetComponent<SurroundingObjects>();
    if (so == nullptr) {
        so = object->AddComponent<SurroundingObjects>();
    }
    // The segment is the faction's number, which is how UseZap and others ask a neighbour list for
    // one side only. The radius of zero treats the projectile as a point when distances are
    // measured.
    so->Segment = static_cast<int>(projectile->Faction());
    so->Radius = 0.0f;
    so->MainFilter = BelongsToUnit;
    if (!Contains(_so, so)) {
        _so.push_back(so);
    }
}

Projectile* BattleManager::SpawnProjectile(Unit& source, engine::Vector3 target,
                                           const ProjectileAttributes& attributes, int level) {
    Projectile* projectile = Projectile::CreateProjectile(_context.get(), attributes,
                                                          source.CurrentFaction(), &source, target);
    AddProjectile(projectile);
    // CreateProjectile may return null, which AddProjectile accepts, so the test comes only here.
    // Just Jelly shots are tinted, with the colour of the shooter's level.
    if (projectile != nullptr && source.type() == UnitType::Jelly && _balancing != nullptr &&
        _balancing->MergeSequences != nullptr) {
        if (const MergeSequenceAttributes::Entry* entry =
                MergeSequencesBalancing::GetMergeSequenceEntry(*_balancing->MergeSequences,
                                                               source.type(), level)) {
            projectile->SetTintColor(ToColor(entry->VfxColor));
        }
    }
    return projectile;
}

// Only queues the projectile; it is taken out of the lists in the next simulation step. That makes
// the call harmless while the projectiles are being walked, and calling it twice queues it once.
void BattleManager::Suspend(Projectile* projectile) {
    if (projectile != nullptr && !Contains(_deletedProjectiles, projectile)) {
        _deletedProjectiles.push_back(projectile);
    }
}

// --- the Zap ----------------------------------------------------------------------------------

bool BattleManager::UseZap(float strength, bool isAutoZap, Unit* zapTarget) {
    if (_balancing == nullptr || _balancing->Zap == nullptr || _zapSurroundingObjects == nullptr) {
        return false;
    }
    const SkillAttributes* skill = _balancing->Zap->ZapSkillAttributes;
    if (skill == nullptr) {
        return false;
    }
    // The skill describes its target side relative to the user. The Zap belongs to the player, so
    // the side is worked out from there and then selects the segment of the neighbour list.
    const UnitFaction segment =
        SkillAttributes::GetAffectedFaction(UnitFaction::Player, skill->Faction);
    std::span<const SurroundingObjects::Entry> candidates =
        _zapSurroundingObjects->GetEntries(static_cast<int>(segment));

    // A given target is used as it is. Otherwise the skill's filter narrows the neighbours
    // collected in the last simulation step and one of them is drawn at random. With no Jelly in
    // battle or no candidate left the result is false and nothing has been started.
    if (zapTarget == nullptr) {
        const UnitFilter* filter = skill->GetEffectFilter();
        if (filter == nullptr || _saveData->playerUnits.empty() || _initContext.random == nullptr) {
            return false;
        }
        FilterImpl::Filter(*filter, _zapObject, candidates, _zapUnits);
        _zapChoices.clear();
        for (const SurroundingObjects::Entry& entry : _zapUnits) {
            _zapChoices.push_back(entry);
        }
        std::optional<SurroundingObjects::Entry> chosen =
            VorlLib::Random::ChooseRandomNullable(*_initContext.random, _zapChoices);
        if (!chosen || chosen->so == nullptr || chosen->so->Unit == nullptr) {
            return false;
        }
        zapTarget = chosen->so->Unit;
    }

    VorlLib::EffectModifiers modifiers;
    modifiers.damageFactor = strength;
    modifiers.critChanceAddend = 0.0f;
    // The effect starts with the Zap object as its parent and no source unit. Its damage is not
    // applied here but when the next simulation step updates the effects.
    _effectHandler->StartEffect(&skill->Effect, modifiers, _zapObject, UnitFaction::Player,
                                UnitType::Zap, nullptr, segment, zapTarget);

    engine::Vector3 at = zapTarget->Position();
    at.z = -2.0f;
    PlayOnce(isAutoZap ? _initContext.vfx_autoZap : _initContext.vfx_zap, at);
    return true;
}

// --- texts, effects, sounds -----------------------------------------------------------------

void BattleManager::EffectCallback(VorlLib::BigInt value, bool critical, VorlLib::Element element,
                                   VorlLib::EffectType effectType, UnitAttributes* target,
                                   engine::SceneObject* parent) {
    (void)parent;
    // Effects without an amount show no number, so a 0 does not float up.
    if (value == VorlLib::BigInt(0) || target == nullptr) {
        return;
    }
    Unit* unit = target->unit;
    // Damage to someone currently on the player's side gets its own tint, whatever the element.
    // Healing keeps the Heal tint on both sides.
    const bool hurtsHero = element != VorlLib::Element::Heal && unit != nullptr &&
                           unit->CurrentFaction() == UnitFaction::Player;
    const BattleText::Tint tint =
        hurtsHero ? BattleText::Tint::HurtHero : DamageTypeToTint(element);
    // The first matching rule decides: ticking effects, then lightning, then critical hits. A
    // critical lightning strike is shown as Zap, a critical fire hit as Crit, and a critical fire
    // tick as OverTime.
    BattleText::Type type = BattleText::Type::Hit;
    if ((effectType & (VorlLib::DamageOverTime | VorlLib::HealOverTime)) != 0) {
        type = BattleText::Type::OverTime;
    } else if (element == VorlLib::Element::Lightning) {
        type = BattleText::Type::Zap;
    } else if (critical) {
        type = BattleText::Type::Crit;
    }
    const engine::Vector3 at = unit != nullptr ? unit->PelvisPosition()
                               : target->Owner() != nullptr
                                   ? target->Owner()->GetTransform().Position()
                                   : engine::Vector3{};
    ShowBattleText(type, tint, NumberText(value), at,
                   unit != nullptr ? unit->Owner() : target->Owner());
}

std::string BattleManager::NumberText(const VorlLib::BigInt& value) const {
    // The floating numbers follow the notation the player chose, as the screens do.
    return value.ToString(_playerData != nullptr ? _playerData->numberNotation : 0);
}

void BattleManager::ShowBattleText(BattleText::Type type, BattleText::Tint tint, std::string text,
                                   engine::Vector3 position,
                                   const engine::SceneObject* worldObject) {
    // The sink is called before the text is moved into the record below; in the other order it
    // would receive an emptied string. The record is kept even without a sink.
    if (_context->battleTexts != nullptr) {
        _context->battleTexts->Show(type, tint, text, worldObject, position);
    }
    BattleText shown;
    shown.type = type;
    shown.tint = tint;
    shown.text = std::move(text);
    shown.position = position;
    _battleTexts.push_back(std::move(shown));
    _numBattleTextsShown += 1;
}

VfxController* BattleManager::CreateVfx(const std::string& templateName, engine::Vector3 position) {
    // Fetches an instance without playing it. The caller starts it and has to give it back through
    // DestroyVfx, as the spawn sequence does. An empty name means no effect, so the result may be
    // null.
    if (templateName.empty() || _vfxPool == nullptr) {
        return nullptr;
    }
    VfxController* vfx = _vfxPool->Acquire(templateName, _spawnVfxRoot);
    if (vfx != nullptr) {
        vfx->SetPosition(position);
    }
    return vfx;
}

// For effects that are started and then left alone: callers here may tint or seed the returned
// instance but do not release it. Null comes back when no effect is named or no pool exists.
VfxController* BattleManager::PlayOnce(const std::string& templateName, engine::Vector3 position,
                                       engine::Color color) {
    if (templateName.empty() || _vfxPool == nullptr) {
        return nullptr;
    }
    return _vfxPool->PlayOnce(templateName, position, color, _spawnVfxRoot);
}

void BattleManager::DestroyVfx(VfxController* vfx) {
    // Instances are reused, never freed during the battle.
    if (vfx != nullptr && _vfxPool != nullptr) {
        _vfxPool->Release(vfx);
    }
}

void BattleManager::PlayOneShot(const AudioEvent* sound) {
    // A missing sound is skipped and leaves _lastSound on the one before it.
    if (sound != nullptr) {
        _lastSound = sound;
        AudioSink::Shared().PlayOneShot(sound);
    }
}

}  // namespace VorlApp
