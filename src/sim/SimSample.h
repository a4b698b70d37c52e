#pragma once

#include <string>

#include "core/BigInt.h"

namespace VorlApp {
class GameData;
}

namespace brume_sim {

// Where the run stands at one moment: the numbers a balance chart follows over time.
struct SimSample {
    double gameSeconds = 0.0;
    VorlLib::BigInt gold;
    VorlLib::BigInt bolts;
    VorlLib::BigInt gems;
    // Numbers count from 1, as the player sees them.
    int stage = 1;
    int encounter = 1;
    int playerLevel = 0;
    int topJellyLevel = 0;
    int merges = 0;
    int cardsBought = 0;
    int questsCompleted = 0;
    // The day of the calendar (from 1) and the session of play (from 1; a continuous run is
    // one session a day), and the prestiges so far: where a chart marks its boundaries.
    int day = 1;
    int session = 1;
    int prestiges = 0;

    static SimSample Take(const VorlApp::GameData& data, double gameSeconds);

    // The CSV file's first line, and one row of it (no line ends). Amounts are plain numbers so
    // any plotting tool reads them.
    static std::string CsvHeader();
    std::string CsvRow() const;

    friend bool operator==(const SimSample&, const SimSample&) = default;
};

}  // namespace brume_sim
