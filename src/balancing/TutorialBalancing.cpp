/*
 * Compares the tutorial monologues with the number of sentences their steps use and gathers a
 * readable text for each shortfall. MissingLines names the monologues and their needed counts, and
 * Check appends at most one problem for each, so an empty result means the check passed.
 */
#include "balancing/TutorialBalancing.h"

namespace VorlApp {

namespace {

void Check(std::vector<std::string>& problems, const std::string& tutorial,
           const TutorialMonologue* monologue, int needed) {
    if (monologue == nullptr) {
        problems.push_back(tutorial + ": no monologue");
        return;
    }
    // Counts the entries a step can show, not the clauses inside them: 3 entries where 5 are
    // needed is a problem, while surplus entries are accepted.
    const auto have = static_cast<int>(monologue->Monologues.Sequences.size());
    if (have < needed) {
        problems.push_back(tutorial + ": monologue \"" + monologue->name + "\" has " +
                           std::to_string(have) + " of the " + std::to_string(needed) +
                           " sentences its steps use");
    }
}

}  // namespace

std::vector<std::string> TutorialBalancing::MissingLines() const {
    std::vector<std::string> problems;
    Check(problems, "MergeGridTutorialMonologue", MergeGridTutorialMonologue, kMergeGridLines);
    Check(problems, "ZapTutorialMonologue", ZapTutorialMonologue, kZapLines);
    Check(problems, "QuestTutorialMonologue", QuestTutorialMonologue, kQuestLines);
    Check(problems, "UpgradesQuestTutorialMonologue", UpgradesQuestTutorialMonologue,
          kUpgradesLines);
    Check(problems, "AdBoostsTutorialMonologue", AdBoostsTutorialMonologue, kAdBoostsLines);
    Check(problems, "PrestigeMonologue", PrestigeMonologue, kPrestigeLines);
    // Only listed environments are checked; one without an entry is not reported. The label
    // carries the enum's number, so Beach appears as 2.
    for (const EnvironmentMonologueEntry& entry : EnvironmentMonologues) {
        Check(problems,
              "EnvironmentMonologues[" + std::to_string(static_cast<int>(entry.Environment)) + "]",
              entry.Monologue, kEnvironmentLines);
    }
    return problems;
}

}  // namespace VorlApp
