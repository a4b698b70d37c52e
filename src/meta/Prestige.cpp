/*
 * Computes the Bolts a prestige pays and the head start after it, from the balancing and the
 * battle position alone, with no state kept. The head start is a chain: the encounters to skip set
 * the Jelly levels, and the level of the outer Jellies sets the gold. A change to an early step
 * therefore moves every later figure.
 */
#include "meta/Prestige.h"

#include <algorithm>
#include <cmath>

#include "balancing/PrestigeBalancing.h"
#include "balancing/StageBalancing.h"

namespace VorlApp {

namespace {

// Balancing rounds halves to the even neighbour; std::nearbyint does so in the default rounding
// mode, which the game never changes.
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}
float RoundHalfEven(float value) {
    return std::nearbyint(value);
}

// A double to int that stays in range (a broken record must not overflow the level math).
int ClampToInt(double value) {
    if (!(value == value))
        return 0;  // NaN
    constexpr double kMax = 2147483647.0;
    constexpr double kMin = -2147483648.0;
    // Clamping has to come before the cast, since casting an out-of-range double to int is
    // undefined behaviour. Infinities end up at the limits.
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

}  // namespace

double Prestige::BoltsFunction(const PrestigeBalancing& balancing, int stageNumber) {
    // Stage 1 makes the exponent 0 and so pays BoltsStart itself, rounded: 2.5 becomes 2, and 3.5
    // becomes 4.
    return RoundHalfEven(balancing.BoltsStart *
                         std::pow(balancing.BoltsBase, balancing.BoltsScale * (stageNumber - 1.0)));
}

double Prestige::GetBoltsReward(const PrestigeBalancing& balancing,
                                const StageAttributes& stageAttributes, int stageNumber,
                                int encounterNumber, int) {
    double a = BoltsFunction(balancing, stageNumber);
    double b = BoltsFunction(balancing, stageNumber + 1);
    // A stage without encounters has no progress to pay (and must not divide by zero).
    float p = stageAttributes.NumEncounters > 0
                  ? static_cast<float>(encounterNumber) /
                        static_cast<float>(stageAttributes.NumEncounters)
                  : 0.0f;
    // With 100 Bolts for this stage, 140 for the next, a fraction of 0.5 and encounter 3 of 10,
    // the extra is 40 * 0.5 * 0.3 = 6 and the reward 106.
    double d = (b - a) * balancing.EncounterProgressFraction * p;
    return a + RoundHalfEven(d);
}

int Prestige::CalculateNumberOfEncountersToSkip(const PrestigeBalancing& balancing,
                                                const StageAttributes&, int, int,
                                                int totalEncounters) {
    // The percentage is used as a plain factor: 0.25 of 50 encounters is 12.5, which rounds to 12.
    // A SkipEncountersMin of 20 would win over that.
    float skipped =
        RoundHalfEven(balancing.SkipEncountersPercentage * static_cast<float>(totalEncounters));
    return std::max(balancing.SkipEncountersMin, ClampToInt(skipped));
}

std::array<int, 3> Prestige::CalculateJellyLevelsHeadStart(const PrestigeBalancing& balancing,
                                                           const StageAttributes& stageAttributes,
                                                           int stageNumber, int encounterNumber,
                                                           int totalEncounters, int minCardLvl) {
    int n = CalculateNumberOfEncountersToSkip(balancing, stageAttributes, stageNumber,
                                              encounterNumber, totalEncounters);
    // The skipped encounters are turned into cards and shared among three Jellies; the logarithm
    // adds a level each time x + 1 doubles. With 2 cards per encounter and 9 encounters, x is 6
    // and f about 2.81, which gives levels 2, 4, 2 if the minimum m is not higher.
    float x = balancing.HeadstartJellyCardsPerEncounter * static_cast<float>(n) / 3.0f;
    float f = std::log2(x + 1.0f);
    int m = balancing.HeadstartJellyMinExtraLevels + minCardLvl;
    // An x of -1 or less, or an infinite one, has no usable logarithm, so all three fall back to
    // the minimum level.
    if (!std::isfinite(f))
        return {m, m, m};
    float whole = std::floor(f);
    int outer = std::max(m, ClampToInt(whole));
    // The middle Jelly turns the fractional part into up to two extra levels.
    int middle = std::max(m, ClampToInt(std::floor(f + 2.0f * (f - whole))));
    return {outer, middle, outer};
}

VorlLib::BigInt Prestige::CalculateGoldHeadStart(const PrestigeBalancing& balancing,
                                                 const StageAttributes& stageAttributes,
                                                 int stageNumber, int encounterNumber,
                                                 int totalEncounters, int initialLvl) {
    std::array<int, 3> levels = CalculateJellyLevelsHeadStart(
        balancing, stageAttributes, stageNumber, encounterNumber, totalEncounters, initialLvl);
    // Uses the outer Jelly's level, not the higher middle one. At level 4 with 10 enemies, addend
    // 2, start 5 and scale 2, a is 3 and the gold 10 * (2 * 3 + 5 * 9) = 510. At level 1 the
    // addend still counts once, so the gold does not drop to nothing.
    double a = levels[0] - 1.0;
    double gold =
        balancing.GoldNumEnemies * (balancing.GoldAddend * std::max(a, 1.0) +
                                    balancing.GoldStart * std::pow(a, balancing.GoldScale));
    return VorlLib::BigInt(gold);
}

bool Prestige::IsAvailable(const PrestigeBalancing& balancing, int stageNumber,
                           int numCompletedStagesInRun) {
    return stageNumber >= balancing.SoftResetAvailableAtStage &&
           numCompletedStagesInRun >= balancing.SoftResetAvailableNumStagesPlayed;
}

}  // namespace VorlApp
