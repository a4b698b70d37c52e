#pragma once

#include <string>

namespace VorlApp {

// When a prestige is offered, the Bolts it pays and the head start it gives.
struct PrestigeBalancing {
    std::string name;
    int SoftResetAvailableAtStage = 1;
    int SoftResetAvailableNumStagesPlayed = 0;
    int TimesDefeatedHint = 0;
    float TimeBrokeSecondsHint = 0.0f;
    double BoltsStart = 15.0;
    double BoltsBase = 2.0;
    double BoltsScale = 0.5;
    float EncounterProgressFraction = 0.5f;
    int SkipEncountersMin = 10;
    float SkipEncountersPercentage = 0.4f;
    float HeadstartJellyCardsPerEncounter = 10.0f;
    int HeadstartJellyMinExtraLevels = 1;
    double GoldStart = 10.0;
    double GoldScale = 2.0;
    double GoldAddend = 10.0;
    double GoldNumEnemies = 20.0;
};

}  // namespace VorlApp
