/*
 * Tests the loading of quest data from both sides: broken records must be refused with an exact
 * message, and the shipped records must load and be playable. The first test copies the fixture
 * folder, changes one value in Meta.json, loads the copy and compares the first reported problem.
 * The second loads the real resource folder and walks the quest entries through the links the
 * loader resolved. Both go through LoadBalancing, whose result holds either the balancing or the
 * list of problems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "balancing/QuestBalancing.h"
#include "engine/DataFolder.h"

namespace VorlApp {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The quest records of the fixture data, one broken at a time: each is refused at its JSON path,
// so no quest that can never finish (or that is done before it is shown) reaches the game.
TEST(QuestData, EachQuestThatCouldNeverRunRightIsRefusedAtItsPath) {
    // BRUME_TEST_FIXTURES has to be defined by the build as a path string, or this does not
    // compile.
    const fs::path fixture = fs::path(BRUME_TEST_FIXTURES) / "balancing";
    struct Case {
        const char* what;
        // Changes the parsed document in place. The rest of the record stays as the fixture has
        // it, so the reported problem can be traced to this one change.
        std::function<void(json&)> mutate;
        // The full text of the first problem: file, JSON path, value found and value expected.
        // Rewording a loader message or moving a limit means updating it here.
        std::string expected;
    };
    // Turns the first quest into another type. The fixture's record is a merge quest, so its merge
    // goal is removed and the new type's goal put in its place.
    auto quest = [](json& d, const char* type, const char* part, json goal) {
        d["QuestDefinition"][0]["questType"] = type;
        d["QuestDefinition"][0].erase("merge");
        d["QuestDefinition"][0][part] = std::move(goal);
    };
    const Case cases[] = {
        {"no merges to make",
         [](json& d) { d["QuestDefinition"][0]["merge"]["numberOfCards"] = 0; },
         "Meta.json: /QuestDefinition/0/merge/numberOfCards: found 0 (expected a whole number of "
         "at least 1)"},
        {"no Bots to defeat",
         [&](json& d) {
             quest(d, "DefeatEnemies", "defeatEnemies", {{"enemies", 0}});
         },
         "Meta.json: /QuestDefinition/0/defeatEnemies/enemies: found 0 (expected a whole number "
         "of at least 1)"},
        {"no Zaps to use",
         [&](json& d) {
             quest(d, "ZapEnemies", "zapEnemies", {{"numberOfZaps", -3}});
         },
         "Meta.json: /QuestDefinition/0/zapEnemies/numberOfZaps: found -3 (expected a whole "
         "number of at least 1)"},
        {"no gold to collect",
         [&](json& d) {
             // The percentage may be fractional, so its lower limit is 0.01 and not 1 as for the
             // counted goals.
             quest(d, "CollectGold", "collectGold", {{"percentage", 0}});
         },
         "Meta.json: /QuestDefinition/0/collectGold/percentage: found 0 (expected a finite number "
         "of at least 0.01)"},
        {"no Jelly level to reach",
         [&](json& d) {
             // Here the range itself must be at least 1, while the ranges of the stage, level and
             // encounter goals below may be 0.
             quest(d, "ReachCardLevel", "reachCardLevel", {{"levelRange", 0}});
         },
         "Meta.json: /QuestDefinition/0/reachCardLevel/levelRange: found 0 (expected a whole "
         "number from 1 to 10000)"},
        {"a stage range below 0",
         [&](json& d) {
             // The stage is given a valid number so that the range is the only thing left to
             // refuse.
             quest(d, "CompleteStage", "completeStage", {{"stage", 3}, {"stageRange", -1}});
         },
         "Meta.json: /QuestDefinition/0/completeStage/stageRange: found -1 (expected a whole "
         "number from 0 to 100001)"},
        {"a level range below 0",
         [&](json& d) {
             quest(d, "ReachLevel", "reachLevel", {{"level", 5}, {"levelRange", -2}});
         },
         "Meta.json: /QuestDefinition/0/reachLevel/levelRange: found -2 (expected a whole number "
         "from 0 to 10000)"},
        {"an encounter range below 0",
         [&](json& d) {
             quest(d, "CompleteEncounter", "completeEncounter",
                   {{"stage", 2}, {"encounter", 4}, {"encounterRange", -1}});
         },
         "Meta.json: /QuestDefinition/0/completeEncounter/encounterRange: found -1 (expected a "
         "whole number from 0 to 1000)"},
        {"a goal missing for the type",
         [](json& d) {
             // Only the type changes and no goal is added, so the loader must miss the part that
             // belongs to the new type.
             d["QuestDefinition"][0]["questType"] = "CompleteStage";
             d["QuestDefinition"][0].erase("merge");
         },
         "Meta.json: /QuestDefinition/0/completeStage: missing field (expected an object)"},
        {"an empty quest list",
         [](json& d) { d["QuestBalancing"][0]["QuestEntries"] = json::array(); },
         "Meta.json: /QuestBalancing/0/QuestEntries: found a list (expected a list of at "
         "least one object)"},
        {"a quest chance below 0", [](json& d) { d["QuestBalancing"][0]["QuestChance"] = -0.5; },
         "Meta.json: /QuestBalancing/0/QuestChance: found -0.5 (expected a chance from 0 to 1)"},
        {"a quest chance above 1", [](json& d) { d["QuestBalancing"][0]["QuestChance"] = 1.01; },
         "Meta.json: /QuestBalancing/0/QuestChance: found 1.01 (expected a chance from 0 to 1)"},
        {"a boost that lowers its figure",
         [](json& d) { d["QuestBoostDefinition"][0]["BaseValue"] = -0.1; },
         "Meta.json: /QuestBoostDefinition/0/BaseValue: found -0.1 (expected a finite number of "
         "at least 0)"},
        {"a quest of no definition",
         [](json& d) { d["QuestBalancing"][0]["QuestEntries"][0]["questDefinition"] = "Gone"; },
         "Meta.json: /QuestBalancing/0/QuestEntries/0/questDefinition: no QuestDefinition named "
         "\"Gone\" (expected the name of a QuestDefinition)"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new copy, so changes do not pile up and the fixture itself is
        // never written to.
        const fs::path dir = engine::MakeTemporaryFolder("brume-quest-data");
        for (const auto& entry : fs::directory_iterator(fixture)) {
            fs::copy_file(entry.path(), dir / entry.path().filename());
        }
        // The document is declared outside the block because the block exists only to close the
        // input file before the same path is opened for writing.
        json document;
        {
            std::ifstream in(dir / "Meta.json");
            document = json::parse(in);
        }
        c.mutate(document);
        {
            // The block closes the stream, which flushes it. Without that LoadBalancing could read
            // a file that is still incomplete.
            std::ofstream out(dir / "Meta.json", std::ios::binary | std::ios::trunc);
            out << document.dump(1);
        }
        BalancingLoadResult result = LoadBalancing(dir);
        // One bad record refuses the whole load: no partly filled balancing is handed out.
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        // This has to stop the test, since front() on an empty list is undefined.
        ASSERT_FALSE(result.problems.empty()) << c.what;
        // Only the first problem is compared. The whole list is printed on failure, as one change
        // can lead to further problems.
        EXPECT_EQ(result.problems.front(), c.expected)
            << c.what << ": " << ::testing::PrintToString(result.problems);
        fs::remove_all(dir);
    }
}

// The shipped quests: every type within the first ten stages, goals that can be met.
TEST(QuestData, TheShippedQuestsCoverEveryTypeWithinTheFirstTenStages) {
    BalancingLoadResult loaded = LoadBalancing(engine::ResourceFolder());
    // Stops the test before the pointer is followed, and prints the loader's problems as the
    // reason.
    ASSERT_NE(loaded.balancing, nullptr) << ::testing::PrintToString(loaded.problems);
    // The reference points into the loaded result, so loaded must stay alive for the rest of the
    // test.
    const QuestBalancing& quests = *loaded.balancing->Quest;
    ASSERT_NE(quests.FirstQuest, nullptr);
    std::set<QuestDefinition::QuestType> types;
    for (const QuestBalancing::QuestEntry& entry : quests.QuestEntries) {
        const QuestDefinition& quest = *entry.questDefinition;
        types.insert(quest.questType);
        EXPECT_NE(quest.questType, QuestDefinition::QuestType::None) << quest.name;
        // The next check reads through this pointer, so a missing boost has to end the test here.
        ASSERT_NE(quest.questBoost, nullptr) << quest.name;
        // The loader accepts a base value of 0, so this is the check that a shipped boost has an
        // effect at all.
        EXPECT_GT(quest.questBoostValue * quest.questBoost->BaseValue, 0.0f) << quest.name;
        if (quest.questType == QuestDefinition::QuestType::CompleteStage) {
            // The low end of the range is what counts: stage 12 with a range of 3 can ask for
            // stage 9 and passes.
            EXPECT_LE(quest.completeStage.stage - quest.completeStage.stageRange, 10) << quest.name;
        }
        if (quest.questType == QuestDefinition::QuestType::CompleteEncounter) {
            // The range of this goal applies to the encounter and not to the stage, so the stage
            // is compared directly.
            EXPECT_LE(quest.completeEncounter.stage, 10) << quest.name;
        }
    }
    // A set counts each type once however many quests use it. A quest of type None would be
    // counted too, but the check in the loop already fails for it.
    EXPECT_EQ(types.size(), 9u) << "every quest type but None";
}

}  // namespace
}  // namespace VorlApp
