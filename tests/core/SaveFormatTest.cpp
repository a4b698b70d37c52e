/*
 * Checks the translation between a Player and its JSON text, in memory except for one file read as
 * a fixture. Most tests read a text into a Player and look at three results together: the status,
 * the warnings, which begin with the key path they concern, and the values that ended up in the
 * record. The others look at the written text itself, its key order, number forms and escaping, or
 * send a record through the writer and back. The rule behind the reading tests is that only text
 * that is no JSON object fails as a whole; a single bad value is repaired, reported and does not
 * stop the rest.
 */
#include "core/SaveFormat.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PlayerSamples.h"

namespace VorlApp {
namespace {

using Json = nlohmann::ordered_json;
using VorlLib::BigInt;
using ContentType = Player::MergeGrid::ContentType;

// A file that cannot be opened gives an empty string and no error here, so the caller has to check
// for that. BRUME_TEST_FIXTURES must be defined by the build as the fixtures' folder.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(BRUME_TEST_FIXTURES) + "/core/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player is overwritten even when reading fails: it is then reset to a fresh one.
SaveFormat::ReadResult ReadText(const std::string& text, Player& player) {
    return SaveFormat::Read(text, player);
}

// A warning has the form "path: reason". Looking for the path with its colon at the very start
// keeps a parent from matching its child: "currencies" does not match "currencies.gold: ...".
bool AnyWarningMentions(const SaveFormat::ReadResult& result, const std::string& path) {
    for (const std::string& warning : result.warnings) {
        if (warning.rfind(path + ":", 0) == 0) {
            return true;
        }
    }
    return false;
}

// Every leaf of `a` differs from the same leaf of `b` (lists: different lengths or entries).
void ExpectEveryLeafDiffers(const Json& a, const Json& b, const std::string& path) {
    // An object with a mantissa is a big number and is compared as one value. Its parts may well
    // equal the default's, such as an exponent of 0, without the number being the default.
    if (a.is_object() && !a.contains("mantissa")) {
        for (const auto& [key, value] : a.items()) {
            // Only the outermost call has an empty path, so a nested key of the same name would
            // still be compared.
            if (path.empty() && key == "version") {
                continue;  // must stay 4 to be accepted
            }
            // Must come before b[key]: on a const JSON object, asking for a key that is missing is
            // undefined behaviour.
            ASSERT_TRUE(b.contains(key)) << path << "." << key;
            ExpectEveryLeafDiffers(value, b[key], path + "." + key);
        }
        return;
    }
    EXPECT_NE(a, b) << "the sample leaves " << path << " at its default";
}

TEST(SaveFormat, FullyPopulatedPlayerRoundTripsToAnEqualRecord) {
    Player original = testing::FullyPopulatedPlayer();
    // Run first because a round trip alone proves little: a field that writer and reader both
    // forget would come back as its default and still be equal if the sample left it at that
    // default. A new saved field therefore needs a value in the sample.
    ExpectEveryLeafDiffers(Json::parse(SaveFormat::Write(original)),
                           Json::parse(SaveFormat::Write(Player{})), "");

    Player loaded;
    SaveFormat::ReadResult result = ReadText(SaveFormat::Write(original), loaded);
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    EXPECT_EQ(loaded, original);
}

TEST(SaveFormat, HandWrittenVersion4FileIsAcceptedAsIsAndWrittenBackIdentically) {
    std::string text = ReadFixture("save_v4.json");
    // Tells a missing fixture from a rejected one, which would otherwise only show up as a wrong
    // status.
    ASSERT_FALSE(text.empty());
    Player loaded;
    SaveFormat::ReadResult result = ReadText(text, loaded);
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();

    EXPECT_EQ(loaded.version, 4);
    // The arguments are mantissa, exponent and fraction, the fraction in billionths: this is
    // 123.456 at exponent 4.
    EXPECT_EQ(loaded.currencies.gold, BigInt(123, 4, 456000000));
    EXPECT_EQ(loaded.mergeGrid.regularSlots[1].content, ContentType::InstantTimeReward);
    EXPECT_EQ(loaded.battle.enemyUnits[0].type, UnitType::Robot_Area);
    EXPECT_FLOAT_EQ(loaded.compoundBoosts.jellyAttackSpeedMultiplier, 1.1f);
    EXPECT_EQ(loaded.ads.adBoostActiveSeconds, 1800.5);
    EXPECT_EQ(static_cast<int>(loaded.passedTutorials), 135);

    // A file from before the graphics and the number notation choices stays automatic and
    // reads its numbers with the game's suffixes.
    EXPECT_EQ(loaded.qualityOverride, Player::kAutomaticQuality);
    EXPECT_EQ(loaded.numberNotation, 0);

    // Same keys in the same order, same values: the writer produces this format exactly, and a
    // file from before those choices and the gold carries gains only their keys, with their
    // defaults.
    Json expected = Json::parse(text);
    // The four keys are erased from the written text before the comparison. If the fixture had one
    // of them, the comparison would fail for a reason hard to see, so this is made certain first.
    ASSERT_FALSE(expected.contains("qualityOverride"));
    ASSERT_FALSE(expected.contains("numberNotation"));
    ASSERT_FALSE(expected["statistic"].contains("totalGoldEarnedCarry"));
    ASSERT_FALSE(expected["quest"]["questObjectives"].contains("currentGoldEarnedCarry"));
    Json written = Json::parse(SaveFormat::Write(loaded));
    ASSERT_TRUE(written.contains("qualityOverride"));
    ASSERT_TRUE(written.contains("numberNotation"));
    EXPECT_EQ(written["qualityOverride"], Player::kAutomaticQuality);
    EXPECT_EQ(written["numberNotation"], 0);
    const Json zero = Json::parse(R"({"mantissa": 0, "exponent": 0, "fraction": 0})");
    EXPECT_EQ(written["statistic"]["totalGoldEarnedCarry"], zero);
    EXPECT_EQ(written["quest"]["questObjectives"]["currentGoldEarnedCarry"], zero);
    written.erase("qualityOverride");
    written.erase("numberNotation");
    written["statistic"].erase("totalGoldEarnedCarry");
    written["quest"]["questObjectives"].erase("currentGoldEarnedCarry");
    // ordered_json keeps its keys in the order of the text and compares them in that order, so a
    // key that merely moved fails here as well.
    EXPECT_EQ(written, expected);
}

TEST(SaveFormat, TheGoldEarnedCarriesAreKeptExactly) {
    Player player;
    // The totals are much larger than the carries, nine steps of the exponent apart, so an amount
    // lost from a carry would not show in the total.
    player.statistic.totalGoldEarned = BigInt(1, 10, 0);
    player.statistic.totalGoldEarnedCarry = BigInt(123, 1, 456000000);
    player.quest.questObjectives.currentGoldEarned = BigInt(1, 10, 0);
    player.quest.questObjectives.currentGoldEarnedCarry = BigInt(98, 1, 0);
    Player loaded;
    SaveFormat::ReadResult result = ReadText(SaveFormat::Write(player), loaded);
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    // Both totals are equal and cancel out, which leaves the carries: 123.456 - 98 = 25.456 at
    // exponent 1. A carry rounded on its way through the text would change this result.
    EXPECT_EQ(loaded.statistic.GoldEarnedSince(BigInt(1, 10, 0), BigInt(98, 1, 0)),
              BigInt(25, 1, 456000000));
    EXPECT_EQ(loaded, player);
}

TEST(SaveFormat, TheNumberNotationIsKeptAndAnUnknownOneReadsAsTheSuffixes) {
    Player chosen;
    // 2 is the highest notation accepted, so this is also the upper edge of the range.
    chosen.numberNotation = 2;
    Player loaded;
    ASSERT_EQ(ReadText(SaveFormat::Write(chosen), loaded).status, SaveFormat::Status::Loaded);
    EXPECT_EQ(loaded.numberNotation, 2);

    for (const int bad : {-1, 3, 1000}) {
        // The bad number is put into a complete written save, so that it is the only thing the
        // reader can warn about.
        Json document = Json::parse(SaveFormat::Write(Player{}));
        document["numberNotation"] = bad;
        Player read;
        SaveFormat::ReadResult result = ReadText(document.dump(), read);
        ASSERT_EQ(result.status, SaveFormat::Status::Loaded) << bad;
        // Required are a value within 0 to 2, which the game can use, and a warning, for numbers
        // just below, just above and far beyond the range.
        EXPECT_GE(read.numberNotation, 0) << bad;
        EXPECT_LE(read.numberNotation, 2) << bad;
        EXPECT_FALSE(result.warnings.empty()) << bad;
    }
}

TEST(SaveFormat, WriterIndentsAndKeepsDeclarationOrder) {
    std::string text = SaveFormat::Write(Player{});
    // Finding the text at position 0 makes this a check of the beginning: four spaces of
    // indentation, and the version as the first key.
    EXPECT_EQ(text.rfind("{\n    \"version\": 4,\n    \"playerId\": \"\",\n", 0), 0u) << text;
    std::vector<std::string> keys;
    // The document needs a name of its own: items() only refers to it, and a temporary could be
    // gone before the loop body runs.
    const Json document = Json::parse(text);
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
    }
    // The full list of top-level keys in file order. Adding, moving or renaming a saved field
    // changes the file format and has to be repeated here.
    std::vector<std::string> expected = {"version",
                                         "playerId",
                                         "hasAcceptedPrivacyPolicy",
                                         "hasCompletedTutorial",
                                         "enableMusic",
                                         "enableSound",
                                         "numberNotation",
                                         "lifeTimeSeconds",
                                         "timeStampOfLastSaveInSeconds",
                                         "offlineTimeInSeconds",
                                         "currencies",
                                         "progression",
                                         "talents",
                                         "mergeGrid",
                                         "battle",
                                         "zap",
                                         "statistic",
                                         "compoundBoosts",
                                         "ads",
                                         "quest",
                                         "unlockedFeatures",
                                         "passedTutorials",
                                         "seenEnvironments",
                                         "qualityOverride"};
    EXPECT_EQ(keys, expected);
    // Not-saved fields stay out of the file.
    const Json& progression = document["progression"];
    // Both belong to the progression record but are not part of the save, so they must not turn up
    // as keys.
    EXPECT_FALSE(progression.contains("level"));
    EXPECT_FALSE(progression.contains("LevelChanged"));
}

TEST(SaveFormat, MissingKeysKeepDefaultsUnknownKeysAreIgnoredListsAreReplacedWhole) {
    Player loaded;
    // An empty object is accepted at this level, with each field at its default. That the file had
    // no version is told separately, by versionPresent.
    ASSERT_EQ(ReadText("{}", loaded).status, SaveFormat::Status::Loaded);
    EXPECT_EQ(loaded, Player{});
    EXPECT_EQ(loaded.version, 4) << "a file without a version counts as version 4";

    // The list has 22 entries, more than the 20 to which a short one is grown, so the result must
    // be exactly these 22, with nothing of the default list before, between or after them. No
    // warning may come for the unknown key either: a file may hold keys this reader does not know.
    SaveFormat::ReadResult result = ReadText(R"({"enableMusic": false, "somethingNew": {"x": 1},
                     "statistic": {"totalNumberOfCardLevelsReached":
                         [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22]}})",
                                             loaded);
    EXPECT_TRUE(result.warnings.empty());
    Player expected;
    expected.enableMusic = false;
    expected.statistic.totalNumberOfCardLevelsReached = {
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    EXPECT_EQ(loaded, expected);
}

