/*
 * Checks the JSON that SaveFormat::Write produces, and how SaveFormat::Read treats enumeration
 * values it does not know. The first test flattens a written save into a map from key path to
 * value and compares it with a table of expected kinds in both directions, so a field added to or
 * dropped from the writer needs the same change in the table. The other tests look at single
 * fields directly: one at the number types of a default Player, one at a small hand-written save.
 * The path spelling ties the table to the flattening code, so both have to change together.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PlayerSamples.h"
#include "core/SaveFormat.h"

namespace VorlApp {
namespace {

using Json = nlohmann::ordered_json;

// How a saved value looks in the file: ints, longs, enumerations and flag sets are JSON
// integers, floats and doubles are JSON numbers with a fraction part, big numbers are objects.
enum class Kind { Integer, Number, Bool, String, BigNumber, IntegerList };

// Every saved leaf of the record, by key path ("[]" for any list entry).
const std::map<std::string, Kind>& ExpectedKinds() {
    // Built on the first call and shared by later ones, which is why a reference can be returned.
    // The keys must be spelled exactly as CollectLeaves builds them: a dot between names, "[]"
    // after a list's name and no index.
    static const std::map<std::string, Kind> kinds = {
        {"version", Kind::Integer},
        {"playerId", Kind::String},
        {"hasAcceptedPrivacyPolicy", Kind::Bool},
        {"hasCompletedTutorial", Kind::Bool},
        {"enableMusic", Kind::Bool},
        {"enableSound", Kind::Bool},
        {"numberNotation", Kind::Integer},
        {"lifeTimeSeconds", Kind::Integer},
        {"timeStampOfLastSaveInSeconds", Kind::Integer},
        {"offlineTimeInSeconds", Kind::Number},
        {"currencies.gold", Kind::BigNumber},
        {"currencies.bolts", Kind::BigNumber},
        {"currencies.gems", Kind::BigNumber},
        {"currencies.initialCurrencyWasGiven", Kind::Bool},
        {"progression.maxSeenPlayerLevel", Kind::Integer},
        {"progression.maxSeenJellyLevel", Kind::Integer},
        {"progression.xp", Kind::Integer},
        {"talents[].id", Kind::String},
        {"talents[].level", Kind::Integer},
        {"mergeGrid.numInitialCards", Kind::Integer},
        {"mergeGrid.createCardTimer", Kind::Number},
        {"mergeGrid.createInstantTimeRewardCardTimer", Kind::Number},
        {"mergeGrid.createBrokeInstantTimeRewardCardTimer", Kind::Number},
        {"mergeGrid.timeBroke", Kind::Number},
        {"mergeGrid.isBrokeTimeReward", Kind::Bool},
        {"mergeGrid.numCardsBought", Kind::Integer},
        {"mergeGrid.rewardedSpawnSlots", Kind::Integer},
        {"mergeGrid.rewardedRegularSlots", Kind::Integer},
        {"mergeGrid.spawnSlots[].id", Kind::Integer},
        {"mergeGrid.spawnSlots[].content", Kind::Integer},
        {"mergeGrid.spawnSlots[].level", Kind::Integer},
        {"mergeGrid.spawnSlots[].maxHp", Kind::BigNumber},
        {"mergeGrid.spawnSlots[].currentHp", Kind::BigNumber},
        {"mergeGrid.spawnSlots[].goldCost", Kind::BigNumber},
        {"mergeGrid.spawnSlots[].countdownTime", Kind::Number},
        {"mergeGrid.spawnSlots[].countdownDuration", Kind::Number},
        {"mergeGrid.spawnSlots[].wasMerged", Kind::Bool},
        {"mergeGrid.regularSlots[].id", Kind::Integer},
        {"mergeGrid.regularSlots[].content", Kind::Integer},
        {"mergeGrid.regularSlots[].level", Kind::Integer},
        {"mergeGrid.regularSlots[].maxHp", Kind::BigNumber},
        {"mergeGrid.regularSlots[].currentHp", Kind::BigNumber},
        {"mergeGrid.regularSlots[].goldCost", Kind::BigNumber},
        {"mergeGrid.regularSlots[].countdownTime", Kind::Number},
        {"mergeGrid.regularSlots[].countdownDuration", Kind::Number},
        {"mergeGrid.regularSlots[].wasMerged", Kind::Bool},
        {"battle.numCompletedEncounters", Kind::Integer},
        {"battle.numCompletedStagesInRun", Kind::Integer},
        {"battle.timesDefeatedInRun", Kind::Integer},
        {"battle.numPrestigeConverts", Kind::Integer},
        {"battle.stage.stageIndex", Kind::Integer},
        {"battle.stage.encounterIndex", Kind::Integer},
        {"battle.stage.stageVictories", Kind::IntegerList},
        {"battle.stage.playedSets", Kind::IntegerList},
        {"battle.playerUnits[].id", Kind::Integer},
        {"battle.playerUnits[].type", Kind::Integer},
        {"battle.playerUnits[].level", Kind::Integer},
        {"battle.playerUnits[].positionIndex", Kind::Integer},
        {"battle.playerUnits[].hp", Kind::BigNumber},
        {"battle.enemyUnits[].id", Kind::Integer},
        {"battle.enemyUnits[].type", Kind::Integer},
        {"battle.enemyUnits[].level", Kind::Integer},
        {"battle.enemyUnits[].positionIndex", Kind::Integer},
        {"battle.enemyUnits[].hp", Kind::BigNumber},
        {"zap.currentZapEnergy", Kind::Number},
        {"statistic.completedStages", Kind::Integer},
        {"statistic.numBoughtTalentUpgrades", Kind::Integer},
        {"statistic.defeatedEnemies", Kind::Integer},
        {"statistic.numberOfTimesLost", Kind::Integer},
        {"statistic.totalGoldEarned", Kind::BigNumber},
        {"statistic.numCardsMerged", Kind::Integer},
        {"statistic.numZapUsages", Kind::Integer},
        {"statistic.numCompletedQuests", Kind::Integer},
        {"statistic.adsWatched", Kind::Integer},
        {"statistic.adsWatchedToday", Kind::Integer},
        {"statistic.adsOffered", Kind::Integer},
        {"statistic.adsOfferedToday", Kind::Integer},
        {"statistic.totalNumberOfCardLevelsReached", Kind::IntegerList},
        {"statistic.dayLastPlayed", Kind::Integer},
        {"statistic.yearLastPlayed", Kind::Integer},
        {"statistic.totalGoldEarnedCarry", Kind::BigNumber},
        {"compoundBoosts.zapDamageMultiplier", Kind::Number},
        {"compoundBoosts.secondsPerAutoZap", Kind::Number},
        {"compoundBoosts.jellyDamageMultiplier", Kind::Number},
        {"compoundBoosts.jellyAttackSpeedMultiplier", Kind::Number},
        {"compoundBoosts.goldPerCoinMultiplier", Kind::Number},
        {"ads.addBoosts.autoZapsPerSecond", Kind::Number},
        {"ads.addBoosts.jellyAttackSpeedMultiplier", Kind::Number},
        {"ads.addBoosts.goldPerCoinMultiplier", Kind::Number},
        {"ads.adBoostActiveSeconds", Kind::Number},
        {"quest.activeQuestID", Kind::String},
        {"quest.activeQuestBoosts.zapMultiplier", Kind::Number},
        {"quest.activeQuestBoosts.jellyDamageMultiplier", Kind::Number},
        {"quest.activeQuestBoosts.goldPerCoinMultiplier", Kind::Number},
        {"quest.questObjectives.currentUpgrades", Kind::Integer},
        {"quest.questObjectives.currentDefeatedEnemies", Kind::Integer},
        {"quest.questObjectives.goldToCollect", Kind::BigNumber},
        {"quest.questObjectives.currentGoldEarned", Kind::BigNumber},
        {"quest.questObjectives.cardLevelToReach", Kind::Integer},
        {"quest.questObjectives.numberOfReachedCardLevel", Kind::Integer},
        {"quest.questObjectives.currentMerges", Kind::Integer},
        {"quest.questObjectives.currentZaps", Kind::Integer},
        {"quest.questObjectives.currentGoldEarnedCarry", Kind::BigNumber},
        {"unlockedFeatures", Kind::Integer},
        {"passedTutorials", Kind::Integer},
        {"seenEnvironments", Kind::IntegerList},
        {"qualityOverride", Kind::Integer},
    };
    return kinds;
}

// Tells whether a parsed value has the JSON shape its kind calls for. It looks at types and, for a
// big number, at key names and their order, but never at the values themselves.
bool Holds(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Integer:
            // True for signed and unsigned integers alike, since the library counts both as
            // integers. A number such as 5.0 is parsed as a float and fails here.
            return value.is_number_integer();
        case Kind::Number:
            // The parser decides by spelling: 5.0 becomes a float while 5 becomes an integer, so a
            // field written without its fraction part fails here even though the value is equal.
            return value.is_number_float();
        case Kind::Bool:
            return value.is_boolean();
        case Kind::String:
            return value.is_string();
        case Kind::BigNumber: {
            // The size check does more than reject extra keys: the loop below steps the iterator
            // three times, and with exactly three members it cannot run past the end.
            if (!value.is_object() || value.size() != 3) {
                return false;
            }
            auto key = value.begin();
            for (const char* name : {"mantissa", "exponent", "fraction"}) {
                // The ordered JSON type keeps the keys as they stand in the file, so this also
                // fixes their order. An object that starts with "exponent" fails on the first
                // round, even if all three keys are present.
                if (key.key() != name || !key->is_number_integer()) {
                    return false;
                }
                ++key;
            }
            return true;
        }
        case Kind::IntegerList:
            // An empty list is refused because it holds no entry that could show its type.
            if (!value.is_array() || value.empty()) {
                return false;
            }
            for (const Json& entry : value) {
                if (!entry.is_number_integer()) {
                    return false;
                }
            }
            return true;
    }
    // Each enumerator returns inside the switch, so this is reached only by a value that is none
    // of them.
    return false;
}

// Collects each leaf's path; a big number and a list of integers count as one leaf.
void CollectLeaves(const Json& value, const std::string& path, std::map<std::string, Json>& out) {
    // The "mantissa" key alone marks a big number. One with a wrong or missing other key therefore
    // still arrives as a single leaf and is then rejected by Holds, instead of being split into
    // unknown paths.
    const bool bigNumber = value.is_object() && value.contains("mantissa");
    // The first entry decides for the whole list, and the empty check must come before front(),
    // which needs an entry. An empty list goes to the recursive branch below and leaves no leaf,
    // so its path is then reported as missing.
    const bool integerList = value.is_array() && !value.empty() && !value.front().is_object();
    if (value.is_object() && !bigNumber) {
        for (const auto& [key, child] : value.items()) {
            // The root has an empty path, and without this case its children would be named
            // ".version" instead of "version". Deeper down the names join up: "battle", then
            // "battle.stage", then "battle.stage.stageIndex".
            CollectLeaves(child, path.empty() ? key : path + "." + key, out);
        }
    } else if (value.is_array() && !integerList) {
        for (const Json& entry : value) {
            // Entries share one path whatever their position, so the ids of two talents both
            // become "talents[].id".
            CollectLeaves(entry, path + "[]", out);
        }
    } else {
        // emplace keeps the value already stored under a path, so for list entries with the same
        // keys the first entry's value is the one whose kind gets checked.
        out.emplace(path, value);
    }
}

TEST(SaveFormatTypes, EverySavedValueHasTheJsonTypeOfItsField) {
    std::map<std::string, Json> leaves;
    // The sample needs at least one entry in each list, since the paths below an empty list would
    // not appear. Text that is not valid JSON makes parse throw, which fails the test.
    CollectLeaves(Json::parse(SaveFormat::Write(testing::FullyPopulatedPlayer())), "", leaves);
    for (const auto& [path, kind] : ExpectedKinds()) {
        auto found = leaves.find(path);
        if (found == leaves.end()) {
            ADD_FAILURE() << "missing from the file: " << path;
            // There is no value to look at, so the check below must be skipped. ADD_FAILURE does
            // not end the test, and one run can name several missing paths.
            continue;
        }
        EXPECT_TRUE(Holds(found->second, kind)) << path << " = " << found->second.dump();
    }
    // The opposite direction: a key that the writer emits but the table lacks is caught here, as
    // the loop above would not notice it.
    for (const auto& [path, value] : leaves) {
        EXPECT_TRUE(ExpectedKinds().contains(path)) << "not a saved field: " << path;
    }
}

// Whole-valued floats stay numbers with a fraction part, so a reader that tells integers from
// numbers reads the same type back.
TEST(SaveFormatTypes, WholeValuedFloatsAreWrittenAsNumbers) {
    // Being const, this uses the operator[] that does not insert missing keys, so the keys read
    // below must exist in the file.
    const Json fresh = Json::parse(SaveFormat::Write(Player{}));
    EXPECT_TRUE(fresh["zap"]["currentZapEnergy"].is_number_float()) << fresh["zap"].dump();
    EXPECT_TRUE(fresh["offlineTimeInSeconds"].is_number_float());
    EXPECT_TRUE(fresh["ads"]["adBoostActiveSeconds"].is_number_float());
    // The counterpart to the checks above: an integer field must not gain a fraction part.
    EXPECT_TRUE(fresh["timeStampOfLastSaveInSeconds"].is_number_integer());
}

// An enumeration value the game does not know keeps the field's default, also inside the range
// of known values (unit types have no value 1).
TEST(SaveFormatTypes, UnknownEnumerationValuesKeepTheDefault) {
    Player loaded;
    // Known and unknown values are mixed on purpose. Unit type 1 falls back to Jelly while 2 loads
    // as Robot_Assault, and 7 falls back while 6 loads as Zap, so one bad entry does not affect
    // its neighbour.
    SaveFormat::ReadResult result = SaveFormat::Read(R"({"battle": {
        "playerUnits": [{"type": 1, "level": 3}, {"type": 2}],
        "enemyUnits": [{"type": 7}, {"type": 6}]},
        "mergeGrid": {"spawnSlots": [{"content": 5, "id": 1}]}})",
                                                     loaded);
    // An unknown value, or a save with most sections absent, still counts as loaded. The assertion
    // ends the test otherwise, since the checks below would then mean nothing.
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    // Must hold before the entries are indexed below. It also shows that a unit with an unknown
    // type is kept in the list and not dropped.
    ASSERT_EQ(loaded.battle.playerUnits.size(), 2u);
    EXPECT_EQ(loaded.battle.playerUnits[0].type, UnitType::Jelly);
    EXPECT_EQ(loaded.battle.playerUnits[0].level, 3) << "the rest of the unit loads";
    EXPECT_EQ(loaded.battle.playerUnits[1].type, UnitType::Robot_Assault);
    EXPECT_EQ(loaded.battle.enemyUnits[0].type, UnitType::Jelly);
    EXPECT_EQ(loaded.battle.enemyUnits[1].type, UnitType::Zap);
    EXPECT_EQ(loaded.mergeGrid.spawnSlots[0].content, Player::MergeGrid::ContentType::Empty);
    // Warnings name the real index, such as "[0]", unlike the "[]" paths of the table above.
    for (const char* path : {"battle.playerUnits[0].type", "battle.enemyUnits[0].type",
                             "mergeGrid.spawnSlots[0].content"}) {
        bool named = false;
        for (const std::string& warning : result.warnings) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test and the text after "unknown value" is free to change. The flag gathers over the
            // whole list, so the order of the warnings does not matter.
            named = named || warning.rfind(std::string(path) + ": unknown value", 0) == 0;
        }
        EXPECT_TRUE(named) << path;
    }
}

}  // namespace
}  // namespace VorlApp
