/*
 * Defines how the player record is saved and the rules that change it during play. The tables list
 * each nested record's keys with the bounds applied on reading; a nested record is reached through
 * its own table. Normalize then repairs what a bound on a single field cannot express, such as ids
 * repeated across lists. The operations below work on the same members: rewards pass through
 * GiveRewards and GiveGold into the balances and the gold statistic, and Init derives the level
 * from the saved experience and hands out the starting currencies once.
 */
#include "core/Player.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "balancing/AdBoostsBalancing.h"
#include "balancing/Balancing.h"
#include "balancing/CurrencyBalancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/QuestBalancing.h"
#include "balancing/RewardAttributes.h"
#include "core/FieldTable.h"
#include "core/SavedCount.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace VorlApp {

using VorlLib::BigInt;

namespace {

// Bounds for values read from the save file. They are far beyond anything a run reaches, and
// small enough that no rule that walks, indexes or adds to them can overflow or exhaust memory.
constexpr int32_t kMaxCardLevel = Player::MergeGrid::kMaxCardLevel;
// Normalize numbers repeated slots upward from the largest id it finds. With ids read from a file
// held to 1,048,576, that counting stays far below the 32-bit limit.
constexpr int32_t kMaxSlotId = 1 << 20;
// Shared by the field reader and GiveRewards, so a count that was reached through rewards is not
// cut when it is loaded again.
constexpr int32_t kMaxRewardedSlots = 1'000;
constexpr int64_t kMaxTimeStampSeconds = 315'537'897'599;  // 9999-12-31 23:59:59

// Level 0 passes here because not every slot content needs a level. Normalize raises it to 1 for
// the contents that do.
constexpr Limits kLevel{.min = 0, .max = kMaxCardLevel};
constexpr Limits kSlotId{.min = 0, .max = kMaxSlotId};

// A Bolt amount rounded to the nearest whole Bolt (halves up). Bolts are spent on whole prices
// only; a reward in single precision (a reward times a multiplier, a value of 1000 and more
// from a double) would otherwise leave the balance a millionth off a whole number.
BigInt WholeBolts(const BigInt& amount) {
    const BigInt value = BigInt::Normalize(amount);
    // The fraction counts billionths of 1000^exponent. From exponent 3 on, one billionth is worth
    // a whole Bolt or more, so there is nothing left to round.
    if (value.exponent >= 3) {
        return value;  // a unit is below the fraction's last digit
    }
    // `unit` is one whole Bolt expressed in billionths of the current step. For 1234.5 Bolts the
    // value is mantissa 1, exponent 1, fraction 234,500,000: the unit is 1,000,000, the rest
    // 500,000, and the fraction becomes 235,000,000, which is 1235 Bolts.
    const int64_t unit = value.exponent == 0   ? 1'000'000'000
                         : value.exponent == 1 ? 1'000'000
                                               : 1'000;
    const int64_t rest = value.fraction % unit;
    const int64_t fraction = value.fraction - rest + (2 * rest >= unit ? unit : 0);
    // At exponent 0, rounding up gives a fraction of 1,000,000,000, a full step of the mantissa,
    // so the parts go through FromParts instead of being stored directly. 7.5 arrives there as 7
    // plus a full billion.
    return BigInt::FromParts(value.mantissa, value.exponent, fraction);
}

}  // namespace

// --- field tables: the save format, one entry per key in declaration order --------------------

const RecordType& Player::Currencies::Fields() {
    // Big numbers need no Limits: their reader reports negative values and clamps exponents beyond
    // kMaxSavedExponent by itself. The flag is saved with the balances so that Init does not hand
    // out the starting amounts again after a load.
    static constexpr Field fields[] = {
        MakeField<&Currencies::gold>("gold"),
        MakeField<&Currencies::bolts>("bolts"),
        MakeField<&Currencies::gems>("gems"),
        MakeField<&Currencies::initialCurrencyWasGiven>("initialCurrencyWasGiven"),
    };
    static constexpr RecordType type{"Player.Currencies", fields};
    return type;
}

// `level` can be bound but is not saved, because it follows from `xp`. After a load it keeps its
// default until PlayerProgression::Init calculates it.
const RecordType& Player::Progression::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&Progression::level>("level"),
        MakeField<&Progression::maxSeenPlayerLevel>("maxSeenPlayerLevel", kCount),
        MakeField<&Progression::maxSeenJellyLevel>("maxSeenJellyLevel", kCount),
        MakeField<&Progression::xp>("xp", kCount),
    };
    static constexpr RecordType type{"Player.Progression", fields};
    return type;
}

const RecordType& Player::TalentSaveData::Fields() {
    static constexpr Field fields[] = {
        MakeField<&TalentSaveData::id>("id"),
        MakeField<&TalentSaveData::level>("level", kLevel),
    };
    static constexpr RecordType type{"Player.TalentSaveData", fields};
    return type;
}

