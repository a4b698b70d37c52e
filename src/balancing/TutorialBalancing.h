#pragma once

#include <string>
#include <vector>

#include "balancing/StageBalancing.h"

namespace VorlApp {

// The advisor's lines: a tutorial step shows one entry of Sequences, clause after clause.
struct TutorialMonologue {
    enum class AdvisorMotion : int { Idle = 0, Approving = 1, Crazy = 2, Cute = 3 };

    struct Clause {
        std::string Sentences;  // one line of text
        AdvisorMotion Motion = AdvisorMotion::Idle;
    };
    struct Sentence {
        std::vector<Clause> Sentences;
    };
    struct Sequence {
        std::vector<Sentence> Sequences;
    };

    std::string name;
    Sequence Monologues;
};

struct EnvironmentMonologueEntry {
    VorlApp::Environment Environment = VorlApp::Environment::Lab;
    const TutorialMonologue* Monologue = nullptr;
};

// Tuning and texts of the seven tutorials.
struct TutorialBalancing {
    std::string name;
    int EncounterNumberUntilMergeTutorial = 1;
    int NumberOfZaps = 1;
    const TutorialMonologue* MergeGridTutorialMonologue = nullptr;
    const TutorialMonologue* ZapTutorialMonologue = nullptr;
    const TutorialMonologue* QuestTutorialMonologue = nullptr;
    const TutorialMonologue* UpgradesQuestTutorialMonologue = nullptr;
    const TutorialMonologue* AdBoostsTutorialMonologue = nullptr;
    const TutorialMonologue* PrestigeMonologue = nullptr;
    std::vector<EnvironmentMonologueEntry> EnvironmentMonologues;

    // How many sentences each tutorial's steps ask of its monologue: every one must exist, or
    // the advisor would repeat its last line where a step expects another.
    static constexpr int kMergeGridLines = 5;
    static constexpr int kZapLines = 1;
    static constexpr int kQuestLines = 1;
    static constexpr int kUpgradesLines = 3;
    static constexpr int kAdBoostsLines = 2;
    static constexpr int kPrestigeLines = 3;
    static constexpr int kEnvironmentLines = 1;

    // One text per monologue that has fewer sentences than its tutorial uses (or none at all).
    std::vector<std::string> MissingLines() const;
};

}  // namespace VorlApp
