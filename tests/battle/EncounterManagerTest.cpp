/*
 * Checks which enemy wave each encounter of a stage gets and how sets are drawn from a collection.
 * A helper world owns hand-made sets, collections, stage and save; a test fills these in, calls
 * Init, and then asks the manager for waves by zero-based encounter index. The drawn set is
 * remembered in the save's playedSets, so the order in which waves are walked matters. Other tests
 * cover saved positions outside the stage, missing inputs and repeatable draws.
 */
#include "battle/EncounterManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "balancing/EncounterBalancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/UnitBalancing.h"
#include "battle/BattleSceneAttributes.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace VorlApp {
namespace {

// A stage of one-set collections named after their place in the sequences, plus a collection
// of three sets for the draws.
struct EncounterWorld {
    // The world owns sets and collections through unique_ptr, so the raw pointers handed out stay
    // valid when these vectors grow.
    std::vector<std::unique_ptr<EncounterEnemySet>> sets;
    std::vector<std::unique_ptr<EncounterEnemyCollection>> collections;
    EncounterBalancing encounter;
    StageAttributes stage;
    GameData data;
    // Declared after data because members are initialised in order and it takes that address. For
    // the same reason the world should not be copied or moved.
    BattleSceneAttributes scene{&data};
    Player::Battle::Stage save;
    State::Battle::Stage state;
    engine::Random random{5};
    EncounterManager manager;

    // The id is derived from the name, so two sets with the same name would count as the same one
    // in playedSets.
    EncounterEnemySet* Set(const std::string& name, UnitType type = UnitType::Robot_Assault,
                           int count = 1) {
        auto set = std::make_unique<EncounterEnemySet>();
        set->name = name;
        set->id = EncounterEnemySet::IdFromName(name);
        set->TypeEntries.push_back({type, count});
        sets.push_back(std::move(set));
        return sets.back().get();
    }
    // Stores the pointers as given and keeps their order; the sets must come from this world or
    // outlive it.
    EncounterEnemyCollection* Collection(const std::string& name,
                                         std::vector<EncounterEnemySet*> members) {
        auto collection = std::make_unique<EncounterEnemyCollection>();
        collection->name = name;
        for (EncounterEnemySet* set : members) {
            collection->EnemySets.push_back({set});
        }
        collections.push_back(std::move(collection));
        return collections.back().get();
    }
    // One collection (with one set of the same name) per entry.
    void Sequences(int intro, int middle, int final, int numEncounters) {
        // Clears the list first, so calling Sequences again replaces the plan. Older collections
        // stay alive in their vector but are no longer referenced.
        auto fill = [&](std::vector<EncounterBalancing::SequenceEntry>& list,
                        const std::string& prefix, int count) {
            list.clear();
            for (int i = 0; i < count; ++i) {
                std::string name = prefix + std::to_string(i);
                list.push_back({Collection(name, {Set(name)})});
            }
        };
        fill(encounter.IntroSequence, "intro", intro);
        fill(encounter.MiddleSequence, "middle", middle);
        fill(encounter.FinalSequence, "final", final);
        stage.NumEncounters = numEncounters;
        stage.Encounter = &encounter;
    }
    // Call this after the stage and save have been arranged: it can reset the saved index and
    // writes the encounter numbers into the state.
    void Init() { manager.Init({&stage, &scene, &state, &save, &random}); }
    std::vector<std::string> DrawNames(int encounterIndex) {
        std::vector<std::string> names;
        auto units = manager.GetEncounterUnits(encounterIndex, stage);
        // Walking the wave is what makes the draw happen, so the loop has to run before DrawnSet
        // is asked, though its body does nothing.
        for (const auto& unit : units) {
            (void)unit;
        }
        // No set is drawn for an empty wave, and the result is then an empty list instead of an
        // empty name.
        if (units.DrawnSet() != nullptr) {
            names.push_back(units.DrawnSet()->name);
        }
        return names;
    }
};

TEST(EncounterManagerTest, IntroMiddleAndFinalEntriesCoverTheStage) {
    EncounterWorld w;
    w.Sequences(2, 3, 1, 8);
    w.Init();
    // Two intro entries take indices 0 and 1 and one final entry takes 7. Indices 2 to 6 cycle
    // through three middle entries: index 5 gives (5 - 2) % 3 = 0, so middle0 comes round again.
    const char* expected[] = {"intro0",  "intro1",  "middle0", "middle1",
                              "middle2", "middle0", "middle1", "final0"};
    ASSERT_EQ(w.manager.NumEncounters(), 8);
    for (int k = 0; k < 8; ++k) {
        const EncounterEnemyCollection* collection = EncounterManager::GetCollection(w.stage, k);
        ASSERT_NE(collection, nullptr) << "encounter " << k + 1;
        EXPECT_EQ(collection->name, expected[k]) << "encounter " << k + 1;
        // Indices start at 0 but encounter numbers at 1, so index 7 is encounter 8.
        EXPECT_EQ(w.manager.GetEncounterAttributes(k)->encounterNumber, k + 1);
        EXPECT_EQ(w.DrawNames(k), std::vector<std::string>{expected[k]});
    }
    EXPECT_FALSE(w.manager.GetEncounterAttributes(-1).has_value());
    EXPECT_FALSE(w.manager.GetEncounterAttributes(8).has_value());
}

TEST(EncounterManagerTest, IntroWinsWhereIntroAndFinalOverlap) {
    EncounterWorld w;
    // With four encounters, the two final entries would cover indices 2 and 3, while three intro
    // entries cover 0 to 2. Index 2 is claimed by both and goes to the intro; index 3 then gets
    // the second final entry, so final0 is never played.
    w.Sequences(3, 1, 2, 4);
    w.Init();
    EXPECT_EQ(EncounterManager::GetCollection(w.stage, 2)->name, "intro2");
    EXPECT_EQ(EncounterManager::GetCollection(w.stage, 3)->name, "final1");
}

TEST(EncounterManagerTest, WaveListsTypeEntriesThenTemplatesWithTheirCounts) {
    EncounterWorld w;
    BattleConnector elite;
    EncounterEnemySet* set = w.Set("Squad", UnitType::Robot_Heavy, 1);
    set->TypeEntries.push_back({UnitType::Robot_Area, 2});
    set->ConnectorEntries.push_back({&elite, 2});
    w.encounter.MiddleSequence.push_back({w.Collection("only", {set})});
    w.stage.Encounter = &w.encounter;
    w.stage.NumEncounters = 1;
    w.Init();

    std::vector<std::string> seen;
    for (const EncounterManager::SpawnedUnit& unit : w.manager.GetEncounterUnits(0, w.stage)) {
        // Exactly one of the two must be set: a unit comes either from a type or from a template.
        ASSERT_NE(unit.type.has_value(), unit.connector != nullptr);
        seen.push_back(unit.type ? std::to_string(static_cast<int>(*unit.type)) : "elite");
    }
    // The numbers are enum values: 4 is the heavy type and 3 the area type. Counts 1, 2 and 2
    // expand to five units, in the order the entries were added.
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "3", "elite", "elite"}));
}