// An unknown `content` keeps the default, while an out-of-range `id` or `level` is clamped: the
// nearest number is still a usable id or level, but the nearest enumeration value would be a
// different kind of slot.
const RecordType& Player::MergeGrid::SlotSaveData::Fields() {
    static constexpr Field fields[] = {
        MakeField<&SlotSaveData::id>("id", kSlotId),
        MakeField<&SlotSaveData::content>("content", Limits{.min = 0, .max = 4}),
        MakeField<&SlotSaveData::level>("level", kLevel),
        MakeField<&SlotSaveData::maxHp>("maxHp"),
        MakeField<&SlotSaveData::currentHp>("currentHp"),
        MakeField<&SlotSaveData::goldCost>("goldCost"),
        MakeField<&SlotSaveData::countdownTime>("countdownTime", kNonNegative),
        MakeField<&SlotSaveData::countdownDuration>("countdownDuration", kNonNegative),
        MakeField<&SlotSaveData::wasMerged>("wasMerged"),
    };
    static constexpr RecordType type{"Player.MergeGrid.SlotSaveData", fields};
    return type;
}

const RecordType& Player::MergeGrid::Fields() {
    // For a list of records only `maxItems` matters in these limits. Each entry is read through
    // SlotSaveData's own table, with the bounds given there.
    static constexpr Limits kSlots{.maxItems = MergeGrid::kMaxSlotsPerList};
    static constexpr Limits kRewarded{.min = 0, .max = kMaxRewardedSlots};
    static constexpr Field fields[] = {
        MakeField<&MergeGrid::numInitialCards>("numInitialCards", kCount),
        MakeField<&MergeGrid::createCardTimer>("createCardTimer", kNonNegative),
        MakeField<&MergeGrid::createInstantTimeRewardCardTimer>("createInstantTimeRewardCardTimer",
                                                                kNonNegative),
        MakeField<&MergeGrid::createBrokeInstantTimeRewardCardTimer>(
            "createBrokeInstantTimeRewardCardTimer", kNonNegative),
        MakeField<&MergeGrid::timeBroke>("timeBroke", kNonNegative),
        MakeField<&MergeGrid::isBrokeTimeReward>("isBrokeTimeReward"),
        MakeField<&MergeGrid::numCardsBought>("numCardsBought", kCount),
        MakeField<&MergeGrid::rewardedSpawnSlots>("rewardedSpawnSlots", kRewarded),
        MakeField<&MergeGrid::rewardedRegularSlots>("rewardedRegularSlots", kRewarded),
        MakeField<&MergeGrid::spawnSlots>("spawnSlots", kSlots),
        MakeField<&MergeGrid::regularSlots>("regularSlots", kSlots),
    };
    static constexpr RecordType type{"Player.MergeGrid", fields};
    return type;
}

