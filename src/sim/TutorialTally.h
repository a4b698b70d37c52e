#pragma once

#include <string>
#include <vector>

namespace VorlApp {
class GameData;
}  // namespace VorlApp

namespace brume_sim {

// How far a player has come through the seven tutorials, for the run's summary: how many are
// passed, and for each other one why it is not (its feature still locked, or under way).
struct TutorialTally {
    static constexpr int kTutorials = 7;

    int passed = 0;
    // "Name (why)" of each tutorial not passed, in the tutorials' order.
    std::vector<std::string> notPassed;

    static TutorialTally Take(const VorlApp::GameData& data);
    // "Prestige (no prestige offered yet), AdBoosts (...)", or "none".
    std::string NotPassedText() const;
};

}  // namespace brume_sim