TEST(SaveFormat, MalformedTextReadsNothing) {
    // The list and the lone text are valid JSON but no object, and count as malformed too. The
    // last case fails because of its trailing comma.
    for (const char* text : {"", "{", "not json", "[1, 2]", "\"text\"", "{\"version\": 4,}"}) {
        Player loaded;
        // Set to something other than the default, so that the comparison below can tell a reset
        // player from an untouched one.
        loaded.lifeTimeSeconds = 5;
        SaveFormat::ReadResult result = ReadText(text, loaded);
        EXPECT_EQ(result.status, SaveFormat::Status::Malformed) << text;
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(loaded, Player{}) << "a failed read leaves a fresh player";
    }
}

// A value of the wrong type keeps its default, the warning names the key path, and the rest of
// the file (here "lifeTimeSeconds": 42 next to it) still loads.
TEST(SaveFormat, WrongTypesKeepTheirDefaultsAndTheRestLoads) {
    struct Case {
        // One member without the braces around it; the loop adds these and the good value that has
        // to survive. The path is the most exact one the warning must name. For a big number with
        // a bad part that is the number itself, "currencies.gold", since it is kept or dropped as
        // a whole.
        const char* json;
        const char* path;
    } cases[] = {
        {R"("playerId": 17)", "playerId"},
        {R"("enableMusic": 0)", "enableMusic"},
        {R"("offlineTimeInSeconds": "long")", "offlineTimeInSeconds"},
        {R"("timeStampOfLastSaveInSeconds": null)", "timeStampOfLastSaveInSeconds"},
        {R"("currencies": 5)", "currencies"},
        {R"("currencies": {"gold": "lots"})", "currencies.gold"},
        {R"("currencies": {"gold": {"mantissa": "1", "exponent": 0, "fraction": 0}})",
         "currencies.gold"},
        {R"("talents": {"id": "x"})", "talents"},
        {R"("talents": [{"id": 5, "level": 2}])", "talents[0].id"},
        {R"("mergeGrid": {"spawnSlots": [{"id": 1, "content": "Jelly"}]})",
         "mergeGrid.spawnSlots[0].content"},
        {R"("battle": {"stage": {"stageIndex": null}})", "battle.stage.stageIndex"},
        {R"("battle": {"stage": {"stageVictories": [1, "two", 3]}})",
         "battle.stage.stageVictories[1]"},
        {R"("statistic": {"totalNumberOfCardLevelsReached": "none"})",
         "statistic.totalNumberOfCardLevelsReached"},
        {R"("unlockedFeatures": 1.5)", "unlockedFeatures"},
        {R"("seenEnvironments": [true])", "seenEnvironments[0]"},
        {R"("qualityOverride": "High")", "qualityOverride"},
    };
    for (const Case& c : cases) {
        Player loaded;
        SaveFormat::ReadResult result =
            ReadText(std::string("{") + c.json + R"(, "lifeTimeSeconds": 42})", loaded);
        ASSERT_EQ(result.status, SaveFormat::Status::Loaded) << c.json;
        EXPECT_TRUE(AnyWarningMentions(result, c.path))
            << c.json << (result.warnings.empty() ? "" : " -> " + result.warnings.front());
        EXPECT_EQ(loaded.lifeTimeSeconds, 42) << c.json;
        // Starts from a fresh player with only the good value set, so a wrong type that disturbs
        // any field outside the lists fails the comparison.
        Player expected;
        expected.lifeTimeSeconds = 42;
        // Entries of a list are read one by one; only the bad entry keeps its default.
        expected.talents = loaded.talents;
        expected.mergeGrid.spawnSlots = loaded.mergeGrid.spawnSlots;
        expected.battle.stage.stageVictories = loaded.battle.stage.stageVictories;
        expected.seenEnvironments = loaded.seenEnvironments;
        EXPECT_EQ(loaded, expected) << c.json;
    }
}

