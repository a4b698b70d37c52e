#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "balancing/UnitType.h"
#include "core/Player.h"
#include "core/State.h"

namespace engine {
class Random;
}

namespace VorlApp {

struct BattleConnector;
struct EncounterEnemyCollection;
struct EncounterEnemySet;
struct StageAttributes;
class BattleSceneAttributes;

// Numbers the encounters of the current stage and decides, per encounter, which Bots march in:
// the encounter's collection comes from the stage's intro, middle and final sequences, and one
// enemy set of that collection is drawn among the sets not played recently.
//
// The identity of a set kept in the saved `playedSets` is the set asset's `id`
// (EncounterEnemySet::id: a hash of the set's name, which the balancing loader keeps unique
// among the sets). It does not move when sets are added or reordered in the data, so a save
// keeps remembering the right sets across a data update.
class EncounterManager {
public:
    struct InitContext {
        const StageAttributes* stage = nullptr;
        BattleSceneAttributes* sceneAttributes = nullptr;
        State::Battle::Stage* stateData = nullptr;
        Player::Battle::Stage* saveData = nullptr;
        // The battle's random source; every set draw goes through it.
        engine::Random* random = nullptr;
    };

    struct Encounter {
        int encounterNumber = 1;  // from 1
    };

    // One Bot of a wave: given by its unit type or by a unit template, exactly one of them set.
    struct SpawnedUnit {
        std::optional<UnitType> type;
        const BattleConnector* connector = nullptr;
    };

    // The Bots of one encounter. The set is drawn (and remembered as played) the first time the
    // sequence is walked, not when it is asked for; walking it again yields the same units.
    class EncounterUnits {
    public:
        using const_iterator = std::vector<SpawnedUnit>::const_iterator;

        const_iterator begin() const;
        const_iterator end() const;
        std::size_t size() const;
        bool empty() const { return size() == 0; }
        // The set that was drawn (null before the first walk, and when none was drawn).
        const EncounterEnemySet* DrawnSet() const;

    private:
        friend class EncounterManager;
        EncounterUnits(EncounterManager* manager, int encounterIndex, const StageAttributes* stage)
            : _manager(manager), _encounterIndex(encounterIndex), _stage(stage) {}
        void Draw() const;

        EncounterManager* _manager = nullptr;
        int _encounterIndex = -1;
        const StageAttributes* _stage = nullptr;
        mutable bool _drawn = false;
        mutable const EncounterEnemySet* _set = nullptr;
        mutable std::vector<SpawnedUnit> _units;
    };

    static constexpr const char* kNoRandomSource =
        "EncounterManager::GetEncounterUnits > no random source set!";

    void Init(const InitContext& context);

    // None when the index is negative or not below the number of encounters.
    std::optional<Encounter> GetEncounterAttributes(int encounterIndex) const;
    // The wave of encounter `encounterIndex` (from 0) of `stageAttributes`. Empty for an index
    // outside the encounter list or an encounter whose sequence entry names no collection.
    EncounterUnits GetEncounterUnits(int encounterIndex, const StageAttributes& stageAttributes);

    // The collection of encounter k (from 0) of a stage: intro entries first, final entries
    // last (the intro wins where both would apply), the middle ones cycling in between. Null
    // for an index outside [0, NumEncounters) or an entry without a collection.
    static const EncounterEnemyCollection* GetCollection(const StageAttributes& stage, int k);

    int NumEncounters() const { return static_cast<int>(_sequence.size()); }
    const InitContext& Context() const { return _context; }

private:
    // Draws one unplayed set of the collection (forgetting the collection's sets first when
    // every one of them was played) and remembers it as played.
    const EncounterEnemySet* DrawSet(const EncounterEnemyCollection& collection);

    InitContext _context;
    std::vector<Encounter> _sequence;
    bool _reportedNoRandom = false;
};

}  // namespace VorlApp
