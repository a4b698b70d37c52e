/*
 * Builds one Player filled with values unlike the defaults, so a test that saves, copies or
 * compares players can notice a field that was dropped or swapped. Being an inline function in a
 * header, it can be included by several test sources without a duplicate definition. A new saved
 * field needs a value here too, or its loss would go unnoticed.
 */
#pragma once

#include "core/Player.h"

namespace VorlApp::testing {

// A player whose every saved field differs from its default, nested records and list entries
// included.
inline Player FullyPopulatedPlayer() {
    using VorlLib::BigInt;
    using ContentType = Player::MergeGrid::ContentType;
    Player p;
    p.version = 4;  // the one field that must keep its value to be accepted
    p.playerId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    p.hasAcceptedPrivacyPolicy = true;
    p.hasCompletedTutorial = false;
    p.enableMusic = false;
    p.enableSound = false;
    p.numberNotation = 1;
    p.lifeTimeSeconds = 98765;
    // The value does not fit in 32 bits, so storing it in a narrower integer would change it.
    p.timeStampOfLastSaveInSeconds = 63'912'345'678;
    p.offlineTimeInSeconds = 1234.5f;
    // The BigInt parts are a leading group, a power of 1000 and nine decimal digits: the first
    // amount is 123.456 times 1000 to the fourth. The values are positional, so their order has to
    // follow the record.
    p.currencies = {BigInt(123, 4, 456000000), BigInt(45, 1, 0), BigInt(7, 0, 0), true};
    // Player::Init works the level out from the xp again, so it need not be stored.
    p.progression.level = 0;  // not saved
    p.progression.maxSeenPlayerLevel = 12;
    p.progression.maxSeenJellyLevel = 9;
    p.progression.xp = 4321;
    p.talents = {{"GridRestockSpeed", 3}, {"JellyDamage", 11}};
    p.mergeGrid.numInitialCards = 2;
    p.mergeGrid.createCardTimer = 0.25f;
    p.mergeGrid.createInstantTimeRewardCardTimer = 12.5f;
    p.mergeGrid.createBrokeInstantTimeRewardCardTimer = 3.75f;
    p.mergeGrid.timeBroke = 30.0f;
    p.mergeGrid.isBrokeTimeReward = true;
    p.mergeGrid.numCardsBought = 77;
    p.mergeGrid.rewardedSpawnSlots = 2;
    p.mergeGrid.rewardedRegularSlots = 3;
    // One entry per list, with different ids, contents and amounts, so mixing up the two lists
    // changes the result.
    p.mergeGrid.spawnSlots = {{1, ContentType::Jelly, 9, BigInt(1, 2, 500000000), BigInt(900, 1, 0),
                               BigInt(3, 0, 0), 0.5f, 2.5f, true}};
    p.mergeGrid.regularSlots = {{2, ContentType::BuyButton, 4, BigInt(8, 0, 0), BigInt(6, 0, 0),
                                 BigInt(250, 2, 0), 1.5f, 4.0f, true}};
    p.battle.numCompletedEncounters = 140;
    p.battle.numCompletedStagesInRun = 6;
    p.battle.timesDefeatedInRun = 2;
    p.battle.numPrestigeConverts = 1;
    p.battle.stage.stageIndex = 6;
    p.battle.stage.encounterIndex = 3;
    p.battle.stage.stageVictories = {1, 1, 2, 1, 1, 1};
    p.battle.stage.playedSets = {1, 2};
    p.battle.playerUnits = {{1, UnitType::Robot_Area, 9, 4, BigInt(900, 1, 0), nullptr, false}};
    p.battle.enemyUnits = {{5, UnitType::Robot_Heavy, 14, 2, BigInt(12, 2, 300000000)}};
    p.zap.currentZapEnergy = 7.5f;
    // A reference, so the assignments below write straight into the player.
    auto& s = p.statistic;
    s.completedStages = 6;
    s.numBoughtTalentUpgrades = 14;
    s.defeatedEnemies = 1203;
    s.numberOfTimesLost = 4;
    s.totalGoldEarned = BigInt(2, 5, 0);
    s.numCardsMerged = 310;
    s.numZapUsages = 85;
    s.numCompletedQuests = 9;
    s.adsWatched = 5;
    s.adsWatchedToday = 1;
    s.adsOffered = 12;
    s.adsOfferedToday = 3;
    // Twenty-two entries with an uneven start, so a cut or shifted list compares unequal.
    s.totalNumberOfCardLevelsReached = {1, 2, 120, 60, 30, 15, 7, 3, 2, 1, 1,
                                        1, 1, 1,   1,  1,  1,  1, 1, 1, 1, 1};
    s.dayLastPlayed = 357;
    s.yearLastPlayed = 2026;
    s.totalGoldEarnedCarry = BigInt(17);
    p.compoundBoosts = {1.5f, 2.0f, 1.25f, 1.1f, 2.0f};
    p.ads.addBoosts = {0.5f, 1.5f, 2.5f};
    p.ads.adBoostActiveSeconds = 1800.5;
    p.quest.activeQuestID = "Quest_Merge_10";
    p.quest.activeQuestBoosts = {1.2f, 1.3f, 1.4f};
    p.quest.questObjectives = {1, 40, BigInt(5, 3, 0), BigInt(750, 2, 0), 10, 1, 6, 12, BigInt(42)};
    // These casts set several bits at once: 71 is 64 + 4 + 2 + 1 and 135 is 128 + 4 + 2 + 1.
    p.unlockedFeatures = static_cast<Player::UnlockedFeatures>(71);
    p.passedTutorials = static_cast<Player::PassedTutorials>(135);
    p.seenEnvironments = {0, 1};
    p.qualityOverride = 1;
    return p;
}

}  // namespace VorlApp::testing