// A big number below zero (a damaged price turns into a free card) reads as zero with one
// warning naming its key path; parts that only look negative but stand for zero or more do not
// warn.
TEST(SaveFormat, BigNumbersBelowZeroReadAsZeroWithOneWarning) {
    struct Case {
        const char* name;
        const char* parts;
        // Whether the number as a whole is below zero, which is mantissa plus fraction /
        // 1,000,000,000. -1 with a fraction of 1,000,000,000 is exactly 0, and 5 with a fraction
        // of -1 is 4.999999999: neither is below zero in spite of its minus sign. The most
        // negative integer is among the cases because it has no positive counterpart in 64 bits,
        // so code that negates it would overflow.
        bool negative;
        BigInt value;
    } cases[] = {
        {"negative mantissa", R"("mantissa": -40, "exponent": 0, "fraction": 0)", true, {}},
        {"negative fraction", R"("mantissa": 0, "exponent": 3, "fraction": -1)", true, {}},
        {"most negative integer",
         R"("mantissa": -9223372036854775808, "exponent": 1,
                                      "fraction": 0)",
         true,
         {}},
        {"borrow that ends at zero",
         R"("mantissa": -1, "exponent": 2, "fraction": 1000000000)",
         false,
         {}},
        {"borrow that stays above zero", R"("mantissa": 5, "exponent": 0, "fraction": -1)", false,
         BigInt(4, 0, 999'999'999)},
        {"plain value", R"("mantissa": 40, "exponent": 0, "fraction": 0)", false, BigInt(40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player loaded;
        // The parts are placed in the cost of a slot, deep inside the file, so that the warning
        // has to carry a path with a list index.
        SaveFormat::ReadResult result = ReadText(
            std::string(
                R"({"mergeGrid": {"spawnSlots": [{"id": 1, "content": 1, "level": 1, "goldCost": {)") +
                c.parts + "}}]}}",
            loaded);
        ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
        ASSERT_EQ(loaded.mergeGrid.spawnSlots.size(), 1u);
        EXPECT_EQ(loaded.mergeGrid.spawnSlots[0].goldCost, c.value);
        if (c.negative) {
            // Compares the whole list and not just one entry: a second warning about the same
            // number, for instance for one of its parts, fails too.
            EXPECT_EQ(result.warnings,
                      std::vector<std::string>{
                          "mergeGrid.spawnSlots[0].goldCost: below zero, read as 0"});
        } else {
            EXPECT_EQ(result.warnings, std::vector<std::string>{});
        }
    }
}

// Card levels stop at the highest level the grid merges to, on the grid and in the battle.
TEST(SaveFormat, CardLevelsStopAtTheHighestLevel) {
    Player loaded;
    // The first level is the largest 32-bit integer, the second is merely too high; both must end
    // at the same limit, since a card on the grid and its unit in the battle share one scale.
    ReadText(R"({"mergeGrid": {"spawnSlots": [{"id": 1, "content": 3, "level": 2147483647}]},
                 "battle": {"playerUnits": [{"id": 1, "type": 0, "level": 99999}]}})",
             loaded);
    ASSERT_EQ(loaded.mergeGrid.spawnSlots.size(), 1u);
    ASSERT_EQ(loaded.battle.playerUnits.size(), 1u);
    EXPECT_EQ(loaded.mergeGrid.spawnSlots[0].level, Player::MergeGrid::kMaxCardLevel);
    EXPECT_EQ(loaded.battle.playerUnits[0].level, Player::MergeGrid::kMaxCardLevel);
}

