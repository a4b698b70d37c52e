/*
 * Numbers a stage's encounters and draws the enemy set for each wave. Init must run first: it
 * stores the context, builds the sequence, repairs a saved index that is out of range and fills
 * the state data. GetEncounterUnits then returns a lazy wave, which on its first walk finds the
 * collection, has DrawSet pick a set and expands that set into single units. The sets already used
 * live in the save's playedSets, which Init, DrawSet and later draws share.
 */
#include "battle/EncounterManager.h"

#include <algorithm>

#include "balancing/EncounterBalancing.h"
#include "balancing/StageBalancing.h"
#include "core/RandomChoice.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// --- EncounterUnits -------------------------------------------------------------------------

EncounterManager::EncounterUnits::const_iterator EncounterManager::EncounterUnits::begin() const {
    // Both begin and end trigger the draw, so whichever is called first, the two iterators belong
    // to the same filled vector.
    Draw();
    return _units.begin();
}

EncounterManager::EncounterUnits::const_iterator EncounterManager::EncounterUnits::end() const {
    Draw();
    return _units.end();
}

std::size_t EncounterManager::EncounterUnits::size() const {
    Draw();
    return _units.size();
}

// This does not trigger the draw, so walk the wave or ask its size first.
const EncounterEnemySet* EncounterManager::EncounterUnits::DrawnSet() const {
    return _set;
}

// Runs from const accessors, hence the mutable members. The manager and the stage are held as
// plain pointers and must outlive the first walk. A copy made before that walk has its own flag
// and would draw a set of its own.
void EncounterManager::EncounterUnits::Draw() const {
    if (_drawn) {
        return;
    }
    // Set before the checks, so a draw that fails is not retried and the wave stays empty.
    _drawn = true;
    // The index is checked against the sequence built by Init; GetCollection checks it again
    // against the count of the stage passed in, which may be another stage.
    if (_manager == nullptr || _stage == nullptr || _encounterIndex < 0 ||
        _encounterIndex >= _manager->NumEncounters()) {
        return;
    }
    const EncounterEnemyCollection* collection = GetCollection(*_stage, _encounterIndex);
    if (collection == nullptr) {
        return;
    }
    _set = _manager->DrawSet(*collection);
    if (_set == nullptr) {
        return;
    }
    // Units given by type come before those given by connector. An entry with count 3 becomes
    // three units, one with a count of zero or less none.
    for (const EncounterEnemySet::TypeEntry& entry : _set->TypeEntries) {
        for (int i = 0; i < entry.count; ++i) {
            _units.push_back(SpawnedUnit{entry.type, nullptr});
        }
    }
    for (const EncounterEnemySet::ConnectorEntry& entry : _set->ConnectorEntries) {
        if (entry.connector == nullptr) {
            continue;
        }
        for (int i = 0; i < entry.count; ++i) {
            _units.push_back(SpawnedUnit{std::nullopt, entry.connector});
        }
    }
}

// --- EncounterManager -----------------------------------------------------------------------

void EncounterManager::Init(const InitContext& context) {
    // The context holds plain pointers, so what they point to must stay valid while the manager is
    // used.
    _context = context;
    _sequence.clear();
    // Leaving here keeps the sequence empty, so every encounter index is then out of range.
    if (_context.sceneAttributes == nullptr || _context.stage == nullptr) {
        return;
    }
    const int numEncounters = std::max(0, _context.stage->NumEncounters);
    _sequence.reserve(static_cast<std::size_t>(numEncounters));
    for (int i = 0; i < numEncounters; ++i) {
        _sequence.push_back(Encounter{i + 1});
    }

    Player::Battle::Stage* save = _context.saveData;
    if (save != nullptr) {
        // A balancing change may have shortened the stage under a saved game (and a damaged
        // save may hold a negative index): the stage starts over, with a fresh memory of sets.
        if (save->encounterIndex < 0 || save->encounterIndex >= numEncounters) {
            save->encounterIndex = 0;
            save->playedSets.clear();
        }
    }
    if (State::Battle::Stage* state = _context.stateData) {
        int index = save != nullptr ? save->encounterIndex : 0;
        std::optional<Encounter> current = GetEncounterAttributes(index);
        // Encounter numbers start at 1, so 0 tells that there is no current encounter.
        state->currentEncounterNumber = current ? current->encounterNumber : 0;
        state->numStageEncounters = numEncounters;
        // The saved stage index counts from 0: index 2 shows as stage 3, and without a save it
        // shows stage 1.
        state->currentStageNumber = (save != nullptr ? save->stageIndex : 0) + 1;
    }
}