TEST(EncounterManagerTest, SetsOfACollectionAreAllPlayedBeforeOneRepeats) {
    EncounterWorld w;
    EncounterEnemySet* a = w.Set("A");
    EncounterEnemySet* b = w.Set("B");
    EncounterEnemySet* c = w.Set("C");
    w.encounter.MiddleSequence.push_back({w.Collection("three", {a, b, c})});
    w.stage.Encounter = &w.encounter;
    w.stage.NumEncounters = 4;
    // Another collection's set played earlier must be remembered through the reset.
    const int32_t otherId = EncounterEnemySet::IdFromName("elsewhere");
    w.save.playedSets = {otherId};
    w.Init();

    std::set<std::string> firstRound;
    // Three draws from three sets must give three different names. The names go into a std::set
    // because the order is random, and a repeat would leave it with fewer than three.
    for (int k = 0; k < 3; ++k) {
        std::vector<std::string> drawn = w.DrawNames(k);
        ASSERT_EQ(drawn.size(), 1u);
        firstRound.insert(drawn[0]);
    }
    EXPECT_EQ(firstRound, (std::set<std::string>{"A", "B", "C"}));
    // One id from the other collection plus the three just drawn.
    EXPECT_EQ(w.save.playedSets.size(), 4u);

    // All three played: only they are forgotten, then one of them is drawn again.
    std::vector<std::string> again = w.DrawNames(3);
    ASSERT_EQ(again.size(), 1u);
    // The reset takes out the collection's three ids, leaving 4 - 3 = 1, and the new draw adds
    // one. Clearing the whole list would lose the other collection's id and allow its set to
    // repeat too early.
    ASSERT_EQ(w.save.playedSets.size(), 2u);
    EXPECT_EQ(w.save.playedSets[0], otherId);
    EXPECT_EQ(w.save.playedSets[1], EncounterEnemySet::IdFromName(again[0]));
}

TEST(EncounterManagerTest, SetIsDrawnOnceWhenTheWaveIsFirstWalked) {
    EncounterWorld w;
    w.Sequences(0, 1, 0, 2);
    w.Init();
    auto units = w.manager.GetEncounterUnits(1, w.stage);
    // Asking for the wave must not draw yet, so a caller can fetch it without using up a set.
    EXPECT_TRUE(w.save.playedSets.empty());
    std::size_t first = 0;
    for (const auto& unit : units) {
        (void)unit;
        ++first;
    }
    // Asks the same wave object again: it has to reuse its drawn set, otherwise a second id would
    // appear in playedSets.
    std::size_t second = units.size();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(w.save.playedSets.size(), 1u);
}

TEST(EncounterManagerTest, WavesOutsideTheStageOrWithoutCollectionAreEmpty) {
    EncounterWorld w;
    w.Sequences(1, 1, 0, 3);
    // Index 0 now has an entry without a collection, which must give an empty wave. Indices -1 and
    // 3 lie just outside the three encounters.
    w.encounter.IntroSequence[0].collection = nullptr;
    w.Init();
    EXPECT_TRUE(w.manager.GetEncounterUnits(0, w.stage).empty());
    EXPECT_TRUE(w.manager.GetEncounterUnits(-1, w.stage).empty());
    EXPECT_TRUE(w.manager.GetEncounterUnits(3, w.stage).empty());
    // Checked before the valid wave is touched: an empty wave must not mark a set as played.
    EXPECT_TRUE(w.save.playedSets.empty());
    EXPECT_FALSE(w.manager.GetEncounterUnits(1, w.stage).empty());
}