TEST(SaveFormat, WrongTypesInsideListsKeepTheEntryDefault) {
    Player loaded;
    ReadText(R"({"talents": [{"id": 5, "level": 2}],
                 "battle": {"stage": {"stageVictories": [1, "two", 3]}}})",
             loaded);
    // Stops before the index access below would read past the end of an empty list.
    ASSERT_EQ(loaded.talents.size(), 1u);
    // Only the id is of the wrong type. The entry stays in the list with an empty id and its own
    // level, and is not dropped as a whole.
    EXPECT_EQ(loaded.talents[0].id, "");
    EXPECT_EQ(loaded.talents[0].level, 2);
    // "two" becomes 0 and keeps its place. Leaving it out would move the 3 to index 1 and give it
    // to another stage.
    EXPECT_EQ(loaded.battle.stage.stageVictories, (std::vector<int32_t>{1, 0, 3}));
}

TEST(SaveFormat, OutOfRangeValuesAreClampedOrNormalised) {
    Player loaded;
    // Puts one bad value into many fields at once, which also shows that the repairs do not
    // disturb each other. The values have the right type and are only out of range, unlike those
    // of the tests above.
    SaveFormat::ReadResult result = ReadText(R"({
        "lifeTimeSeconds": -5,
        "offlineTimeInSeconds": -3.5,
        "timeStampOfLastSaveInSeconds": 99999999999999999,
        "progression": {"xp": 12345678901234},
        "talents": [{"id": "JellyDamage", "level": -2}],
        "mergeGrid": {
            "rewardedSpawnSlots": 2147483647,
            "spawnSlots": [
                {"id": 4, "content": 3, "level": 0},
                {"id": 4, "content": 9, "level": 3},
                {"id": -7, "content": 2, "level": 1}
            ]
        },
        "battle": {
            "stage": {"stageIndex": -1, "encounterIndex": -4},
            "playerUnits": [{"id": 1, "type": 42, "level": 0, "positionIndex": -3}]
        },
        "zap": {"currentZapEnergy": 1e300},
        "currencies": {
            "gold": {"mantissa": 5000, "exponent": -1, "fraction": 0},
            "gems": {"mantissa": 12, "exponent": 2000, "fraction": 0},
            "bolts": {"mantissa": -3, "exponent": 1, "fraction": 2000000000}
        },
        "statistic": {"dayLastPlayed": 400, "totalNumberOfCardLevelsReached": [3, 2]},
        "unlockedFeatures": 65535,
        "passedTutorials": -1,
        "qualityOverride": 9
    })",
                                             loaded);
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    EXPECT_EQ(loaded.lifeTimeSeconds, 0);
    EXPECT_EQ(loaded.offlineTimeInSeconds, 0.0f);
    EXPECT_EQ(loaded.timeStampOfLastSaveInSeconds, 315'537'897'599);
    // 12345678901234 does not fit into 32 bits. It stops at the largest value instead of wrapping
    // around to some other, perhaps negative, number.
    EXPECT_EQ(loaded.progression.xp, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(loaded.talents[0].level, 0);
    EXPECT_EQ(loaded.mergeGrid.rewardedSpawnSlots, 1000);

    const auto& slots = loaded.mergeGrid.spawnSlots;
    ASSERT_EQ(slots.size(), 3u);
    // 0 is the lowest level for a talent but not for a card or a unit, so the lower limit depends
    // on the field.
    EXPECT_EQ(slots[0].level, 1) << "a Jelly has at least level 1";
    EXPECT_EQ(slots[1].content, ContentType::Empty) << "an unknown content keeps the default";
    EXPECT_NE(slots[1].id, 4) << "an id used twice is replaced";
    EXPECT_EQ(slots[2].id, 0) << "a negative id is clamped";
    std::set<int32_t> ids;
    for (const auto& slot : slots) {
        // The ids in the file are 4, 4 and -7. The last becomes 0, so the replacement for the
        // second 4 must avoid both 4 and 0 to leave three different ids.
        ids.insert(slot.id);
    }
    EXPECT_EQ(ids.size(), 3u) << "ids stay unique";

    EXPECT_EQ(loaded.battle.stage.stageIndex, 0);
    EXPECT_EQ(loaded.battle.stage.encounterIndex, 0);
    // Type 42 does not exist, so the unit falls back to the default type and stays in the list.
    EXPECT_EQ(loaded.battle.playerUnits[0].type, UnitType::Jelly);
    EXPECT_EQ(loaded.battle.playerUnits[0].level, 1);
    EXPECT_EQ(loaded.battle.playerUnits[0].positionIndex, 0);
    // 1e300 is a valid double but would become infinity as a float, so it counts as unusable and
    // is not clamped to the largest float.
    EXPECT_EQ(loaded.zap.currentZapEnergy, 10.0f) << "beyond the float range keeps the default";

    // The three values are out of form in different ways: a mantissa of 5000 with a negative
    // exponent, an exponent far above the limit of 680, and -3 with a fraction worth 2, which
    // makes -1. Checked is what arithmetic on them relies on, the normal form and the limit, not
    // an exact value.
    for (const BigInt& value :
         {loaded.currencies.gold, loaded.currencies.gems, loaded.currencies.bolts}) {
        EXPECT_TRUE(value.IsNormalized());
        EXPECT_LE(value.exponent, 680);
    }
    EXPECT_EQ(loaded.statistic.dayLastPlayed, 366);
    // The file has two entries and the rules count on 20. The missing ones are added behind those
    // that were read, so entry 0 is still the 3 from the file.
    EXPECT_EQ(loaded.statistic.totalNumberOfCardLevelsReached.size(), 20u)
        << "grown to the length the card level rules need";
    EXPECT_EQ(loaded.statistic.totalNumberOfCardLevelsReached[0], 3);
    EXPECT_EQ(static_cast<int>(loaded.unlockedFeatures), 127);
    // Flags lose the bits that do not exist instead of being clamped as numbers: -1 has all bits
    // set, and its lowest eight give 255, where clamping would have given 0. In the same way 65535
    // is cut to its lowest seven bits, 127.
    EXPECT_EQ(static_cast<int>(loaded.passedTutorials), 255);
    EXPECT_EQ(loaded.qualityOverride, 3) << "a graphics level beyond Ultra is Ultra";
    EXPECT_FALSE(result.warnings.empty());
    EXPECT_TRUE(AnyWarningMentions(result, "mergeGrid.spawnSlots[1].content"));
    EXPECT_TRUE(AnyWarningMentions(result, "battle.stage.stageIndex"));
}

TEST(SaveFormat, ListsFarLongerThanTheGridAreCut) {
    std::string slots;
    // The ids run from 1 to 5000 without a repeat, so only the length of the list is wrong. The
    // first entry goes without the leading comma, which JSON would not accept.
    for (int i = 0; i < 5000; ++i) {
        slots += i ? R"(,{"id": )" : R"({"id": )";
        slots += std::to_string(i + 1);
        slots += '}';
    }
    Player loaded;
    SaveFormat::ReadResult result =
        ReadText(R"({"mergeGrid": {"regularSlots": [)" + slots + "]}}", loaded);
    // A damaged or oversized file thus cannot fill the grid with thousands of slots; the cut is
    // reported under the path of the list.
    EXPECT_EQ(loaded.mergeGrid.regularSlots.size(), 256u);
    EXPECT_TRUE(AnyWarningMentions(result, "mergeGrid.regularSlots"));
}

TEST(SaveFormat, IntegralNumbersAreAcceptedAsIntegersFractionsAreNot) {
    Player loaded;
    // 30.0 has no fraction and is taken as 30, since other programs may write whole numbers in
    // this form. 2.5 is not rounded in either direction: the field keeps its default, 0, and a
    // warning names it.
    SaveFormat::ReadResult result = ReadText(R"({"lifeTimeSeconds": 30.0, "numX": 1,
        "battle": {"numCompletedEncounters": 2.5}})",
                                             loaded);
    EXPECT_EQ(loaded.lifeTimeSeconds, 30);
    EXPECT_EQ(loaded.battle.numCompletedEncounters, 0);
    EXPECT_TRUE(AnyWarningMentions(result, "battle.numCompletedEncounters"));
}

