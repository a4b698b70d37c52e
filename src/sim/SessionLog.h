#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/BigInt.h"

namespace VorlApp {
class GameData;
}

namespace brume_sim {

// What a player of sessions meets: the prestiges, the end of each day and the plateaus, the
// stretches of sessions without anything new. Something new is a stage never reached before,
// a Jelly level never seen before, a talent tier (a talent unlocked or a talent milestone
// reached) or a prestige. Fed after every frame of play and at the end of every session.
class SessionLog {
public:
    struct PrestigeLine {
        double playSeconds = 0.0;
        int day = 1;
        int session = 1;
        int stageReached = 1;
        VorlLib::BigInt boltsPaid;
    };

    // Where the run stands: its stage against the best one, and what it has gathered.
    struct Standing {
        int stage = 1;
        int bestStage = 1;
        int bestJellyLevel = 0;
        int talentTiers = 0;
        int prestiges = 0;

        // "stage 9 (best 10), best jelly level 5, talent tiers 4, prestiges 2"
        std::string Text() const;
    };

    struct DayLine {
        int day = 1;
        double playSeconds = 0.0;
        Standing standing;
        VorlLib::BigInt gold;
        VorlLib::BigInt bolts;
        // The largest of the balances, the card price and the offline reward: the largest
        // number the player's screens show that day.
        VorlLib::BigInt largestShown;
        // The gold of an 8-hour absence at the end of the day's last session (without the
        // video), and the gold that session's play earned.
        VorlLib::BigInt offlineGold8h;
        VorlLib::BigInt sessionGold;
        double sessionMinutes = 0.0;
    };

    // One line per session: where the run stood at its end and whether it brought anything new.
    struct SessionLine {
        int day = 1;
        int session = 1;
        double playSeconds = 0.0;
        Standing standing;
        bool somethingNew = false;
    };

    // After every frame of play.
    void Frame(const VorlApp::GameData& data, double playSeconds);
    // At the end of a session (and of a continuous run's day); counts the plateau.
    void EndSession(const VorlApp::GameData& data, double playSeconds);
    void EndDay(const VorlApp::GameData& data, double playSeconds);

    const std::vector<PrestigeLine>& Prestiges() const { return _prestiges; }
    const std::vector<DayLine>& Days() const { return _days; }
    const std::vector<SessionLine>& SessionLines() const { return _sessionLines; }
    int Sessions() const { return _sessions; }
    // The most sessions in a row that brought nothing new.
    int LongestPlateau() const { return _longestPlateau; }
    // Sessions without anything new at the end of the run.
    int CurrentPlateau() const { return _plateau; }

    // Talents unlocked plus talent milestones reached.
    static int TalentTiers(const VorlApp::GameData& data);
    // "prestige 3: 2:41 of play (day 2, session 5), stage 12, 1.25 k bolts", "day 2: ..." and,
    // for every plateau of two sessions or more, "plateau: sessions 41-43 (day 14-15), ..."
    // lines, each ended by "\n".
    std::string Text() const;

private:
    int Day() const { return static_cast<int>(_days.size()) + 1; }
    Standing StandingNow(const VorlApp::GameData& data) const;

    std::vector<PrestigeLine> _prestiges;
    std::vector<DayLine> _days;
    std::vector<SessionLine> _sessionLines;
    bool _started = false;
    int _lastPrestiges = 0;
    int _lastStage = 1;
    VorlLib::BigInt _lastBolts;
    // What counts as new: the bests at the end of the last session.
    int _bestStage = 1;
    int _bestJelly = 0;
    int _sessionBestStage = 1;
    int _sessionBestJelly = 0;
    int _tiers = -1;
    int _prestigesAtSessionStart = 0;
    int _sessions = 0;
    int _plateau = 0;
    int _longestPlateau = 0;
    double _sessionStartSeconds = 0.0;
    VorlLib::BigInt _sessionGoldAtStart;
    VorlLib::BigInt _sessionGoldCarryAtStart;
    VorlLib::BigInt _lastSessionGold;
    double _lastSessionMinutes = 0.0;
    VorlLib::BigInt _largestShown;
};

}  // namespace brume_sim
