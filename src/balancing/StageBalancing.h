#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigInt.h"

namespace VorlApp {

class BalancingFunction;
struct EncounterBalancing;
struct EncounterUnitBalancing;
struct MusicTrackAttributes;

// One stage: how many encounters, which Bots, how strong, and its Bolts.
struct StageAttributes {
    int NumEncounters = 1;
    const EncounterBalancing* Encounter = nullptr;
    const EncounterUnitBalancing* EnemyUnits = nullptr;
    // Evaluate(stageNumber, numberOfPrestigeConverts).
    const BalancingFunction* BoltsReward = nullptr;
};

// The stages after the authored list, made from a formula when the data is loaded, so a long
// game keeps meeting stages of its own instead of the last one over and over: `Count` stages,
// the k-th of them (k = 0 right after the list) with
// min(`MaxEncounters`, `NumEncounters` + floor(`NumEncountersPerStage` * k)) encounters of
// `Encounter`; their Bots are `EnemyUnits` (whose levels grow with the stage number) and
// their Bolts `BoltsReward`. Past them the last one is used again.
struct LaterStagesAttributes {
    int Count = 0;
    int NumEncounters = 1;
    double NumEncountersPerStage = 0.0;
    int MaxEncounters = 1;
    const EncounterBalancing* Encounter = nullptr;
    const EncounterUnitBalancing* EnemyUnits = nullptr;
    const BalancingFunction* BoltsReward = nullptr;

    // The encounters of the k-th later stage (k from 0).
    int CalcNumEncounters(int k) const;
    // The k-th later stage.
    StageAttributes Make(int k) const;
};

// The battle scenes the stages take turns in.
enum class Environment : int { Lab = 0, City = 1, Beach = 2, Airport = 3, Harbor = 4, Glacier = 5 };
// Every environment, in the order of their values.
inline constexpr std::array kAllEnvironments{Environment::Lab,    Environment::City,
                                             Environment::Beach,  Environment::Airport,
                                             Environment::Harbor, Environment::Glacier};

struct StageEnvironmentAttributes {
    VorlApp::Environment Environment = VorlApp::Environment::Lab;
    const MusicTrackAttributes* ChapterTrack = nullptr;
    const MusicTrackAttributes* AmbientTrack = nullptr;
};

// The list of stages (index 0 is stage 1) and their environments.
struct StageBalancing {
    std::string name;
    double FirstTimeBoltsMultiplier = 2.0;
    std::vector<VorlApp::StageAttributes> StageAttributes;
    std::vector<VorlApp::StageEnvironmentAttributes> StageEnvironmentAttributes;
    // The formula of the stages past the authored ones; the loader appends them to
    // `StageAttributes`, so everything that asks for a stage finds them there.
    std::optional<LaterStagesAttributes> LaterStages;
    // How many of `StageAttributes` were authored (the rest are the later stages).
    int NumAuthoredStages = 0;

    // "Lab_Stage_1", "City_Stage_1", "Beach_Stage_1", "Airport_Stage_1"; empty for a value
    // outside the enumeration.
    static std::string_view GetEnvironmentSceneName(VorlApp::Environment environment);
    // Bolts for completing stage `stageNumber`. `numberStageVictories` counts the victories
    // over this stage including the one being paid, so the first completion (count 1) is the
    // one that earns FirstTimeBoltsMultiplier. The product is truncated in double and handed
    // over as an exact whole BigInt: the default curve passes the int range near stage 87,
    // and a 32-bit result would wrap to a negative number there.
    static VorlLib::BigInt CalcStageBoltRewards(const StageBalancing& balancing, int stageNumber,
                                                int numberStageVictories,
                                                int numberOfPrestigeConverts);
    static int CalculateNumberOfEncounters(const StageBalancing& balancing, int stageNumber);
    // The entry at stageIndex clamped to the list: later stages reuse the last entry. None for
    // an empty list (the loader refuses one).
    static const VorlApp::StageAttributes* GetStageAttributes(const StageBalancing& balancing,
                                                              int stageIndex);
    // The entry at stageIndex modulo the list: environments repeat in order.
    static const VorlApp::StageEnvironmentAttributes* GetStageEnvironmentAttributes(
        const StageBalancing& balancing, int stageIndex);
};

}  // namespace VorlApp