TEST(SaveFormat, AVersionThatIsNotAnIntegerIsNeverTakenForVersion4) {
    // A missing version reads as 4, but one that is there with the wrong type must not fall back
    // to that default as other fields do, or a damaged file would pass for a current one.
    for (const char* text :
         {R"({"version": "4"})", R"({"version": null})", R"({"version": [4]})"}) {
        Player loaded;
        ASSERT_EQ(ReadText(text, loaded).status, SaveFormat::Status::Loaded);
        EXPECT_NE(loaded.version, 4) << text;
    }
    Player loaded;
    // A whole number is handed on as it is, even when it is not the current version. Turning such
    // a file away is left to the caller; GameData::LoadFromJSON does that.
    ReadText(R"({"version": 3})", loaded);
    EXPECT_EQ(loaded.version, 3);
}

TEST(SaveFormat, WriterNeverEmitsNaNOrInfinity) {
    Player player;
    // JSON has no form for these values. One not-a-number and both infinities are used, in float
    // and in double fields.
    player.zap.currentZapEnergy = std::nanf("");
    player.offlineTimeInSeconds = std::numeric_limits<float>::infinity();
    player.ads.adBoostActiveSeconds = -std::numeric_limits<double>::infinity();
    player.compoundBoosts.goldPerCoinMultiplier = std::nanf("");
    std::string text = SaveFormat::Write(player);
    // nlohmann::json writes numbers that are not finite as null, which the reader would then
    // report as a wrong type, so null is looked for as well.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);

    Player loaded;
    ReadText(text, loaded);
    // The defaults differ: 10 for the energy, 1 for the multiplier, 0 for the two times. Writing 0
    // for all of them would wipe out the gold per coin.
    EXPECT_EQ(loaded.zap.currentZapEnergy, 10.0f) << "written as the field's default";
    EXPECT_EQ(loaded.offlineTimeInSeconds, 0.0f);
    EXPECT_EQ(loaded.ads.adBoostActiveSeconds, 0.0);
    EXPECT_EQ(loaded.compoundBoosts.goldPerCoinMultiplier, 1.0f);
}

