#include "balancing/BalancingLoader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "balancing/DataCheck.h"
#include "engine/DataFolder.h"

namespace {

using namespace VorlApp;
using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(BRUME_TEST_FIXTURES) / "balancing";

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the fixture in a fresh folder, with one file changed by `mutate` (or replaced
// by `text` when given).
fs::path BrokenCopy(const std::string& file, const std::function<void(json&)>& mutate,
                    const std::string* text = nullptr) {
    fs::path dir = engine::MakeTemporaryFolder("brume-balancing-test");
    for (const auto& entry : fs::directory_iterator(kFixture)) {
        fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    if (text != nullptr) {
        WriteText(dir / file, *text);
    } else if (mutate) {
        json document = ReadJson(dir / file);
        mutate(document);
        WriteText(dir / file, document.dump(1));
    }
    return dir;
}

TEST(BalancingLoader, TheFixtureLoadsWithEveryReferenceResolved) {
    BalancingLoadResult result = LoadBalancing(kFixture);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();
    ASSERT_NE(result.balancing, nullptr);
    const Balancing& b = *result.balancing;
    ASSERT_NE(b.Stages, nullptr);
    ASSERT_EQ(b.Stages->StageAttributes.size(), 1u);
    const StageAttributes& stage = b.Stages->StageAttributes[0];
    ASSERT_NE(stage.Encounter, nullptr);
    EXPECT_EQ(stage.Encounter->MiddleSequence.at(0).collection->EnemySets.at(0).set->name, "Pair");
    EXPECT_EQ(stage.BoltsReward->Evaluate(3, 2), 90);
    const auto* jelly = b.MergeSequences->JellySequence->Entries.at(0).BattlePrefab;
    ASSERT_NE(jelly, nullptr);
    EXPECT_NE(dynamic_cast<const PlayerUnitBalancing*>(jelly->CustomBalancing), nullptr);
    EXPECT_EQ(b.Zap->AutoZapTalent->name, "AutoZap");
    EXPECT_EQ(b.TimeRewards->GoldReward, b.assets.rewards.Find("Reward"));
    EXPECT_EQ(b.PlayerProgression->Rewards.at(0).reward->Feature, RewardAttributes::Zap);
    EXPECT_EQ(b.assets.enemySets.Find("Pair")->id, EncounterEnemySet::IdFromName("Pair"));
}

struct BrokenCase {
    const char* what;
    const char* file;
    std::function<void(json&)> mutate;
    std::string expected;
};

TEST(BalancingLoader, EachBrokenVariantIsRefusedWithItsExactProblem) {
    const BrokenCase cases[] = {
        {"missing tuning value", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0].erase("MaxPotions"); },
         "Records.json: /MergeGridBalancing/0/MaxPotions: missing field (expected a whole number "
         "of at least -1)"},
        {"wrong type", "Records.json",
         [](json& d) { d["PlayerProgressionBalancing"][0]["StartXp"] = "ten"; },
         "Records.json: /PlayerProgressionBalancing/0/StartXp: found \"ten\" (expected a whole "
         "number of at least 1)"},
        {"fraction where a whole number is needed", "Records.json",
         [](json& d) { d["StageBalancing"][0]["StageAttributes"][0]["NumEncounters"] = 2.5; },
         "Records.json: /StageBalancing/0/StageAttributes/0/NumEncounters: found 2.5 (expected a "
         "whole number from 1 to 1000)"},
        {"dangling name", "Records.json",
         [](json& d) { d["StageBalancing"][0]["StageAttributes"][0]["Encounter"] = "Foo"; },
         "Records.json: /StageBalancing/0/StageAttributes/0/Encounter: no EncounterBalancing named "
         "\"Foo\" (expected the name of an EncounterBalancing)"},
        {"negative count", "Records.json",
         [](json& d) { d["EncounterEnemySet"][0]["TypeEntries"][0]["count"] = -1; },
         "Records.json: /EncounterEnemySet/0/TypeEntries/0/count: found -1 (expected a whole "
         "number from 0 to 100)"},
        {"infinite number", "Records.json",
         [](json& d) {
             d["CoinsBalancing"][0]["GoldScale"] = std::numeric_limits<double>::infinity();
         },
         // An infinite double is written as null by the JSON writer.
         "Records.json: /CoinsBalancing/0/GoldScale: found null (expected a finite number of at "
         "least 0)"},
        {"unknown kind", "Records.json",
         [](json& d) { d["BalancingFunction"][3]["kind"] = "BalancingFunctionMagic"; },
         "Records.json: /BalancingFunction/3/kind: unknown kind \"BalancingFunctionMagic\" "
         "(expected one of " +
             std::string(BalancingFunctionKindNames()) + ")"},
        {"function of the wrong kind", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["BuyItem_CostFunction"] = "TalentValue"; },
         "Records.json: /MergeGridBalancing/0/BuyItem_CostFunction: BalancingFunction "
         "\"TalentValue\" is a BalancingFunctionTalentSimple (expected a "
         "BalancingFunctionCardCost: a card's cost is evaluated with (cardLevel, "
         "numCardsBought))"},
        {"missing function parameter", "Records.json",
         [](json& d) { d["BalancingFunction"][0].erase("Scale"); },
         "Records.json: /BalancingFunction/0/Scale: missing field (expected a finite number)"},
        {"chance above 1", "Meta.json",
         [](json& d) { d["QuestBalancing"][0]["QuestChance"] = 1.5; },
         "Meta.json: /QuestBalancing/0/QuestChance: found 1.5 (expected a chance from 0 to 1)"},
        {"unknown enumeration name", "Records.json",
         [](json& d) { d["BattleConnector"][1]["UnitType"] = "Robot_Giant"; },
         "Records.json: /BattleConnector/1/UnitType: found \"Robot_Giant\" (expected one of "
         "\"Jelly\", \"Robot_Assault\", \"Robot_Area\", \"Robot_Heavy\", \"Robot_Boss_1\", "
         "\"Zap\")"},
        {"misspelt field", "Records.json", [](json& d) { d["CoinsBalancing"][0]["GoldStrat"] = 5; },
         "Records.json: /CoinsBalancing/0/GoldStrat: unknown field (expected no such field here: "
         "check its spelling)"},
        {"unknown record type", "Records.json", [](json& d) { d["Dragons"] = json::array(); },
         "Records.json: /Dragons: unknown record type \"Dragons\" (expected a record type such as "
         "\"StageBalancing\")"},
        {"duplicate name", "Records.json",
         [](json& d) { d["CurrencyDefinition"].push_back(d["CurrencyDefinition"][0]); },
         "Records.json: /CurrencyDefinition/1/name: duplicate name \"Gold\" (expected each "
         "CurrencyDefinition to have its own name)"},
        {"encounters without a collection", "Records.json",
         [](json& d) { d["EncounterBalancing"][0]["MiddleSequence"] = json::array(); },
         "Records.json: /StageBalancing/0/StageAttributes/0/Encounter: EncounterBalancing "
         "\"Encounters\" has no collection for encounter 1 of 3 (expected a MiddleSequence entry "
         "for every encounter between the intro and the final ones)"},
        {"empty list that must have entries", "Records.json",
         [](json& d) { d["EncounterEnemyCollection"][0]["EnemySets"] = json::array(); },
         "Records.json: /EncounterEnemyCollection/0/EnemySets: found a list (expected a list of "
         "at least one object)"},
        {"Jelly without Jelly attributes", "Records.json",
         [](json& d) { d["BattleConnector"][0]["CustomBalancing"] = "Bot"; },
         "Records.json: /BattleConnector/0/CustomBalancing: \"Bot\" is a UnitBalancing (expected "
         "a PlayerUnitBalancing for a Jelly)"},
        {"missing root reference", "GrubbBalancing.json",
         [](json& d) { d["Balancing"].erase("Zap"); },
         "GrubbBalancing.json: /Balancing/Zap: missing field (expected the name of a "
         "ZapBalancing)"},
        {"missing file", "GrubbBalancing.json",
         [](json& d) { d["Files"].push_back("Missing.json"); },
         ""},  // the folder is in the text: checked by prefix below
        {"file outside the data folder", "GrubbBalancing.json",
         [](json& d) { d["Files"].push_back("../secrets.json"); },
         "GrubbBalancing.json: /Files/2: found \"../secrets.json\" (expected the name of a file "
         "inside the data folder)"},
    };
    for (const BrokenCase& c : cases) {
        fs::path dir = BrokenCopy(c.file, c.mutate);
        BalancingLoadResult result = LoadBalancing(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        ASSERT_FALSE(result.problems.empty()) << c.what;
        if (c.expected.empty()) {
            EXPECT_EQ(result.problems.front(), "Missing.json: /: cannot open " +
                                                   (dir / "Missing.json").string() +
                                                   " (expected a readable file in the data folder)")
                << c.what;
        } else {
            EXPECT_EQ(result.problems.front(), c.expected) << c.what;
            EXPECT_EQ(result.problems.size(), 1u)
                << c.what << ": " << ::testing::PrintToString(result.problems);
        }
        fs::remove_all(dir);
    }
}

TEST(BalancingLoader, MalformedJsonNamesTheLineAndColumn) {
    const std::string text = "{\n  \"TutorialMonologue\": [\n    }\n";
    fs::path dir = BrokenCopy("Meta.json", nullptr, &text);
    BalancingLoadResult result = LoadBalancing(dir);
    EXPECT_EQ(result.balancing, nullptr);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_EQ(result.problems.front().rfind("Meta.json: line 3, column 5: malformed JSON: ", 0), 0u)
        << result.problems.front();
    fs::remove_all(dir);
}

TEST(BalancingLoader, EveryProblemIsListedNotOnlyTheFirst) {
    fs::path dir = BrokenCopy("Records.json", [](json& d) {
        d["CoinsBalancing"][0].erase("GoldStart");
        d["StageBalancing"][0]["StageAttributes"][0]["EnemyUnits"] = "Nobody";
        d["MergeGridBalancing"][0]["MaxPotions"] = -5;
    });
    BalancingLoadResult result = LoadBalancing(dir);
    EXPECT_EQ(result.balancing, nullptr);
    EXPECT_EQ(result.problems.size(), 3u);
    std::ostringstream out;
    EXPECT_EQ(RunDataCheck(dir, out), 1);
    EXPECT_NE(out.str().find("3 problems in the balancing data"), std::string::npos);
    for (const std::string& problem : result.problems) {
        EXPECT_NE(out.str().find(problem), std::string::npos) << problem;
    }
    fs::remove_all(dir);
}

TEST(BalancingLoader, DataCheckCountsTheRecordsOfValidData) {
    std::ostringstream out;
    EXPECT_EQ(RunDataCheck(kFixture, out), 0);
    EXPECT_EQ(out.str().rfind("balancing data OK\n", 0), 0u);
    EXPECT_NE(out.str().find("  BalancingFunction: 4\n"), std::string::npos);
    EXPECT_NE(out.str().find("  TalentAttributes: 4\n"), std::string::npos);
}

}  // namespace