// One row of the table below. The label becomes part of the test's name, so it may contain just
// letters, digits and underscores and must be unique.
struct SavedIndexCase {
    const char* label;
    int savedIndex;
    int expectedIndex;
    bool keepsPlayedSets;
};

class EncounterManagerSavedIndexTest : public ::testing::TestWithParam<SavedIndexCase> {};

TEST_P(EncounterManagerSavedIndexTest, IndexOutsideTheStageRestartsIt) {
    const SavedIndexCase& c = GetParam();
    EncounterWorld w;
    // Five encounters make 0 to 4 the valid saved indices.
    w.Sequences(1, 2, 1, 5);
    w.save.stageIndex = 3;
    w.save.encounterIndex = c.savedIndex;
    w.save.playedSets = {1, 2};
    w.Init();
    EXPECT_EQ(w.save.encounterIndex, c.expectedIndex);
    // Restarting the stage also forgets the played sets, while a valid position keeps them so that
    // a resumed stage does not repeat sets early.
    EXPECT_EQ(w.save.playedSets.empty(), !c.keepsPlayedSets);
    // The state holds numbers for display, one above the index: saved index 4 shows as 5, and
    // stage index 3 shows as 4 below.
    EXPECT_EQ(w.state.currentEncounterNumber, c.expectedIndex + 1);
    EXPECT_EQ(w.state.numStageEncounters, 5);
    EXPECT_EQ(w.state.currentStageNumber, 4);
}

// Covers both ends of the valid range, the first index beyond it, one far beyond and a negative
// one.
INSTANTIATE_TEST_SUITE_P(Table, EncounterManagerSavedIndexTest,
                         ::testing::Values(SavedIndexCase{"First", 0, 0, true},
                                           SavedIndexCase{"Last", 4, 4, true},
                                           SavedIndexCase{"JustBeyond", 5, 0, false},
                                           SavedIndexCase{"FarBeyond", 40, 0, false},
                                           SavedIndexCase{"Negative", -2, 0, false}),
                         [](const auto& info) { return info.param.label; });

TEST(EncounterManagerTest, WithoutSceneAttributesThereAreNoEncounters) {
    EncounterWorld w;
    w.Sequences(1, 1, 1, 3);
    w.save.encounterIndex = 2;
    // The second value is the scene attributes. Without them the manager reports zero encounters.
    w.manager.Init({&w.stage, nullptr, &w.state, &w.save, &w.random});
    EXPECT_EQ(w.manager.NumEncounters(), 0);
    EXPECT_FALSE(w.manager.GetEncounterAttributes(0).has_value());
    EXPECT_TRUE(w.manager.GetEncounterUnits(0, w.stage).empty());
    // The saved index stays at 2 although no encounter exists, so the player's progress is not
    // reset by a missing scene.
    EXPECT_EQ(w.save.encounterIndex, 2);
}

TEST(EncounterManagerTest, DrawWithoutRandomSourceIsReportedOnce) {
    engine::LogCapture log;
    EncounterWorld w;
    w.Sequences(0, 1, 0, 2);
    // The last value is the random source. The missing source empties both waves, but the error
    // may be logged once, not once per wave.
    w.manager.Init({&w.stage, &w.scene, &w.state, &w.save, nullptr});
    EXPECT_TRUE(w.manager.GetEncounterUnits(0, w.stage).empty());
    EXPECT_TRUE(w.manager.GetEncounterUnits(1, w.stage).empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{EncounterManager::kNoRandomSource});
}

TEST(EncounterManagerTest, SameSeedDrawsTheSameWaves) {
    auto run = [](uint64_t seed) {
        EncounterWorld w;
        // Replaces the world's default seed before Init, so the draws depend on the argument
        // alone.
        w.random.Seed(seed);
        std::vector<EncounterEnemySet*> members;
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            members.push_back(w.Set(name));
        }
        w.encounter.MiddleSequence.push_back({w.Collection("five", members)});
        w.stage.Encounter = &w.encounter;
        // Twelve encounters over five sets need two full rounds and two more draws, so the
        // comparison also covers the point where played sets are forgotten.
        w.stage.NumEncounters = 12;
        w.Init();
        std::vector<std::string> names;
        for (int k = 0; k < 12; ++k) {
            for (const std::string& name : w.DrawNames(k)) {
                names.push_back(name);
            }
        }
        return names;
    };
    std::vector<std::string> first = run(21);
    // One name per encounter; without this check, two empty runs would also compare equal.
    EXPECT_EQ(first.size(), 12u);
    // The second run builds a whole new world, so the match cannot come from state left over from
    // the first.
    EXPECT_EQ(first, run(21));
}

}  // namespace
}  // namespace VorlApp