TEST(SaveFormat, FloatsAreWrittenInTheirShortestForm) {
    Player player;
    // The float nearest to 1.1 is about 1.10000002 as a double, so writing it through a double
    // would show those extra digits. The comma in the text looked for makes sure that the number
    // ends after 1.1.
    player.compoundBoosts.jellyAttackSpeedMultiplier = 1.1f;
    std::string text = SaveFormat::Write(player);
    EXPECT_NE(text.find("\"jellyAttackSpeedMultiplier\": 1.1,"), std::string::npos) << text;
}

// The shipped encounter sets are told apart by 32-bit hashes of their names, and about half of
// them are negative: the history of played sets must read back as written, without a warning.
TEST(SaveFormat, PlayedSetIdsOfAnySignReadBackWithoutAWarning) {
    Player player;
    // Both ends of the 32-bit range, zero and values on either side of it: a lower limit of 0, as
    // other integer fields have, would destroy the negative ids.
    player.battle.stage.playedSets = {-1'394'271'421,
                                      7,
                                      std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max(),
                                      0,
                                      -1};
    const std::string text = SaveFormat::Write(player);
    Player loaded;
    SaveFormat::ReadResult result = ReadText(text, loaded);
    ASSERT_EQ(result.status, SaveFormat::Status::Loaded);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    EXPECT_EQ(loaded.battle.stage.playedSets, player.battle.stage.playedSets);
    // Writing the loaded player again must give the same text, which also covers the fields
    // outside the list.
    EXPECT_EQ(SaveFormat::Write(loaded), text);
}

