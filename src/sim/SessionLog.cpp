/*
 * Watches a run frame by frame and condenses it into prestige, session and day lines, which Text
 * prints. Frame tracks the session's bests and spots a prestige by comparing with the frame
 * before. EndSession holds those bests against the ones from earlier sessions to decide whether
 * anything was new, then makes them the new mark. EndDay reuses the gold, minutes and bests
 * EndSession stored, so a day's last session must be ended before the day is.
 */
#include "sim/SessionLog.h"

#include <algorithm>
#include <cstdio>

#include "balancing/Balancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "core/GameData.h"
#include "meta/TimeRewards.h"

namespace brume_sim {

namespace {

using VorlLib::BigInt;

// Text() spells out "8 h away" and DayLine has offlineGold8h, so another value here has to be
// carried over to both.
constexpr float kAbsenceHours = 8.0f;

// Hours and minutes, with leftover seconds dropped: 9700 s is 161 whole minutes and gives "2:41".
// Hours run on past 24.
std::string PlayClock(double seconds) {
    const auto minutes = static_cast<long long>(seconds / 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

BigInt OfflineGold(const VorlApp::GameData& data) {
    const VorlApp::Balancing* balancing = data.Balancing;
    if (balancing == nullptr || balancing->TimeRewards == nullptr) {
        return BigInt::zero;
    }
    return VorlApp::TimeRewards::CalcGoldReward(*balancing->TimeRewards, kAbsenceHours,
                                                data.state.mergeGrid.currentCardCost)
        .Gold;
}

}  // namespace

// Adds 1 for each talent whose required stage is at most 1 or has been won, plus the milestone
// reached by its saved level. Two unlocked talents, one of them at milestone 3, make 5. Returns 0
// without balancing data.
int SessionLog::TalentTiers(const VorlApp::GameData& data) {
    const VorlApp::Balancing* balancing = data.Balancing;
    if (balancing == nullptr || balancing->Talents == nullptr) {
        return 0;
    }
    const auto& stage = data.player.battle.stage;
    int tiers = 0;
    for (const auto& entry : balancing->Talents->Talents) {
        // The id used for the lookup below comes from the attributes, so an entry without them
        // cannot be counted.
        if (entry.TalentAttributes == nullptr) {
            continue;
        }
        if (entry.RequiredStage <= 1 || stage.GetNumStageVictories(entry.RequiredStage) > 0) {
            ++tiers;
        }
        if (const auto* saved = data.player.FindTalent(entry.TalentAttributes->id())) {
            tiers += entry.TalentAttributes->GetMilestone(saved->level);
        }
    }
    return tiers;
}

void SessionLog::Frame(const VorlApp::GameData& data, double playSeconds) {
    const VorlApp::Player& player = data.player;
    const int stage = player.battle.stage.stageIndex + 1;
    const BigInt& bolts = player.currencies.bolts;
    // The first frame sets every baseline from the state it finds, so a run that begins on an
    // advanced save does not report that progress as new or its past prestiges as lines.
    if (!_started) {
        _started = true;
        _lastPrestiges = player.battle.numPrestigeConverts;
        _prestigesAtSessionStart = _lastPrestiges;
        _lastStage = stage;
        _lastBolts = bolts;
        _bestStage = _sessionBestStage = stage;
        _bestJelly = _sessionBestJelly = player.mergeGrid.GetMaxJellyLvl();
        _sessionStartSeconds = playSeconds;
        _sessionGoldAtStart = player.statistic.totalGoldEarned;
        _sessionGoldCarryAtStart = player.statistic.totalGoldEarnedCarry;
    }
    // The stage comes from the frame before, since the current one may already show the stage
    // after the prestige. The bolts paid are the change of the balance between the two frames: 40
    // before and 165 now make 125. Calling this less often than once a frame would mix other
    // income into that sum.
    if (player.battle.numPrestigeConverts != _lastPrestiges) {
        PrestigeLine line;
        line.playSeconds = playSeconds;
        line.day = Day();
        // _sessions counts the ended sessions, so the running one is the next number.
        line.session = _sessions + 1;
        line.stageReached = _lastStage;
        line.boltsPaid = bolts - _lastBolts;
        _prestiges.push_back(line);
        _lastPrestiges = player.battle.numPrestigeConverts;
    }
    _sessionBestStage = std::max(_sessionBestStage, stage);
    _sessionBestJelly = std::max(_sessionBestJelly, player.mergeGrid.GetMaxJellyLvl());
    // Stored last, because the prestige line above needs the values of the frame before.
    _lastStage = stage;
    _lastBolts = bolts;
}

void SessionLog::EndSession(const VorlApp::GameData& data, double playSeconds) {
    const int tiers = TalentTiers(data);
    // Must be decided before the bests are raised below, or no stage or jelly level could exceed
    // them. _tiers is -1 until the first session ends, so that session only sets the mark: ending
    // it with 4 tiers is not new, while 5 at the end of the second is.
    const bool somethingNew = _sessionBestStage > _bestStage || _sessionBestJelly > _bestJelly ||
                              (_tiers >= 0 && tiers > _tiers) ||
                              data.player.battle.numPrestigeConverts != _prestigesAtSessionStart;
    ++_sessions;
    // Sessions judged new, not, not, new give plateaus of 0, 1, 2, 0, and the longest stays 2.
    _plateau = somethingNew ? 0 : _plateau + 1;
    _longestPlateau = std::max(_longestPlateau, _plateau);
    _bestStage = std::max(_bestStage, _sessionBestStage);
    _bestJelly = std::max(_bestJelly, _sessionBestJelly);
    _tiers = std::max(_tiers, tiers);
    _prestigesAtSessionStart = data.player.battle.numPrestigeConverts;
    SessionLine line;
    line.day = Day();
    line.session = _sessions;
    line.playSeconds = playSeconds;
    // Taken after the bests were raised, so the line includes what this session reached.
    line.standing = StandingNow(data);
    line.somethingNew = somethingNew;
    _sessionLines.push_back(line);
    // The gold the fight earned (the coins of the Bots), without any reward.
    const auto& statistic = data.player.statistic;
    _lastSessionGold = statistic.GoldEarnedSince(_sessionGoldAtStart, _sessionGoldCarryAtStart);
    // Moved only after the difference was taken; the next session's gold counts from here.
    _sessionGoldAtStart = statistic.totalGoldEarned;
    _sessionGoldCarryAtStart = statistic.totalGoldEarnedCarry;
    _lastSessionMinutes = (playSeconds - _sessionStartSeconds) / 60.0;
    _sessionStartSeconds = playSeconds;
    const auto& currencies = data.player.currencies;
    // A running maximum, sampled as a session ends and carried on from day to day.
    _largestShown = BigInt::Max(_largestShown, currencies.gold);
    _largestShown = BigInt::Max(_largestShown, currencies.bolts);
    _largestShown = BigInt::Max(_largestShown, currencies.gems);
    _largestShown = BigInt::Max(_largestShown, data.state.mergeGrid.currentCardCost);
}

void SessionLog::EndDay(const VorlApp::GameData& data, double playSeconds) {
    DayLine line;
    line.day = Day();
    line.playSeconds = playSeconds;
    line.standing = StandingNow(data);
    line.gold = data.player.currencies.gold;
    line.bolts = data.player.currencies.bolts;
    line.offlineGold8h = OfflineGold(data);
    line.sessionGold = _lastSessionGold;
    line.sessionMinutes = _lastSessionMinutes;
    // Goes in before the line copies the maximum, so that the offline reward is part of it.
    _largestShown = BigInt::Max(_largestShown, line.offlineGold8h);
    line.largestShown = _largestShown;
    // Day() is the number of stored lines plus one, so this push is what begins the next day.
    _days.push_back(line);
}

// The stage is the current one, while the bests and tiers are those stored by the last EndSession.
// Before any session has ended the tiers' -1 is shown as 0.
SessionLog::Standing SessionLog::StandingNow(const VorlApp::GameData& data) const {
    Standing standing;
    standing.stage = data.player.battle.stage.stageIndex + 1;
    standing.bestStage = _bestStage;
    standing.bestJellyLevel = _bestJelly;
    standing.talentTiers = std::max(_tiers, 0);
    standing.prestiges = data.player.battle.numPrestigeConverts;
    return standing;
}

std::string SessionLog::Standing::Text() const {
    return "stage " + std::to_string(stage) + " (best " + std::to_string(bestStage) +
           "), best jelly level " + std::to_string(bestJellyLevel) + ", talent tiers " +
           std::to_string(talentTiers) + ", prestiges " + std::to_string(prestiges);
}

std::string SessionLog::Text() const {
    std::string text;
    for (size_t i = 0; i < _prestiges.size(); ++i) {
        const PrestigeLine& p = _prestiges[i];
        text += "prestige " + std::to_string(i + 1) + ": " + PlayClock(p.playSeconds) +
                " of play (day " + std::to_string(p.day) + ", session " +
                std::to_string(p.session) + "), stage " + std::to_string(p.stageReached) + ", " +
                p.boltsPaid.ToString() + " bolts\n";
    }
    for (const DayLine& d : _days) {
        char minutes[32];
        std::snprintf(minutes, sizeof minutes, "%.0f", d.sessionMinutes);
        text += "day " + std::to_string(d.day) + ": " + PlayClock(d.playSeconds) + " of play, " +
                d.standing.Text() + ", gold " + d.gold.ToString() + ", bolts " +
                d.bolts.ToString() + ", largest shown " + d.largestShown.ToString() +
                ", 8 h away pays " + d.offlineGold8h.ToString() + " gold, the last " + minutes +
                " min of play earned " + d.sessionGold.ToString() + "\n";
    }
    // The stretches without anything new, each with where the run stood at their end against
    // the bests it had not passed.
    for (size_t i = 0; i < _sessionLines.size();) {
        // `end` stops at the first session with something new, or at the end of the list. If only
        // sessions 2 to 4 brought nothing new, i = 1 runs to end = 4 and prints "sessions 2-4". A
        // single such session is too short for a line.
        size_t end = i;
        while (end < _sessionLines.size() && !_sessionLines[end].somethingNew) {
            ++end;
        }
        if (end - i >= 2) {
            const SessionLine& first = _sessionLines[i];
            const SessionLine& last = _sessionLines[end - 1];
            text += "plateau: sessions " + std::to_string(first.session) + "-" +
                    std::to_string(last.session) + " (day " + std::to_string(first.day) + "-" +
                    std::to_string(last.day) + "), " + last.standing.Text() + "\n";
        }
        // `end` equals `i` when session i brought something new; without the extra step the loop
        // would never move on.
        i = end == i ? i + 1 : end;
    }
    return text;
}

}  // namespace brume_sim
