/*
 * Checks the player's data against a fixed list of tutorials, counting those passed and noting a
 * reason for each of the others. Take only reads the data, so it can be called at any point of a
 * run. NotPassedText then joins the reasons for the summary.
 */
#include "sim/TutorialTally.h"

#include <algorithm>

#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "core/GameData.h"
#include "meta/Prestige.h"

namespace brume_sim {

namespace {

using VorlApp::Player;
using Feature = Player::UnlockedFeatures;
using Passed = Player::PassedTutorials;

// Whether the lines of the environment the player stands in have been said.
bool EnvironmentSeen(const VorlApp::GameData& data) {
    // Without stage data, or without an entry for the current stage, the environment is unknown
    // and counts as not seen.
    const VorlApp::Balancing* balancing = data.Balancing;
    if (balancing == nullptr || balancing->Stages == nullptr) {
        return false;
    }
    const auto* stage = VorlApp::StageBalancing::GetStageEnvironmentAttributes(
        *balancing->Stages, data.player.battle.stage.stageIndex);
    if (stage == nullptr) {
        return false;
    }
    // Environments are stored as numbers, hence the cast before the search.
    const auto& seen = data.player.seenEnvironments;
    return std::find(seen.begin(), seen.end(), static_cast<int32_t>(stage->Environment)) !=
           seen.end();
}

}  // namespace

TutorialTally TutorialTally::Take(const VorlApp::GameData& data) {
    const Player& player = data.player;
    TutorialTally tally;
    // Each call adds to exactly one side, so passed plus the size of notPassed is 7, the number of
    // calls below. The summary prints passed against kTutorials, so a new call must go with a
    // change there.
    auto count = [&](bool passed, const char* name, const char* why) {
        if (passed) {
            ++tally.passed;
        } else {
            tally.notPassed.push_back(std::string(name) + " (" + why + ")");
        }
    };
    count(player.HasPassed(Passed::MergeGrid), "MergeGrid",
          "no level-2 Jelly on the front row yet");
    count(player.HasPassed(Passed::Zap), "Zap",
          player.HasFeature(Feature::Zap) ? "not enough Zaps used yet" : "the Zap is still locked");
    count(player.HasPassed(Passed::Quests), "Quests",
          player.HasFeature(Feature::Quest) ? "under way" : "quests are still locked");
    // Bolts in hand or the Talents feature is enough for the first reason; "no Bolts earned yet"
    // needs both to be missing.
    count(player.HasPassed(Passed::Upgrades), "Upgrades",
          player.currencies.bolts > VorlLib::BigInt::zero || player.HasFeature(Feature::Talents)
              ? "no talent upgraded yet"
              : "no Bolts earned yet");
    count(player.HasPassed(Passed::AdBoosts), "AdBoosts",
          player.HasFeature(Feature::AdBoosts) ? "no ad boost watched yet"
                                               : "ad boosts are still locked");
    count(EnvironmentSeen(data), "Environments", "the lines of this environment not said yet");
    // The null tests must come first, as IsAvailable gets a dereferenced Prestige. It is passed
    // the stage number counted from 1, hence the + 1.
    const VorlApp::Balancing* balancing = data.Balancing;
    const bool prestigeOffered =
        balancing != nullptr && balancing->Prestige != nullptr &&
        VorlApp::Prestige::IsAvailable(*balancing->Prestige, player.battle.stage.stageIndex + 1,
                                       player.battle.numCompletedStagesInRun);
    // The reasons run from the furthest step back: hint already given, then prestige on offer,
    // then neither.
    count(player.HasPassed(Passed::Prestige), "Prestige",
          player.HasPassed(Passed::PrestigeUnlocked) ? "no prestige taken yet"
          : prestigeOffered                          ? "no hint yet (not stuck long enough)"
                                                     : "no prestige offered yet");
    return tally;
}

// Gives entries such as "Quests (under way)" separated by commas, or "none" when the list is
// empty.
std::string TutorialTally::NotPassedText() const {
    std::string text;
    for (const std::string& entry : notPassed) {
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text.empty() ? "none" : text;
}

}  // namespace brume_sim