TEST(SaveFormat, OnlyAFileWithAVersionKeySaysItHasOne) {
    // The flag only says that the key is there at the top level. Its type does not matter, so "4"
    // as text counts, while a version inside another section does not. It is needed because the
    // version of a file without the key reads as 4; loading uses the difference to keep such files
    // aside.
    struct Case {
        const char* text;
        bool present;
    } cases[] = {
        {"{}", false},
        {R"({"playerId": "x", "lifeTimeSeconds": 5})", false},
        {R"({"battle": {"version": 4}})", false},
        {R"({"version": 4})", true},
        {R"({"version": "4"})", true},
    };
    for (const Case& c : cases) {
        Player loaded;
        EXPECT_EQ(ReadText(c.text, loaded).versionPresent, c.present) << c.text;
    }
}

// The save text is written straight from the records; it must be, byte for byte, the JSON
// tree's dump, whatever the values: odd floats, extreme integers, text that needs escaping or is
// not valid UTF-8, empty lists.
TEST(SaveFormat, TheDirectWriterGivesTheBytesOfTheTree) {
    struct Case {
        const char* name;
        // Applied to a fresh player, so each case shows only the values it sets, and a difference
        // can be traced to them.
        std::function<void(Player&)> change;
    } cases[] = {
        {"fresh", [](Player&) {}},
        {"fully populated", [](Player& p) { p = testing::FullyPopulatedPlayer(); }},
        {"odd floats",
         [](Player& p) {
             // Values where two ways of writing numbers easily part: very small and very large
             // ones that may need an exponent, a zero with a sign, and values that are not finite
             // and are replaced by defaults. 0.1 + 0.2 is a double that needs 17 digits,
             // 0.30000000000000004.
             p.offlineTimeInSeconds = 1e-7f;
             p.zap.currentZapEnergy = -0.0f;
             p.compoundBoosts.zapDamageMultiplier = 3.4e38f;
             p.compoundBoosts.secondsPerAutoZap = std::nanf("");
             p.compoundBoosts.jellyDamageMultiplier = 123456789.0f;
             p.compoundBoosts.goldPerCoinMultiplier = 1e15f;
             p.ads.adBoostActiveSeconds = 0.1 + 0.2;
             p.mergeGrid.createCardTimer = std::numeric_limits<float>::infinity();
             p.mergeGrid.timeBroke = 0.0001f;
             p.mergeGrid.createInstantTimeRewardCardTimer = 0.00001f;
         }},
        {"extreme integers",
         [](Player& p) {
             // The longest numbers, with and without a sign, which need the most room when written
             // by hand.
             p.timeStampOfLastSaveInSeconds = std::numeric_limits<int64_t>::max();
             p.lifeTimeSeconds = std::numeric_limits<int32_t>::min();
             p.battle.stage.playedSets = {std::numeric_limits<int32_t>::min(), -1, 0};
             p.currencies.gold = VorlLib::BigInt::FromParts(999, 680, 999'999'999);
         }},
        {"text that needs escaping",
         [](Player& p) {
             // Quote, backslash and control characters below 0x20 must be escaped in JSON; 0x7f
             // need not be, so it shows whether both writers draw the line at the same place.
             p.playerId = "quote \" back \\ slash \n\t\x01\x1f\x7f";
             // Valid UTF-8 with a two-byte and a three-byte character, as the counterpart to the
             // broken text in the next line.
             p.quest.activeQuestID = "caf\xc3\xa9 \xe2\x82\xac";
             // 0xff and 0xfe occur nowhere in UTF-8, and 0xc3 at the end starts a character that
             // never comes. Both writers must treat such bytes alike and must not fail on them.
             // The second talent adds an empty text.
             p.talents = {{"broken \xff\xfe utf8 \xc3", 1}, {"", 0}};
         }},
        {"empty lists",
         [](Player& p) {
             // An empty list is written as [] without a line break inside, a case of its own for a
             // writer that indents entry by entry.
             p.statistic.totalNumberOfCardLevelsReached.clear();
             p.seenEnvironments.clear();
         }},
    };
    for (const Case& c : cases) {
        Player player;
        c.change(player);
        // WriteThroughTree builds the JSON tree and serves as the reference. A new saved field has
        // to be added to both ways of writing, in the same place, or this comparison fails.
        EXPECT_EQ(SaveFormat::Write(player), SaveFormat::WriteThroughTree(player)) << c.name;
    }
}

}  // namespace
}  // namespace VorlApp