const RecordType& Player::Battle::Stage::Fields() {
    // A list's limits are also handed to its plain entries, so `.min = 0` holds for each victory
    // count and `maxItems` for the length. CountStageVictory adds n entries only to a list shorter
    // than n, so the length stays below 2n; that is where the factor of two comes from.
    static constexpr Field fields[] = {
        MakeField<&Stage::stageIndex>("stageIndex",
                                      Limits{.min = 0, .max = Battle::kMaxStageIndex}),
        MakeField<&Stage::encounterIndex>("encounterIndex", Limits{.min = 0, .max = 10'000}),
        // CountStageVictory may append a whole stage number of entries at once.
        MakeField<&Stage::stageVictories>(
            "stageVictories", Limits{.min = 0, .maxItems = 2 * (Battle::kMaxStageIndex + 1)}),
        // Set ids are 32-bit hashes of the set names: any int, negative ones included.
        MakeField<&Stage::playedSets>("playedSets", Limits{.maxItems = Battle::kMaxPlayedSets}),
    };
    static constexpr RecordType type{"Player.Battle.Stage", fields};
    return type;
}

const RecordType& Player::Battle::UnitSaveData::Fields() {
    // Here a level of 0 is clamped to 1 by the reader itself, unlike a slot's level. The range of
    // `type` still admits the value 1, which Normalize has to replace afterwards.
    static constexpr Field fields[] = {
        MakeField<&UnitSaveData::id>("id", Limits{.min = -1, .max = kMaxSlotId}),
        MakeField<&UnitSaveData::type>("type", Limits{.min = 0, .max = 6}),
        MakeField<&UnitSaveData::level>("level", Limits{.min = 1, .max = kMaxCardLevel}),
        MakeField<&UnitSaveData::positionIndex>("positionIndex", Limits{.min = 0, .max = 1'024}),
        MakeField<&UnitSaveData::hp>("hp"),
    };
    static constexpr RecordType type{"Player.Battle.UnitSaveData", fields};
    return type;
}

const RecordType& Player::Battle::Fields() {
    static constexpr Limits kUnits{.maxItems = Battle::kMaxUnitsPerList};
    static constexpr Field fields[] = {
        MakeField<&Battle::numCompletedEncounters>("numCompletedEncounters", kCount),
        MakeField<&Battle::numCompletedStagesInRun>("numCompletedStagesInRun", kCount),
        MakeField<&Battle::timesDefeatedInRun>("timesDefeatedInRun", kCount),
        MakeField<&Battle::numPrestigeConverts>("numPrestigeConverts", kCount),
        MakeField<&Battle::stage>("stage"),
        MakeField<&Battle::playerUnits>("playerUnits", kUnits),
        MakeField<&Battle::enemyUnits>("enemyUnits", kUnits),
    };
    static constexpr RecordType type{"Player.Battle", fields};
    return type;
}

const RecordType& Player::Zap::Fields() {
    static constexpr Field fields[] = {
        MakeField<&Zap::currentZapEnergy>("currentZapEnergy", kNonNegative),
    };
    static constexpr RecordType type{"Player.Zap", fields};
    return type;
}

const RecordType& Player::Statistic::Fields() {
    // The cap on the card level list matches RecordCardLevel: it adds a block only while the
    // length is no more than the recorded level, so the length cannot pass kMaxCardLevel plus one
    // block. Day 366 is the last day of a leap year as CalendarDay counts it. The carry is saved
    // beside the total, otherwise gold still waiting in it would be lost between sessions.
    static constexpr Field fields[] = {
        MakeField<&Statistic::completedStages>("completedStages", kCount),
        MakeField<&Statistic::numBoughtTalentUpgrades>("numBoughtTalentUpgrades", kCount),
        MakeField<&Statistic::defeatedEnemies>("defeatedEnemies", kCount),
        MakeField<&Statistic::numberOfTimesLost>("numberOfTimesLost", kCount),
        MakeField<&Statistic::totalGoldEarned>("totalGoldEarned"),
        MakeField<&Statistic::numCardsMerged>("numCardsMerged", kCount),
        MakeField<&Statistic::numZapUsages>("numZapUsages", kCount),
        MakeField<&Statistic::numCompletedQuests>("numCompletedQuests", kCount),
        MakeField<&Statistic::adsWatched>("adsWatched", kCount),
        MakeField<&Statistic::adsWatchedToday>("adsWatchedToday", kCount),
        MakeField<&Statistic::adsOffered>("adsOffered", kCount),
        MakeField<&Statistic::adsOfferedToday>("adsOfferedToday", kCount),
        MakeField<&Statistic::totalNumberOfCardLevelsReached>(
            "totalNumberOfCardLevelsReached",
            Limits{.min = 0, .maxItems = kMaxCardLevel + kCardLevelBlock}),
        MakeField<&Statistic::dayLastPlayed>("dayLastPlayed", Limits{.min = 0, .max = 366}),
        MakeField<&Statistic::yearLastPlayed>("yearLastPlayed", Limits{.min = 0, .max = 9'999}),
        MakeField<&Statistic::totalGoldEarnedCarry>("totalGoldEarnedCarry"),
    };
    static constexpr RecordType type{"Player.Statistic", fields};
    return type;
}

const RecordType& Player::CompoundBoosts::Fields() {
    static constexpr Field fields[] = {
        MakeField<&CompoundBoosts::zapDamageMultiplier>("zapDamageMultiplier", kNonNegative),
        MakeField<&CompoundBoosts::secondsPerAutoZap>("secondsPerAutoZap", kNonNegative),
        MakeField<&CompoundBoosts::jellyDamageMultiplier>("jellyDamageMultiplier", kNonNegative),
        MakeField<&CompoundBoosts::jellyAttackSpeedMultiplier>("jellyAttackSpeedMultiplier",
                                                               kNonNegative),
        MakeField<&CompoundBoosts::goldPerCoinMultiplier>("goldPerCoinMultiplier", kNonNegative),
    };
    static constexpr RecordType type{"Player.CompoundBoosts", fields};
    return type;
}

const RecordType& Player::Ads::AdBoosts::Fields() {
    static constexpr Field fields[] = {
        MakeField<&AdBoosts::autoZapsPerSecond>("autoZapsPerSecond", kNonNegative),
        MakeField<&AdBoosts::jellyAttackSpeedMultiplier>("jellyAttackSpeedMultiplier",
                                                         kNonNegative),
        MakeField<&AdBoosts::goldPerCoinMultiplier>("goldPerCoinMultiplier", kNonNegative),
    };
    static constexpr RecordType type{"Player.Ads.AdBoosts", fields};
    return type;
}

const RecordType& Player::Ads::Fields() {
    // Keys are matched exactly and unknown ones are ignored. Changing the spelling of `addBoosts`
    // would make existing saves lose that record without a warning.
    static constexpr Field fields[] = {
        MakeField<&Ads::addBoosts>("addBoosts"),
        MakeField<&Ads::adBoostActiveSeconds>("adBoostActiveSeconds", kNonNegative),
    };
    static constexpr RecordType type{"Player.Ads", fields};
    return type;
}

const RecordType& Player::Quest::QuestBoosts::Fields() {
    static constexpr Field fields[] = {
        MakeField<&QuestBoosts::zapMultiplier>("zapMultiplier", kNonNegative),
        MakeField<&QuestBoosts::jellyDamageMultiplier>("jellyDamageMultiplier", kNonNegative),
        MakeField<&QuestBoosts::goldPerCoinMultiplier>("goldPerCoinMultiplier", kNonNegative),
    };
    static constexpr RecordType type{"Player.Quest.QuestBoosts", fields};
    return type;
}

const RecordType& Player::Quest::QuestObjectives::Fields() {
    static constexpr Field fields[] = {
        MakeField<&QuestObjectives::currentUpgrades>("currentUpgrades", kCount),
        MakeField<&QuestObjectives::currentDefeatedEnemies>("currentDefeatedEnemies", kCount),
        MakeField<&QuestObjectives::goldToCollect>("goldToCollect"),
        MakeField<&QuestObjectives::currentGoldEarned>("currentGoldEarned"),
        MakeField<&QuestObjectives::cardLevelToReach>("cardLevelToReach", kLevel),
        MakeField<&QuestObjectives::numberOfReachedCardLevel>("numberOfReachedCardLevel", kCount),
        MakeField<&QuestObjectives::currentMerges>("currentMerges", kCount),
        MakeField<&QuestObjectives::currentZaps>("currentZaps", kCount),
        MakeField<&QuestObjectives::currentGoldEarnedCarry>("currentGoldEarnedCarry"),
    };
    static constexpr RecordType type{"Player.Quest.QuestObjectives", fields};
    return type;
}

const RecordType& Player::Quest::Fields() {
    static constexpr Field fields[] = {
        MakeField<&Quest::activeQuestID>("activeQuestID"),
        MakeField<&Quest::activeQuestBoosts>("activeQuestBoosts"),
        MakeField<&Quest::questObjectives>("questObjectives"),
    };
    static constexpr RecordType type{"Player.Quest", fields};
    return type;
}

Player::Player() = default;

const RecordType& Player::Fields() {
    // The entries' order is the order of keys in the file. A key absent from the file leaves its
    // member as it was, so in a newly made Player it keeps the default. For the two flag sets,
    // bits outside the mask are dropped with a warning and the known bits survive. For
    // `seenEnvironments`, the lower bound applies to each entry and `maxItems` to the list.
    static constexpr Field fields[] = {
        // Any integer: a file of another version is recognised, not silently clamped.
        MakeField<&Player::version>("version"),
        MakeField<&Player::playerId>("playerId"),
        MakeField<&Player::hasAcceptedPrivacyPolicy>("hasAcceptedPrivacyPolicy"),
        MakeField<&Player::hasCompletedTutorial>("hasCompletedTutorial"),
        MakeField<&Player::enableMusic>("enableMusic"),
        MakeField<&Player::enableSound>("enableSound"),
        MakeField<&Player::numberNotation>("numberNotation", Limits{.min = 0, .max = 2}),
        MakeField<&Player::lifeTimeSeconds>("lifeTimeSeconds", kCount),
        MakeField<&Player::timeStampOfLastSaveInSeconds>(
            "timeStampOfLastSaveInSeconds", Limits{.min = 0, .max = kMaxTimeStampSeconds}),
        MakeField<&Player::offlineTimeInSeconds>("offlineTimeInSeconds", kNonNegative),
        MakeField<&Player::currencies>("currencies"),
        MakeField<&Player::progression>("progression"),
        MakeField<&Player::talents>("talents", Limits{.maxItems = kMaxTalents}),
        MakeField<&Player::mergeGrid>("mergeGrid"),
        MakeField<&Player::battle>("battle"),
        MakeField<&Player::zap>("zap"),
        MakeField<&Player::statistic>("statistic"),
        MakeField<&Player::compoundBoosts>("compoundBoosts"),
        MakeField<&Player::ads>("ads"),
        MakeField<&Player::quest>("quest"),
        MakeField<&Player::unlockedFeatures>("unlockedFeatures",
                                             Limits{.mask = kAllUnlockedFeatures}),
        MakeField<&Player::passedTutorials>("passedTutorials", Limits{.mask = kAllPassedTutorials}),
        MakeField<&Player::seenEnvironments>("seenEnvironments",
                                             Limits{.min = 0, .maxItems = 1'024}),
        MakeField<&Player::qualityOverride>("qualityOverride", Limits{.min = -1, .max = 3}),
    };
    static constexpr RecordType type{"Player", fields};
    return type;
}

// --- operations --------------------------------------------------------------------------------

int Player::MergeGrid::GetMaxJellyLvl() const {
    // The result is 0 when neither list holds a Jelly. Levels of other contents, such as a potion
    // or a buy button, do not count.
    int highest = 0;
    for (const auto* list : {&spawnSlots, &regularSlots}) {
        for (const SlotSaveData& slot : *list) {
            if (slot.content == ContentType::Jelly) {
                highest = std::max(highest, static_cast<int>(slot.level));
            }
        }
    }
    return highest;
}

bool Player::MergeGrid::IsDefeated() const {
    // The content is not looked at, only the health, so a slot with zero health counts as beaten
    // whatever it holds. An empty list gives true, as std::all_of does for an empty range.
    return std::all_of(spawnSlots.begin(), spawnSlots.end(),
                       [](const SlotSaveData& slot) { return slot.currentHp <= BigInt::zero; });
}

// Clears the units and the progress inside the current stage. `stageIndex`, the stage victories
// and the run counters stay, so the same stage starts over from its first encounter.
void Player::Battle::Reset() {
    playerUnits.clear();
    enemyUnits.clear();
    stage.encounterIndex = 0;
    stage.playedSets.clear();
}

void Player::Battle::Stage::CountStageVictory(int stageNumber) {
    // Stage numbers start at 1 and entry n - 1 belongs to stage n. With four entries and stage 5,
    // five zeros are appended, giving nine entries, and the entry at index 4 is raised.
    if (stageNumber < 1) {
        return;
    }
    if (stageVictories.size() < static_cast<size_t>(stageNumber)) {
        // The whole stage number of zeros, not only the missing entries: the list is longer than
        // it needs to be, and GetNumStageVictories reads it the same either way.
        stageVictories.insert(stageVictories.end(), static_cast<size_t>(stageNumber), 0);
    }
    IncrementSavedCount(stageVictories[static_cast<size_t>(stageNumber) - 1]);
}

int Player::Battle::Stage::GetNumStageVictories(int stageNumber) const {
    // A stage past the end of the list has not been counted yet, so it reads as 0 and the list
    // need not be grown for a query.
    if (stageNumber < 1 || stageVictories.size() < static_cast<size_t>(stageNumber)) {
        return 0;
    }
    return stageVictories[static_cast<size_t>(stageNumber) - 1];
}

CalendarDay CalendarDay::FromTicks(int64_t localTicks) {
    static constexpr int kDaysBeforeMonth[] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
    engine::CalendarTime date = engine::CalendarFromTicks(localTicks);
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    // The clamp keeps the table index within 0 to 11 whatever month comes back. 1 March 2024 gives
    // 59 + 1 = 60, and the leap day below makes it 61.
    int day = kDaysBeforeMonth[std::clamp(date.month, 1, 12) - 1] + date.day;
    // January and February lie before the leap day, so only dates from March on shift by one.
    if (leap && date.month > 2) {
        ++day;
    }
    return CalendarDay{day, date.year};
}

namespace {

// larger - smaller (larger >= smaller), accurate to the result's own digits. BigInt's own
// subtraction first cuts the smaller value to the larger one's digits, so two totals on either
// side of a step of 1000 would differ by up to a last digit of the larger: far more than the
// few coins between them.
BigInt GoldDifference(const BigInt& larger, const BigInt& smaller) {
    constexpr int64_t kPrecision = BigInt::s_precision;
    // The number of factors of 1000 between the two scales. Up to two, both values fit in 64 bits
    // at the smaller one's scale; a third would need about 10^21. By then the smaller value is
    // below a millionth of the larger, so the plain subtraction is accurate enough.
    const int64_t steps = int64_t{larger.exponent} - smaller.exponent;
    if (steps < 0 || steps > 2) {
        return BigInt::Subtract(larger, smaller);  // the result is near the larger value
    }
    // Both in billionths of a unit of the smaller one's step: at most 10^12 x 1000^2 < 2^63.
    int64_t scaled = int64_t{larger.mantissa} * kPrecision + larger.fraction;
    // Brings the larger value down to the smaller one's scale. For 1,000,000 minus 999,999, the
    // larger starts as 10^9 at exponent 2 and becomes 10^12 at exponent 1. The smaller is
    // 999,999,000,000, so the difference is 1,000,000 billionths of a thousand: exactly one coin.
    for (int64_t i = 0; i < steps; ++i) {
        scaled *= BigInt::s_exponentStep;
    }
    const int64_t difference = scaled - (int64_t{smaller.mantissa} * kPrecision + smaller.fraction);
    if (difference <= 0) {
        return BigInt::zero;
    }
    // The quotient can be 0, as for a single coin at exponent 1, or far above 999 when the scales
    // differ. FromParts is given such unnormalized parts and has to bring them into the usual
    // form.
    return BigInt::FromParts(difference / kPrecision, smaller.exponent, difference % kPrecision);
}

}  // namespace

void Player::Statistic::AddGoldEarned(const BigInt& gold) {
    // New gold enters the carry first, so that many small amounts add up before they meet the
    // large total. At a total of 5 x 10^12 the last digit is worth 1000 coins: 400 coins wait, 400
    // more make 800, and the next 400 make 1200, of which 1000 move to the total and 200 stay.
    totalGoldEarnedCarry += gold;
    const BigInt raised = totalGoldEarned + totalGoldEarnedCarry;
    if (raised == totalGoldEarned) {
        return;  // still below the total's last digit: it waits in the carry
    }
    // Only the part of the carry the total took moves over; the rest keeps waiting.
    const BigInt counted = GoldDifference(raised, totalGoldEarned);
    totalGoldEarned = raised;
    // When the total rose by as much as the carry or more, the carry becomes zero, so it cannot
    // turn negative.
    totalGoldEarnedCarry =
        counted < totalGoldEarnedCarry ? totalGoldEarnedCarry - counted : BigInt::zero;
}

BigInt Player::Statistic::GoldEarnedSince(const BigInt& startTotal,
                                          const BigInt& startCarry) const {
    // A total below the starting one cannot come from gold earned since that start, so the answer
    // is zero and GoldDifference keeps its precondition that the first value is not the smaller.
    if (totalGoldEarned < startTotal) {
        return BigInt::zero;
    }
    // Each difference on its own: the totals may be far above the few coins since the start.
    const BigInt moved = GoldDifference(totalGoldEarned, startTotal);
    // The current carry is added before the starting one is taken away, because it may have shrunk
    // when gold moved into the total. If the total rose by 1000 while the carry went from 400 to
    // 200, then 1000 + 200 - 400 gives the 800 coins earned.
    const BigInt now = moved + totalGoldEarnedCarry;
    return startCarry < now ? now - startCarry : BigInt::zero;
}

void Player::Statistic::ResetIfNewDay(const CalendarDay& today) {
    // Day and year are compared together, since the same day number returns every year. Any
    // difference counts as a new day, even an earlier date after the clock was set back.
    if (today.dayOfYear == dayLastPlayed && today.year == yearLastPlayed) {
        return;
    }
    adsOfferedToday = 0;
    adsWatchedToday = 0;
    dayLastPlayed = today.dayOfYear;
    yearLastPlayed = today.year;
}

void Player::Statistic::RecordAdsWatched(const CalendarDay& today) {
    // The reset has to come before the counting: done afterwards, it would wipe the ad just
    // counted as the first of the new day.
    ResetIfNewDay(today);
    IncrementSavedCount(adsWatched);
    IncrementSavedCount(adsWatchedToday);
}

void Player::Statistic::RecordAdsOffered(const CalendarDay& today) {
    // Both daily counters share one stored date. Whichever kind of ad is recorded first on a new
    // day clears both, and the other call then finds the date already current.
    ResetIfNewDay(today);
    IncrementSavedCount(adsOffered);
    IncrementSavedCount(adsOfferedToday);
}

void Player::Statistic::RecordCardLevel(int mergedCardLevel) {
    // The level is used directly as the index, so level 0 has its own entry. The upper bound keeps
    // a wild level from growing the list without limit.
    if (mergedCardLevel < 0 || mergedCardLevel > kMaxCardLevel) {
        return;
    }
    auto index = static_cast<size_t>(mergedCardLevel);
    if (index >= totalNumberOfCardLevelsReached.size()) {
        // Growing by a whole block leaves the entries already counted in place and gives the new
        // ones zero.
        totalNumberOfCardLevelsReached.resize(totalNumberOfCardLevelsReached.size() +
                                              kCardLevelBlock);
        // Levels come one at a time through merges; should one ever jump ahead, the array grows
        // to fit instead of writing past its end.
        if (index >= totalNumberOfCardLevelsReached.size()) {
            totalNumberOfCardLevelsReached.resize(index + 1);
        }
    }
    IncrementSavedCount(totalNumberOfCardLevelsReached[index]);
}

// Returns how often the given level was recorded, not a level. Levels outside the list were never
// recorded and give 0.
int Player::Statistic::GetCardLevel(int mergedCardLevel) const {
    if (mergedCardLevel < 0 ||
        static_cast<size_t>(mergedCardLevel) >= totalNumberOfCardLevelsReached.size()) {
        return 0;
    }
    return totalNumberOfCardLevelsReached[static_cast<size_t>(mergedCardLevel)];
}

void Player::Statistic::ResetCardLevels() {
    // Sets the counts to zero but keeps the length, so the list does not fall below the minimum
    // length that Normalize checks for.
    std::fill(totalNumberOfCardLevelsReached.begin(), totalNumberOfCardLevelsReached.end(), 0);
}

void Player::Ads::AdBoosts::ApplyBoost(BoostType type, float value) {
    // The check must precede the use of std::max below: with NaN as its first argument,
    // std::max(value, 1.0f) returns NaN, which would then be stored as the multiplier.
    if (!std::isfinite(value)) {
        engine::LogWarning(
            "Player.Ads.AdBoosts.ApplyBoost > refused a boost value that is not a finite number.");
        return;
    }
    switch (type) {
        case BoostType::AutoZap:
            autoZapsPerSecond = value;
            break;
        case BoostType::JellySpeed:
            // A new boost replaces the old one instead of adding to it. The floor of 1 keeps a
            // boost from slowing the Jellies: 0.5 is stored as 1, 2.0 as 2.0.
            jellyAttackSpeedMultiplier = std::max(value, 1.0f);
            break;
        case BoostType::GoldPerCoinLoot:
            goldPerCoinMultiplier = std::max(value, 1.0f);
            break;
    }
}

void Player::Ads::AdBoosts::ApplyBoost(const AdBoostDefinition& boost, float value) {
    // The balancing data holds the type in its own form. A number that matches no case falls
    // through the switch and changes nothing.
    ApplyBoost(static_cast<BoostType>(boost.BoostType), value);
}

void Player::Quest::QuestBoosts::ApplyBoost(const QuestBoostDefinition& boost,
                                            float rewardedValue) {
    ApplyBoost(static_cast<BoostType>(boost.BoostType), boost.BaseValue, rewardedValue);
}

void Player::Quest::QuestBoosts::ApplyBoost(BoostType type, float baseValue, float rewardedValue) {
    float* target = nullptr;
    switch (type) {
        case BoostType::ZapDamage:
            target = &zapMultiplier;
            break;
        case BoostType::JellyDamage:
            target = &jellyDamageMultiplier;
            break;
        case BoostType::GoldPerCoinLoot:
            target = &goldPerCoinMultiplier;
            break;
    }
    if (target == nullptr) {
        return;
    }
    // Quest boosts add up, unlike ad boosts. From 1.0, a base value of 0.5 with a reward of 2
    // gives 2.0, and the same quest again gives 3.0, not 4.0.
    float next = *target + baseValue * rewardedValue;
    // Testing the sum rather than the inputs also catches finite values whose product or sum
    // overflows. The old multiplier is still in place at this point.
    if (!std::isfinite(next)) {
        engine::LogWarning(
            "Player.Quest.QuestBoosts.ApplyBoost > refused a boost value that is not a finite "
            "number.");
        return;
    }
    *target = next;
}

void Player::Quest::QuestBoosts::Reset() {
    // 1 is the neutral value for a multiplier, and also the base on which ApplyBoost adds.
    zapMultiplier = 1.0f;
    jellyDamageMultiplier = 1.0f;
    goldPerCoinMultiplier = 1.0f;
}

void PlayerProgression::Init(Player::Progression& progression,
                             const PlayerProgressionBalancing& balancing) {
    progression.level = PlayerProgressionBalancing::CalcPlayerLevel(balancing, progression.xp);
}

void PlayerProgression::AddXP(Player::Progression& progression,
                              const PlayerProgressionBalancing& balancing, int xp) {
    // The sum is made in 64 bits and capped, since 2,147,483,600 + 100 would overflow 32 bits; it
    // is stored as 2,147,483,647 instead. Negative experience counts as 0, so the total cannot
    // fall.
    int64_t total = static_cast<int64_t>(progression.xp) + std::max(xp, 0);
    progression.xp =
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    // The level is recalculated from the total, so one large gain can cross several levels, and
    // the result agrees with what Init derives from the same saved experience.
    progression.level = PlayerProgressionBalancing::CalcPlayerLevel(balancing, progression.xp);
}

void Player::Init(const Balancing& balancing) {
    if (balancing.PlayerProgression != nullptr) {
        PlayerProgression::Init(progression, *balancing.PlayerProgression);
    }
    // The flag makes a repeated Init, or one after a load, leave the balances alone. Without
    // currency data it stays unset, so a later Init can still hand out the amounts. The starting
    // gold is set directly and so does not count as earned in the statistic.
    if (!currencies.initialCurrencyWasGiven && balancing.currencies != nullptr) {
        currencies.gold = BigInt(balancing.currencies->InitialGold);
        currencies.bolts = WholeBolts(BigInt(balancing.currencies->InitialBolts));
        currencies.gems = BigInt(balancing.currencies->InitialGems);
        currencies.initialCurrencyWasGiven = true;
    }
}

void Player::GiveRewards(const RewardAttributes& reward, float multiplier) {
    // The multiplier applies to the three currencies only; slots and features are given once as
    // they stand. Bolts are rounded after multiplying, so 5 Bolts at 1.5 add 8 and the balance
    // stays whole.
    GiveGold(reward.Gold * multiplier);
    currencies.gems += reward.Gems * multiplier;
    currencies.bolts += WholeBolts(reward.Bolts * multiplier);
    auto addSlots = [](int32_t& count, int added) {
        // The sum is widened before clamping, so it cannot overflow. 990 slots plus 20 end at
        // 1000, and a negative amount stops at 0.
        int64_t total = static_cast<int64_t>(count) + added;
        count = static_cast<int32_t>(std::clamp<int64_t>(total, 0, kMaxRewardedSlots));
    };
    addSlots(mergeGrid.rewardedRegularSlots, reward.RegularSlots);
    addSlots(mergeGrid.rewardedSpawnSlots, reward.SpawnSlots);
    // Features are only ever added here: OR keeps the bits already set. The mask drops unknown
    // bits, which the field reader would otherwise report and remove on the next load.
    unlockedFeatures = static_cast<UnlockedFeatures>(static_cast<int32_t>(unlockedFeatures) |
                                                     (reward.Feature & kAllUnlockedFeatures));
}

// Raises the balance and the earned total together. Gold that should not count as earned, such as
// a refund, must not come through here.
void Player::GiveGold(const BigInt& gold) {
    currencies.gold += gold;
    statistic.AddGoldEarned(gold);
}

// The pointer leads into `talents`, so it must not be kept across changes to that list. The result
// is null for an unknown id, and the first match if an id occurs twice.
Player::TalentSaveData* Player::FindTalent(std::string_view id) {
    for (TalentSaveData& talent : talents) {
        if (talent.id == id) {
            return &talent;
        }
    }
    return nullptr;
}

const Player::TalentSaveData* Player::FindTalent(std::string_view id) const {
    // Dropping const is sound here because the other overload only searches, and the result
    // becomes a pointer to const again.
    return const_cast<Player*>(this)->FindTalent(id);
}

bool Player::HasFeature(UnlockedFeatures feature) const {
    // Any shared bit is enough: a combination of features gives true when just one of them is
    // unlocked, and a value of 0 gives false.
    return (static_cast<int32_t>(unlockedFeatures) & static_cast<int32_t>(feature)) != 0;
}

bool Player::HasPassed(PassedTutorials tutorial) const {
    return (static_cast<int32_t>(passedTutorials) & static_cast<int32_t>(tutorial)) != 0;
}

void Player::Normalize(std::vector<std::string>& warnings) {
    using ContentType = MergeGrid::ContentType;

    // Slot ids name cards across both lists (the battle keys its Jellies by them): an id used
    // twice would make two cards one. Repeats get fresh ids above the largest one.
    std::set<int32_t> seen;
    // The largest id is found over both lists before any is changed. With spawn ids 3 and 3 and a
    // regular id 7, the second 3 becomes 8; counting up from the ids seen so far would give 4,
    // which a later slot might already use.
    int32_t largest = 0;
    for (const auto* list : {&mergeGrid.spawnSlots, &mergeGrid.regularSlots}) {
        for (const MergeGrid::SlotSaveData& slot : *list) {
            largest = std::max(largest, slot.id);
        }
    }
    const char* names[] = {"mergeGrid.spawnSlots", "mergeGrid.regularSlots"};
    int listIndex = 0;
    for (auto* list : {&mergeGrid.spawnSlots, &mergeGrid.regularSlots}) {
        for (size_t i = 0; i < list->size(); ++i) {
            MergeGrid::SlotSaveData& slot = (*list)[i];
            std::string path =
                std::string(names[listIndex]) + std::string("[") + std::to_string(i) + "]";
            // insert reports false when the id was already present. The first holder keeps its id,
            // and as spawn slots are walked first, they win over regular ones.
            if (!seen.insert(slot.id).second) {
                slot.id = ++largest;
                seen.insert(slot.id);
                warnings.push_back(path + std::string(".id: used twice, given the new id ") +
                                   std::to_string(slot.id));
            }
            // Only these three contents need a level of at least 1. For the others 0 is left as it
            // is, without a warning.
            bool needsLevel = slot.content == ContentType::Jelly ||
                              slot.content == ContentType::HealthPotion ||
                              slot.content == ContentType::BuyButton;
            if (needsLevel && slot.level < 1) {
                slot.level = 1;
                warnings.push_back(path + ".level: below 1, set to 1");
            }
        }
        // Moves the name along with the list, so `names` must stay in the same order as the lists
        // in the loop above.
        ++listIndex;
    }

    // Unit types have a gap (no value 1): the range check of the field reader lets it through,
    // and no unit of that type exists. Like any other unknown value it keeps the default.
    const char* unitLists[] = {"battle.playerUnits", "battle.enemyUnits"};
    listIndex = 0;
    for (auto* list : {&battle.playerUnits, &battle.enemyUnits}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Battle::UnitSaveData& unit = (*list)[i];
            if (static_cast<int32_t>(unit.type) == 1) {
                unit.type = Battle::UnitSaveData{}.type;
                warnings.push_back(std::string(unitLists[listIndex]) + "[" + std::to_string(i) +
                                   "].type: unknown value 1, kept the default");
            }
        }
        ++listIndex;
    }

    std::vector<int32_t>& cardLevels = statistic.totalNumberOfCardLevelsReached;
    // A short list keeps its counts and gets zeros appended; a longer one is left alone, since
    // RecordCardLevel may have grown it.
    if (cardLevels.size() < static_cast<size_t>(Statistic::kCardLevelBlock)) {
        cardLevels.resize(Statistic::kCardLevelBlock, 0);
        warnings.push_back(std::string("statistic.totalNumberOfCardLevelsReached: shorter than ") +
                           std::to_string(Statistic::kCardLevelBlock) + " entries, filled up");
    }
}

}  // namespace VorlApp