std::optional<EncounterManager::Encounter> EncounterManager::GetEncounterAttributes(
    int encounterIndex) const {
    if (encounterIndex < 0 || encounterIndex >= NumEncounters()) {
        return std::nullopt;
    }
    return _sequence[static_cast<std::size_t>(encounterIndex)];
}

EncounterManager::EncounterUnits EncounterManager::GetEncounterUnits(
    int encounterIndex, const StageAttributes& stageAttributes) {
    return EncounterUnits(this, encounterIndex, &stageAttributes);
}

const EncounterEnemyCollection* EncounterManager::GetCollection(const StageAttributes& stage,
                                                                int k) {
    if (stage.Encounter == nullptr || k < 0 || k >= stage.NumEncounters) {
        return nullptr;
    }
    const EncounterBalancing::SequenceEntry* entry =
        stage.Encounter->GetSequenceEntry(k, stage.NumEncounters);
    return entry != nullptr ? entry->collection : nullptr;
}

// Returns null, and remembers nothing, when the collection has no usable set or there is no random
// source.
const EncounterEnemySet* EncounterManager::DrawSet(const EncounterEnemyCollection& collection) {
    const std::vector<EncounterEnemyCollection::Entry>& candidates = collection.EnemySets;
    if (candidates.empty()) {
        return nullptr;
    }
    if (_context.random == nullptr) {
        if (!_reportedNoRandom) {
            engine::LogError(kNoRandomSource);
            _reportedNoRandom = true;
        }
        return nullptr;
    }
    // Without a save record the draw still works; it just remembers nothing.
    std::vector<int32_t> scratch;
    // This is a reference, so with a save record the changes below go straight into the saved
    // list.
    std::vector<int32_t>& played =
        _context.saveData != nullptr ? _context.saveData->playedSets : scratch;

    // An entry without a set counts as played, so the filter keeps it out of the draw. If all
    // entries lack a set, nothing is forgotten and nothing is drawn.
    auto isPlayed = [&played](const EncounterEnemyCollection::Entry& entry) {
        return entry.set == nullptr || Contains(played, entry.set->id);
    };
    if (std::all_of(candidates.begin(), candidates.end(), isPlayed)) {
        // Every set of this collection was used: forget them (only them: the other
        // collections keep their memory) and draw among all of them again.
        played.erase(std::remove_if(played.begin(), played.end(),
                                    [&candidates](int32_t id) {
                                        return std::any_of(
                                            candidates.begin(), candidates.end(),
                                            [id](const EncounterEnemyCollection::Entry& entry) {
                                                return entry.set != nullptr && entry.set->id == id;
                                            });
                                    }),
                     played.end());
    }
    // Equal weights give each unplayed entry the same chance. The filter reads the played list by
    // reference, so it sees the removal above.
    std::optional<EncounterEnemyCollection::Entry> drawn =
        VorlLib::Random::ChooseEntryWeightedNullable(
            *_context.random, candidates,
            [](const EncounterEnemyCollection::Entry&) { return 1.0f; },
            [&isPlayed](const EncounterEnemyCollection::Entry& entry) { return !isPlayed(entry); });
    if (!drawn || drawn->set == nullptr) {
        return nullptr;
    }
    // The set is remembered when it is drawn, whatever the outcome of the fight.
    played.push_back(drawn->set->id);
    return drawn->set;
}

}  // namespace VorlApp
