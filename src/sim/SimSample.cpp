/*
 * Copies the player's progress out of the live game data into a plain record, and writes such
 * records as CSV text. Take knows nothing of the calendar: day and session keep their default of 1
 * until the caller sets them, as Simulation::Sample does.
 */
#include "sim/SimSample.h"

#include <cstdio>

#include "core/GameData.h"

namespace brume_sim {

namespace {

std::string Amount(const VorlLib::BigInt& value) {
    // Up to 15 significant digits, without padding zeros: 1234567 stays "1234567", while 1e20
    // becomes "1e+20". Larger amounts are therefore rounded.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value.ToDouble());
    return text;
}

}  // namespace

SimSample SimSample::Take(const VorlApp::GameData& data, double gameSeconds) {
    const VorlApp::Player& player = data.player;
    SimSample sample;
    sample.gameSeconds = gameSeconds;
    sample.gold = player.currencies.gold;
    sample.bolts = player.currencies.bolts;
    sample.gems = player.currencies.gems;
    // The game counts stages and encounters from 0, so index 0 is shown as 1.
    sample.stage = player.battle.stage.stageIndex + 1;
    sample.encounter = player.battle.stage.encounterIndex + 1;
    sample.playerLevel = player.progression.level;
    sample.topJellyLevel = player.mergeGrid.GetMaxJellyLvl();
    sample.merges = player.statistic.numCardsMerged;
    sample.cardsBought = player.mergeGrid.numCardsBought;
    sample.questsCompleted = player.statistic.numCompletedQuests;
    sample.prestiges = player.battle.numPrestigeConverts;
    return sample;
}

std::string SimSample::CsvHeader() {
    // The names must stay in the order in which CsvRow joins its values; day and session stand
    // before prestiges in both.
    return "time,gold,bolts,gems,stage,encounter,player_level,top_jelly_level,merges,"
           "cards_bought,quests,day,session,prestiges";
}

std::string SimSample::CsvRow() const {
    char time[32];
    // Whole seconds, rounded.
    std::snprintf(time, sizeof time, "%.0f", gameSeconds);
    return std::string(time) + "," + Amount(gold) + "," + Amount(bolts) + "," + Amount(gems) + "," +
           std::to_string(stage) + "," + std::to_string(encounter) + "," +
           std::to_string(playerLevel) + "," + std::to_string(topJellyLevel) + "," +
           std::to_string(merges) + "," + std::to_string(cardsBought) + "," +
           std::to_string(questsCompleted) + "," + std::to_string(day) + "," +
           std::to_string(session) + "," + std::to_string(prestiges);
}

}  // namespace brume_sim
