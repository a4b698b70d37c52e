/*
 * Checks that LoadBalancing accepts the fixture data, resolves its references and refuses broken
 * data with an exact message. Most tests copy the fixture to a temporary folder, change one thing
 * through a JSON callback or raw text, load the copy and compare the list of problems. A refused
 * load returns no balancing at all. Further tests cover which files may be read, the bounds on
 * counts and numbers, RunDataCheck's report and the stages generated after the authored ones.
 */
#include "balancing/BalancingLoader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "balancing/DataCheck.h"
#include "engine/DataFolder.h"

namespace {

using namespace VorlApp;
using nlohmann::json;
namespace fs = std::filesystem;

// The shared fixture is only read; tests that need broken data work on a copy of it.
const fs::path kFixture = fs::path(BRUME_TEST_FIXTURES) / "balancing";

// The parser throws on malformed text, so this suits files known to be valid JSON.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Binary mode keeps the bytes as given, which matters for the tests that count on an exact file
// size or column.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the fixture in a fresh folder, with one file changed by `mutate` (or replaced
// by `text` when given).
fs::path BrokenCopy(const std::string& file, const std::function<void(json&)>& mutate,
                    const std::string* text = nullptr) {
    // Each call makes a new folder and hands it to the caller, who has to remove it after loading.
    fs::path dir = engine::MakeTemporaryFolder("brume-balancing-test");
    for (const auto& entry : fs::directory_iterator(kFixture)) {
        // Copies just the top level of the fixture under the same names, so the file list in
        // GrubbBalancing.json still fits.
        fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    // Raw text wins over a mutation. With neither of them the result is an unchanged copy, which
    // two of the tests below use as their starting point.
    if (text != nullptr) {
        WriteText(dir / file, *text);
    } else if (mutate) {
        // The document is parsed and written again, so its layout may differ from the fixture's.
        // Problems are located by JSON path, so that does not affect the messages.
        json document = ReadJson(dir / file);
        mutate(document);
        WriteText(dir / file, document.dump(1));
    }
    return dir;
}

TEST(BalancingLoader, TheFixtureLoadsWithEveryReferenceResolved) {
    BalancingLoadResult result = LoadBalancing(kFixture);
    // Stops here when something is wrong, because the pointers followed below exist only after a
    // complete load.
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();
    ASSERT_NE(result.balancing, nullptr);
    const Balancing& b = *result.balancing;
    ASSERT_NE(b.Stages, nullptr);
    ASSERT_EQ(b.Stages->StageAttributes.size(), 1u);
    const StageAttributes& stage = b.Stages->StageAttributes[0];
    ASSERT_NE(stage.Encounter, nullptr);
    EXPECT_EQ(stage.Encounter->MiddleSequence.at(0).collection->EnemySets.at(0).set->name, "Pair");
    // Stage 3 with two prestiges gives 90, the same value as in the table of the function tests,
    // so the record's name led to the right function.
    EXPECT_EQ(stage.BoltsReward->Evaluate(3, 2), 90);
    const auto* jelly = b.MergeSequences->JellySequence->Entries.at(0).BattlePrefab;
    ASSERT_NE(jelly, nullptr);
    // The field is a pointer to the base type; the cast proves that the record behind it really is
    // the Jelly variant.
    EXPECT_NE(dynamic_cast<const PlayerUnitBalancing*>(jelly->CustomBalancing), nullptr);
    EXPECT_EQ(b.Zap->AutoZapTalent->name, "AutoZap");
    // Compares addresses: a resolved reference points to the record owned by the asset list, not
    // to a copy of it.
    EXPECT_EQ(b.TimeRewards->GoldReward, b.assets.rewards.Find("Reward"));
    EXPECT_EQ(b.PlayerProgression->Rewards.at(0).reward->Feature, RewardAttributes::Zap);
    // The id is computed from the name alone, so renaming a set changes its id.
    EXPECT_EQ(b.assets.enemySets.Find("Pair")->id, EncounterEnemySet::IdFromName("Pair"));
}

// One way to break a file and the first problem the loader should then report.
struct BrokenCase {
    const char* what;
    const char* file;
    std::function<void(json&)> mutate;
    // Left empty where the full text cannot be written into the table; the loop then checks that
    // case separately.
    std::string expected;
};

// The messages are compared in full: file, JSON path, what was found and what was expected.
// Rewording a message in the loader means changing it here as well.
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
             // The mutation stores infinity, but what reaches the disk is a null, so the loader
             // reports a wrong type and not an infinite value.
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
        {"a note the sequencer cannot play", "Records.json",
         [](json& d) { d["MusicPattern"][0]["Tracks"][0]["Notes"] = "A3 H3"; },
         "Records.json: /MusicPattern/0/Tracks/0/Notes: step 2: \"H3\" is not a note (expected "
         "a name such as C4, F#3 or Bb2, x, - or .)"},
        {"a pitch beyond hearing", "Records.json",
         [](json& d) { d["MusicPattern"][0]["Tracks"][0]["Instrument"]["Frequency"] = 50000; },
         "Records.json: /MusicPattern/0/Tracks/0/Instrument/Frequency: found 50000.0 (expected "
         "at most 12000.0)"},
        {"a track holding no note", "Records.json",
         [](json& d) { d["MusicPattern"][0]["Tracks"][0]["Notes"] = "- A3"; },
         "Records.json: /MusicPattern/0/Tracks/0/Notes: step 1: \"-\" holds no note"},
        {"a clip nothing makes", "Records.json",
         [](json& d) { d["MusicTrackAttributes"][0]["AudioClip"] = "nothing"; },
         "Records.json: /MusicTrackAttributes/0/AudioClip: no SynthClip or MusicPattern makes a "
         "clip named \"nothing\""},
        {"a sound at no pitch", "Records.json",
         [](json& d) {
             // The clip exists and the volume is fine, so the minimum pitch of 0 is the one thing
             // wrong; a maximum of 1 does not make up for it.
             d["AudioEvent"] = json::parse(R"([{"name": "Pop", "Clips": ["music"],
                 "Volume": {"min": 1, "max": 1}, "Pitch": {"min": 0, "max": 1}}])");
         },
         "Records.json: /AudioEvent/0/Pitch: found min 0.0 (expected a pitch above 0)"},
    };
    for (const BrokenCase& c : cases) {
        // A new copy for each case keeps one mutation from showing up in the next.
        fs::path dir = BrokenCopy(c.file, c.mutate);
        BalancingLoadResult result = LoadBalancing(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        ASSERT_FALSE(result.problems.empty()) << c.what;
        // The message for the missing file contains the path of the temporary folder, which is
        // known only at run time, so it is put together here.
        if (c.expected.empty()) {
            EXPECT_EQ(result.problems.front(), "Missing.json: /: cannot open " +
                                                   (dir / "Missing.json").string() +
                                                   " (expected a readable file in the data folder)")
                << c.what;
        } else {
            EXPECT_EQ(result.problems.front(), c.expected) << c.what;
            // One mistake has to give one problem: a bad value must not set off follow-up messages
            // about the records that use it.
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
    // Searching backwards from position 0 matches only at the start, so this tests a prefix. What
    // follows is the JSON library's own wording and is left open.
    EXPECT_EQ(result.problems.front().rfind("Meta.json: line 3, column 5: malformed JSON: ", 0), 0u)
        << result.problems.front();
    fs::remove_all(dir);
}

TEST(BalancingLoader, EveryProblemIsListedNotOnlyTheFirst) {
    // Three independent faults in different records: a missing field, a name nobody has and a
    // number below its minimum of -1. A loader that stopped at the first would report fewer.
    fs::path dir = BrokenCopy("Records.json", [](json& d) {
        d["CoinsBalancing"][0].erase("GoldStart");
        d["StageBalancing"][0]["StageAttributes"][0]["EnemyUnits"] = "Nobody";
        d["MergeGridBalancing"][0]["MaxPotions"] = -5;
    });
    BalancingLoadResult result = LoadBalancing(dir);
    EXPECT_EQ(result.balancing, nullptr);
    EXPECT_EQ(result.problems.size(), 3u);
    std::ostringstream out;
    // RunDataCheck returns an exit status, 1 for data with problems, and prints the same problems
    // that the loader returned.
    EXPECT_EQ(RunDataCheck(dir, out), 1);
    EXPECT_NE(out.str().find("3 problems in the balancing data"), std::string::npos);
    for (const std::string& problem : result.problems) {
        EXPECT_NE(out.str().find(problem), std::string::npos) << problem;
    }
    fs::remove_all(dir);
}

TEST(BalancingLoader, DataCheckFailsWhenATutorialStepHasNoLine) {
    fs::path dir = BrokenCopy("Meta.json", [](json& d) {
        // Drops the sentence at index 4, the fifth, so the monologue is one short of what its
        // steps use.
        d["TutorialMonologue"][0]["Monologues"]["Sequences"].erase(4);
    });
    std::ostringstream out;
    EXPECT_EQ(RunDataCheck(dir, out), 1);
    EXPECT_NE(out.str().find("MergeGridTutorialMonologue: monologue \"Hello\" has 4 of the 5 "
                             "sentences its steps use"),
              std::string::npos)
        << out.str();
    // The other monologue must not be reported: the check compares each one with the number of
    // lines its own steps need.
    EXPECT_EQ(out.str().find("PrestigeMonologue"), std::string::npos) << "three lines are enough";
    fs::remove_all(dir);
}

TEST(BalancingLoader, DataCheckCountsTheRecordsOfValidData) {
    std::ostringstream out;
    EXPECT_EQ(RunDataCheck(kFixture, out), 0);
    // A prefix test again: the verdict comes first and the counts follow it.
    EXPECT_EQ(out.str().rfind("balancing data OK\n", 0), 0u);
    // These counts describe the fixture itself, so adding a record of either type there means
    // changing them here.
    EXPECT_NE(out.str().find("  BalancingFunction: 4\n"), std::string::npos);
    EXPECT_NE(out.str().find("  TalentAttributes: 4\n"), std::string::npos);
}

}  // namespace

namespace {

// A kind of directory entry that the loader must turn down, and the end of the message it should
// give.
struct FileCase {
    const char* what;
    // Puts the thing named "Extra.json" into the data folder.
    std::function<void(const fs::path& extra)> make;
    // What the problem says after the path.
    std::string says;
};

// The loader has to look at an entry's type and size before it reads the content; with the pipe or
// the endless device it would otherwise hang the test instead of failing it.
TEST(BalancingLoader, OnlyRegularFilesOfBoundedSizeAreRead) {
    const FileCase cases[] = {
        {"a folder", [](const fs::path& extra) { fs::create_directory(extra); },
         " is not a regular file but a folder (expected a readable file in the data folder)"},
        // Opening it for reading would wait for a writer for ever.
        {"a named pipe", [](const fs::path& extra) { ASSERT_EQ(::mkfifo(extra.c_str(), 0644), 0); },
         " is not a regular file but a named pipe (expected a readable file in the data folder)"},
        // Reading it would never end.
        {"a link to an endless device",
         [](const fs::path& extra) { fs::create_symlink("/dev/zero", extra); },
         " is not a regular file but a device (expected a readable file in the data folder)"},
        {"a file one byte over the bound",
         [](const fs::path& extra) { WriteText(extra, std::string((1u << 20) + 1, ' ')); },
         " is larger than 1048576 bytes (expected a balancing file of at most that size)"},
    };
    for (const FileCase& c : cases) {
        // The index file has to name Extra.json, or the loader would have no reason to open it.
        // The entry itself is created afterwards in the copied folder.
        fs::path dir =
            BrokenCopy("GrubbBalancing.json", [](json& d) { d["Files"].push_back("Extra.json"); });
        c.make(dir / "Extra.json");
        BalancingLoadResult result = LoadBalancing(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        // Compares the whole list, so a second problem fails the case just as a wrong text does.
        EXPECT_EQ(
            result.problems,
            std::vector<std::string>{"Extra.json: /: " + (dir / "Extra.json").string() + c.says})
            << c.what;
        fs::remove_all(dir);
    }
}

TEST(BalancingLoader, AFileAtTheBoundIsRead) {
    // The bound itself is allowed: the Meta file padded with spaces to exactly 1 MiB loads.
    fs::path dir = BrokenCopy("Meta.json", nullptr);
    // Reads raw bytes, so that the size of the string equals the size of the file and the padding
    // comes out exact.
    std::ifstream in(dir / "Meta.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is written again below.
    in.close();
    // The padding length is an unsigned subtraction: with a file already above 1 MiB it would wrap
    // round to a huge number.
    ASSERT_LT(text.size(), 1u << 20);
    // White space after the closing bracket is valid JSON, so the padding changes the size without
    // changing the content.
    text.append((1u << 20) - text.size(), ' ');
    WriteText(dir / "Meta.json", text);
    BalancingLoadResult result = LoadBalancing(dir);
    EXPECT_TRUE(result.problems.empty()) << ::testing::PrintToString(result.problems);
    fs::remove_all(dir);
}

// A change to a curve's parameters, made through JSON or, where JSON values cannot express it, by
// editing the written text.
struct FunctionCase {
    const char* what;
    std::function<void(json&)> mutate;
    // Replaces the first "123456.5" of the written file, for literals no double holds.
    const char* literal;
    std::string expected;
};

// The loader tries each used function over the range of arguments the message names and reports a
// pair at which it fails. A card addend of -100 gives 10.5 - 100 = -89.5 for the second card. A
// talent gain of 1e308 per level still fits at level 1, but twice that exceeds the largest double,
// about 1.8e308.
TEST(BalancingLoader, FunctionsThatRunOutOfNumbersOrSellBelowZeroAreRefused) {
    const FunctionCase cases[] = {
        {"negative card start value",
         [](json& d) { d["BalancingFunction"][0]["StartValue"] = -10; }, nullptr,
         "Records.json: /MergeGridBalancing/0/BuyItem_CostFunction: BalancingFunction "
         "\"CardCost\" gives -10 at (cardLevel 1, numCardsBought 0) (expected a finite value of "
         "at least 0 for cardLevel 1 to 100 and numCardsBought 0 to 100: check its parameters)"},
        {"negative card addend", [](json& d) { d["BalancingFunction"][0]["Addend"] = -100; },
         nullptr,
         "Records.json: /MergeGridBalancing/0/BuyItem_CostFunction: BalancingFunction "
         "\"CardCost\" gives -89.5 at (cardLevel 1, numCardsBought 1) (expected a finite value of "
         "at least 0 for cardLevel 1 to 100 and numCardsBought 0 to 100: check its parameters)"},
        {"card scale that overflows on the second card",
         [](json& d) { d["BalancingFunction"][0]["Scale"] = 1e300; }, nullptr,
         "Records.json: /MergeGridBalancing/0/BuyItem_CostFunction: BalancingFunction "
         "\"CardCost\" gives infinity at (cardLevel 26, numCardsBought 1) (expected a finite "
         "value of at least 0 for cardLevel 1 to 100 and numCardsBought 0 to 100: check its "
         "parameters)"},
        {"stage base that overflows by stage 63",
         [](json& d) { d["BalancingFunction"][1]["StageBase"] = 1e10; }, nullptr,
         "Records.json: /StageBalancing/0/StageAttributes/0/BoltsReward: BalancingFunction "
         "\"Bolts\" gives infinity at (stageNumber 63, numberOfPrestigeConverts 0) (expected a "
         "finite value for stageNumber 1 to 100 and numberOfPrestigeConverts 0 to 100: check its "
         "parameters)"},
        {"talent value that overflows at level 2",
         [](json& d) { d["BalancingFunction"][3]["IncreasePerLevel"] = 1e308; }, nullptr,
         "Records.json: /TalentAttributes/0/ValueFunction: BalancingFunction \"TalentValue\" "
         "gives infinity at (level 2) (expected a finite value for level 0 to 100: check its "
         "parameters)"},
        {"talent cost that overflows at level 2",
         [](json& d) { d["BalancingFunction"][2]["StartValue"] = 1.7e308; }, nullptr,
         "Records.json: /TalentAttributes/0/CostFunction: BalancingFunction \"TalentCost\" "
         "gives infinity at (level 2, CostScale 1) (expected a finite value for level 0 to 100: "
         "check its parameters)"},
        {"parameter literal beyond the largest double",
         [](json& d) { d["BalancingFunction"][0]["Scale"] = 123456.5; }, "1e400",
         "Records.json: /BalancingFunction/0/Scale: found 1e400, beyond the largest number "
         "(expected a finite number)"},
        {"negative literal beyond the largest double",
         [](json& d) { d["BalancingFunction"][1]["StartValue"] = 123456.5; }, "-1e999",
         "Records.json: /BalancingFunction/1/StartValue: found -1e999, beyond the largest number "
         "(expected a finite number)"},
    };
    for (const FunctionCase& c : cases) {
        fs::path dir = BrokenCopy("Records.json", c.mutate);
        // A value such as 1e400 cannot be stored in the JSON document, because it becomes a double
        // there. The mutation writes a marker number instead, which is now replaced in the file's
        // text.
        if (c.literal != nullptr) {
            std::ifstream in(dir / "Records.json", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            in.close();
            // Finds the first occurrence, so the marker must not appear elsewhere in the fixture.
            size_t at = text.find("123456.5");
            // Without the marker there would be nothing to replace, and replacing at npos would
            // throw.
            ASSERT_NE(at, std::string::npos) << c.what;
            // The 8 is the length of the marker 123456.5; a different marker needs a different
            // number here.
            WriteText(dir / "Records.json", text.replace(at, 8, c.literal));
        }
        BalancingLoadResult result = LoadBalancing(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        EXPECT_FALSE(result.problems.empty()) << c.what;
        // The check before it does not end the test, so an empty list has to be kept away from
        // front().
        if (!result.problems.empty()) {
            // Compares the first problem and leaves the number open, since a function may be used
            // by several records and be reported for each.
            EXPECT_EQ(result.problems.front(), c.expected)
                << c.what << ": " << ::testing::PrintToString(result.problems);
        }
        fs::remove_all(dir);
    }
}

}  // namespace

namespace {

// Like BrokenCase, with a flag for the cases where crossing a bound leads to further problems.
struct BoundCase {
    const char* what;
    const char* file;
    std::function<void(json&)> mutate;
    std::string expected;
    // False where the bound's problem comes first but is not the only one.
    bool only = true;
};

// `count` copies of the list's first element.
void Repeat(json& list, size_t count) {
    // Copied before the list is replaced, since the element belongs to it. The list must not be
    // empty: at() throws then.
    json first = list.at(0);
    list = json::array();
    for (size_t i = 0; i < count; ++i) {
        list.push_back(first);
    }
}

// Every count of the data has a bound the game and its save can hold: slots and units the save
// keeps per list, levels the save keeps, stages and encounters the battle can count.
TEST(BalancingLoader, EveryCountOfTheDataIsBounded) {
    // Where it can, a case goes just one past its bound, such as 257 for 256 or 1001 for 1000, so
    // that shifting a limit by one shows up. Changing a limit in the loader means changing both
    // the number and the text here.
    const BoundCase cases[] = {
        {"a billion spawn slots", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["MaxSpawnSlots"] = 1'000'000'000; },
         "Records.json: /MergeGridBalancing/0/MaxSpawnSlots: found 1000000000 (expected a whole "
         "number from 3 to 256)"},
        {"a billion regular slots", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["MaxRegularSlots"] = 1'000'000'000; },
         "Records.json: /MergeGridBalancing/0/MaxRegularSlots: found 1000000000 (expected a "
         "whole number from 6 to 256)"},
        {"more regular slots than a save keeps", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["MaxRegularSlots"] = 300; },
         "Records.json: /MergeGridBalancing/0/MaxRegularSlots: found 300 (expected a whole number "
         "from 6 to 256)"},
        {"more initial spawn slots than a save keeps", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["NumInitialSpawnSlots"] = 257; },
         "Records.json: /MergeGridBalancing/0/NumInitialSpawnSlots: found 257 (expected a whole "
         "number from 0 to 256)"},
        {"more initial regular slots than a save keeps", "Records.json",
         [](json& d) { d["MergeGridBalancing"][0]["NumInitialRegularSlots"] = 257; },
         "Records.json: /MergeGridBalancing/0/NumInitialRegularSlots: found 257 (expected a whole "
         "number from 0 to 256)"},
        {"a reward of more spawn slots than a save keeps", "Records.json",
         [](json& d) { d["RewardAttributes"][0]["SpawnSlots"] = 1000; },
         "Records.json: /RewardAttributes/0/SpawnSlots: found 1000 (expected a whole number from "
         "0 to 256)"},
        {"a reward of more regular slots than a save keeps", "Records.json",
         [](json& d) { d["RewardAttributes"][0]["RegularSlots"] = 257; },
         "Records.json: /RewardAttributes/0/RegularSlots: found 257 (expected a whole number from "
         "0 to 256)"},
        {"a wave of more Bots than a save keeps", "Records.json",
         [](json& d) {
             // Three entries of 100 make 300 units. Each count is allowed by itself, since an
             // entry may hold up to 100; it is their sum that breaks the limit of 256.
             d["EncounterEnemySet"][0]["TypeEntries"][0]["count"] = 100;
             Repeat(d["EncounterEnemySet"][0]["TypeEntries"], 3);
         },
         "Records.json: /EncounterEnemySet/0: 300 units in one wave (expected at most 256, the "
         "most units a save keeps)"},
        {"a wave of types and templates over the bound", "Records.json",
         [](json& d) {
             // Two entries of 100 by type and 57 by connector make 257, one too many. It shows
             // that both lists count towards the same wave.
             d["EncounterEnemySet"][0]["TypeEntries"][0]["count"] = 100;
             Repeat(d["EncounterEnemySet"][0]["TypeEntries"], 2);
             d["EncounterEnemySet"][0]["ConnectorEntries"] =
                 json::array({{{"connector", "BotUnit"}, {"count", 57}}});
         },
         "Records.json: /EncounterEnemySet/0: 257 units in one wave (expected at most 256, the "
         "most units a save keeps)"},
        {"more entries in a wave than it can have units", "Records.json",
         [](json& d) {
             // With counts of 0 the wave holds no units, so the sum is fine and the length of the
             // list, 257 entries, is what gets refused.
             d["EncounterEnemySet"][0]["TypeEntries"][0]["count"] = 0;
             Repeat(d["EncounterEnemySet"][0]["TypeEntries"], 257);
         },
         "Records.json: /EncounterEnemySet/0/TypeEntries: found a list of 257 objects (expected a "
         "list of at most 256 objects)"},
        {"more sets in a collection than a stage remembers", "Records.json",
         [](json& d) { Repeat(d["EncounterEnemyCollection"][0]["EnemySets"], 1025); },
         "Records.json: /EncounterEnemyCollection/0/EnemySets: found a list of 1025 objects "
         "(expected a list of at most 1024 objects)"},
        {"more encounters in a sequence than a stage has", "Records.json",
         [](json& d) { Repeat(d["EncounterBalancing"][0]["MiddleSequence"], 1001); },
         "Records.json: /EncounterBalancing/0/MiddleSequence: found a list of 1001 objects "
         "(expected a list of at most 1000 objects)",
         false},  // the stage's encounters then find no collection
        {"more encounters in a stage than the battle counts", "Records.json",
         [](json& d) { d["StageBalancing"][0]["StageAttributes"][0]["NumEncounters"] = 1001; },
         "Records.json: /StageBalancing/0/StageAttributes/0/NumEncounters: found 1001 (expected a "
         "whole number from 1 to 1000)"},
        {"more card levels than a save keeps", "Records.json",
         [](json& d) { Repeat(d["MergeSequenceAttributes"][1]["Entries"], 10'001); },
         "Records.json: /MergeSequenceAttributes/1/Entries: found a list of 10001 objects "
         "(expected a list of at most 10000 objects)"},
        {"more talents than a save keeps", "Records.json",
         [](json& d) { Repeat(d["TalentsBalancing"][0]["Talents"], 1025); },
         "Records.json: /TalentsBalancing/0/Talents: found a list of 1025 objects (expected a "
         "list of at most 1024 objects)"},
        {"a talent level beyond the save's", "Records.json",
         [](json& d) { d["TalentAttributes"][0]["MaxLevel"] = 10'001; },
         "Records.json: /TalentAttributes/0/MaxLevel: found 10001 (expected a whole number of at "
         "most 10000)"},
        {"a milestone beyond the save's levels", "Records.json",
         [](json& d) {
             // The first milestone is valid, so the message has to point to index 1.
             d["TalentAttributes"][0]["Milestones"] = json::array({10, 10'001});
         },
         "Records.json: /TalentAttributes/0/Milestones/1: found 10001 (expected a list of whole "
         "numbers of at least 1 and at most 10000, each above the one before)",
         false},  // a talent with milestones also needs a milestone function
        {"a talent unlocked by a stage past the last", "Records.json",
         [](json& d) { d["TalentsBalancing"][0]["Talents"][0]["RequiredStage"] = 100'002; },
         "Records.json: /TalentsBalancing/0/Talents/0/RequiredStage: found 100002 (expected a "
         "whole number from 1 to 100001)"},
        {"an upgrade past the highest level", "Records.json",
         [](json& d) { d["UpgradeCardBalancing"][0]["Entries"][0]["LevelIncrease"] = 10'001; },
         "Records.json: /UpgradeCardBalancing/0/Entries/0/LevelIncrease: found 10001 (expected a "
         "whole number from 0 to 10000)"},
        {"a level difference past the highest level", "Records.json",
         [](json& d) { d["UpgradeCardBalancing"][0]["Entries"][0]["MaxLevelDiff"] = -10'001; },
         "Records.json: /UpgradeCardBalancing/0/Entries/0/MaxLevelDiff: found -10001 (expected a "
         "whole number from -10000 to 10000)"},
        {"a player level reward past the highest level", "Records.json",
         [](json& d) { d["PlayerProgressionBalancing"][0]["Rewards"][0]["level"] = 10'001; },
         "Records.json: /PlayerProgressionBalancing/0/Rewards/0/level: found 10001 (expected a "
         "whole number from 1 to 10000)"},
        {"a quest encounter past a stage's last", "Meta.json",
         [](json& d) {
             // The quest's type is changed along with its data so that the two belong together;
             // the encounter number is then the value out of range.
             d["QuestDefinition"][0]["questType"] = "CompleteEncounter";
             d["QuestDefinition"][0]["completeEncounter"] = {
                 {"stage", 1}, {"encounter", 1001}, {"encounterRange", 0}};
         },
         "Meta.json: /QuestDefinition/0/completeEncounter/encounter: found 1001 (expected a whole "
         "number from 1 to 1000)"},
        {"a quest stage past the last", "Meta.json",
         [](json& d) {
             // The last possible stage is 100001, made up of at most 100000 counted stages and the
             // one after them, so 100002 is the first number refused.
             d["QuestDefinition"][0]["questType"] = "CompleteStage";
             d["QuestDefinition"][0]["completeStage"] = {{"stage", 100'002}, {"stageRange", 0}};
         },
         "Meta.json: /QuestDefinition/0/completeStage/stage: found 100002 (expected a whole "
         "number from 1 to 100001)"},
        {"a quest card level past the highest", "Meta.json",
         [](json& d) {
             // The type again matches the object set beside it, and the range of levels ends at
             // 10000.
             d["QuestDefinition"][0]["questType"] = "ReachCardLevel";
             d["QuestDefinition"][0]["reachCardLevel"] = {{"levelRange", 10'001}};
         },
         "Meta.json: /QuestDefinition/0/reachCardLevel/levelRange: found 10001 (expected a whole "
         "number from 1 to 10000)"},
        {"skipping more encounters than a stage has", "Meta.json",
         [](json& d) { d["PrestigeBalancing"][0]["SkipEncountersMin"] = 1001; },
         "Meta.json: /PrestigeBalancing/0/SkipEncountersMin: found 1001 (expected a whole number "
         "from 0 to 1000)"},
        {"a head start past the highest level", "Meta.json",
         [](json& d) { d["PrestigeBalancing"][0]["HeadstartJellyMinExtraLevels"] = 10'001; },
         "Meta.json: /PrestigeBalancing/0/HeadstartJellyMinExtraLevels: found 10001 (expected a "
         "whole number from 0 to 10000)"},
        {"a prestige stage past the last", "Meta.json",
         [](json& d) { d["PrestigeBalancing"][0]["SoftResetAvailableAtStage"] = 100'002; },
         "Meta.json: /PrestigeBalancing/0/SoftResetAvailableAtStage: found 100002 (expected a "
         "whole number from 1 to 100001)"},
        {"a boost segment longer than a day", "Meta.json",
         [](json& d) { d["AdBoostsBalancing"][0]["Segments"][0]["Minutes"] = 1441; },
         "Meta.json: /AdBoostsBalancing/0/Segments/0/Minutes: found 1441 (expected a whole number "
         "from 1 to 1440)"},
        {"a bonus video longer than a minute", "Meta.json",
         [](json& d) { d["AdBoostsBalancing"][0]["BonusVideoSeconds"] = 61; },
         "Meta.json: /AdBoostsBalancing/0/BonusVideoSeconds: expected at most 60 seconds"},
        {"a bonus video too short to see", "Meta.json",
         [](json& d) { d["AdBoostsBalancing"][0]["BonusVideoSeconds"] = 0.1; },
         "Meta.json: /AdBoostsBalancing/0/BonusVideoSeconds: found 0.1 (expected a finite number "
         "of at least 0.5)"},
        {"a tutorial encounter past a stage's last", "Meta.json",
         [](json& d) { d["TutorialBalancing"][0]["EncounterNumberUntilMergeTutorial"] = 1001; },
         "Meta.json: /TutorialBalancing/0/EncounterNumberUntilMergeTutorial: found 1001 "
         "(expected a whole number from 1 to 1000)"},
        {"more record files than the loader reads", "GrubbBalancing.json",
         [](json& d) {
             // The fixture's index already lists two files, so 31 more make 33, one above the
             // limit of 32.
             for (int i = 0; i < 31; ++i) {
                 d["Files"].push_back("Extra" + std::to_string(i) + ".json");
             }
         },
         "GrubbBalancing.json: /Files: found a list of 33 files (expected at most 32)",
         false},  // the extra files are missing too
    };
    for (const BoundCase& c : cases) {
        // Copies without a mutation and edits afterwards, because BrokenCopy writes indented JSON.
        // Thousands of repeated entries would grow with it and could meet the 1 MiB limit on a
        // file before the bound under test.
        fs::path dir = BrokenCopy(c.file, nullptr);
        json document = ReadJson(dir / c.file);
        c.mutate(document);
        WriteText(dir / c.file, document.dump());  // compact: long lists stay within the size bound
        BalancingLoadResult result = LoadBalancing(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        EXPECT_FALSE(result.problems.empty()) << c.what;
        if (!result.problems.empty()) {
            EXPECT_EQ(result.problems.front(), c.expected)
                << c.what << ": " << ::testing::PrintToString(result.problems);
        }
        // Cases marked otherwise are checked for their first problem only, which has to be the one
        // about the bound.
        if (c.only && !result.problems.empty()) {
            EXPECT_EQ(result.problems.size(), 1u)
                << c.what << ": " << ::testing::PrintToString(result.problems);
        }
        fs::remove_all(dir);
    }
}

}  // namespace

namespace {

// Builds the record for generated stages. The names refer to records that exist in the fixture, so
// by default the numbers passed in are what a test varies. `start` is the encounter count of the
// first such stage, `perStage` its growth and `most` the cap.
json LaterStages(int count, int start, double perStage, int most) {
    return {
        {"Count", count},        {"NumEncounters", start},    {"NumEncountersPerStage", perStage},
        {"MaxEncounters", most}, {"Encounter", "Encounters"}, {"EnemyUnits", "Enemies"},
        {"BoltsReward", "Bolts"}};
}

}  // namespace

// Checks the whole way from the formula in the data to the stages the game asks for, including
// stage numbers past the end of the list.
TEST(BalancingLoader, LaterStagesFollowTheirFormulaAfterTheAuthoredOnes) {
    fs::path dir = BrokenCopy("Records.json", [](json& d) {
        // Six stages that start at 4 and grow by 0.5. The raw values are 4, 4.5, 5, 5.5, 6 and
        // 6.5, which count as 4, 4, 5, 5, 6 and 6.
        d["StageBalancing"][0]["LaterStages"] = LaterStages(6, 4, 0.5, 6);
    });
    BalancingLoadResult result = LoadBalancing(dir);
    // Removed before the first assertion, so a failing one leaves no folder behind. The loaded
    // balancing does not need the files any more.
    fs::remove_all(dir);
    ASSERT_NE(result.balancing, nullptr) << ::testing::PrintToString(result.problems);
    const StageBalancing& stages = *result.balancing->Stages;
    EXPECT_EQ(stages.NumAuthoredStages, 1);
    // One authored stage and six generated ones share a single list.
    ASSERT_EQ(stages.StageAttributes.size(), 7u);
    // Stage 1 is the authored one (3 encounters); then 4, 4, 5, 5, 6 and 6 (the cap).
    const int expected[] = {3, 4, 4, 5, 5, 6, 6};
    // Stage numbers start at 1 and the array at 0, hence the shift by one.
    for (int number = 1; number <= 7; ++number) {
        EXPECT_EQ(StageBalancing::CalculateNumberOfEncounters(stages, number), expected[number - 1])
            << "stage " << number;
    }
    // Past the later stages the last one is used again.
    EXPECT_EQ(StageBalancing::CalculateNumberOfEncounters(stages, 500), 6);
    // Stage 3 is a generated one, yet it is looked up like an authored stage.
    const StageAttributes* later = StageBalancing::GetStageAttributes(stages, 3);
    ASSERT_NE(later, nullptr);
    // The generated stage points to the same encounter record as the authored one, because both
    // name it in the data.
    EXPECT_EQ(later->Encounter, stages.StageAttributes[0].Encounter);
    EXPECT_NE(later->BoltsReward, nullptr);
    EXPECT_GT(StageBalancing::CalcStageBoltRewards(stages, 5, 2, 0), VorlLib::BigInt::zero);
}

TEST(BalancingLoader, BadLaterStagesNameTheirFileAndField) {
    // Each case breaks the formula record in a single place. The first asks for at most 4
    // encounters although it starts with 8. The second adds 100001 stages to the authored one,
    // which makes 100002 and so passes the limit of 100001.
    const BrokenCase cases[] = {
        {"fewer most encounters than at the start", "Records.json",
         [](json& d) { d["StageBalancing"][0]["LaterStages"] = LaterStages(5, 8, 1, 4); },
         "Records.json: /StageBalancing/0/LaterStages/MaxEncounters: found 4 (expected at least "
         "NumEncounters, 8)"},
        {"more stages than a save can hold", "Records.json",
         [](json& d) { d["StageBalancing"][0]["LaterStages"] = LaterStages(100001, 4, 0, 4); },
         "Records.json: /StageBalancing/0/LaterStages: Count 100001 after 1 authored stages makes "
         "more than 100001 stages (expected at most 100000)"},
        {"a negative growth", "Records.json",
         [](json& d) { d["StageBalancing"][0]["LaterStages"] = LaterStages(5, 4, -1, 8); },
         "Records.json: /StageBalancing/0/LaterStages/NumEncountersPerStage: found -1.0 (expected "
         "a finite number of at least 0)"},
        {"an unknown encounter list", "Records.json",
         [](json& d) {
             // Starts from a valid record and then overwrites one name, so the unknown encounter
             // list is the only fault.
             d["StageBalancing"][0]["LaterStages"] = LaterStages(5, 4, 0, 4);
             d["StageBalancing"][0]["LaterStages"]["Encounter"] = "Nowhere";
         },
         "Records.json: /StageBalancing/0/LaterStages/Encounter: no EncounterBalancing named "
         "\"Nowhere\" (expected the name of an EncounterBalancing)"},
        {"a misspelt field", "Records.json",
         [](json& d) {
             // The correct Count stays in place beside the misspelt field, so the loader has to
             // object to the extra name and not to a missing value.
             d["StageBalancing"][0]["LaterStages"] = LaterStages(5, 4, 0, 4);
             d["StageBalancing"][0]["LaterStages"]["Cuont"] = 5;
         },
         ""},
    };
    for (const BrokenCase& c : cases) {
        fs::path dir = BrokenCopy(c.file, c.mutate);
        BalancingLoadResult result = LoadBalancing(dir);
        // Done before the assertions, as the fatal one below would otherwise skip the cleanup.
        fs::remove_all(dir);
        EXPECT_EQ(result.balancing, nullptr) << c.what;
        ASSERT_FALSE(result.problems.empty()) << c.what;
        if (c.expected.empty()) {
            // Here the path of the unknown field is enough; the wording around it is left open.
            EXPECT_NE(result.problems.front().find("/StageBalancing/0/LaterStages/Cuont"),
                      std::string::npos)
                << c.what << ": " << result.problems.front();
        } else {
            EXPECT_EQ(result.problems.front(), c.expected) << c.what;
        }
    }
}
