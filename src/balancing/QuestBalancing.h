#pragma once

#include <string>
#include <vector>

namespace VorlApp {

// A permanent boost of the run that completed quests raise.
struct QuestBoostDefinition {
    enum class Type : int { ZapDamage = 0, JellyDamage = 1, GoldPerCoinLoot = 2 };

    std::string name;  // asset name, the boost's id
    std::string Icon;
    std::string Name;
    Type BoostType = Type::ZapDamage;
    float BaseValue = 0.0f;

    const std::string& id() const { return name; }
};

// One quest: its goal (only the part of its type is used) and the boost it raises.
struct QuestDefinition {
    // The same values as the saved quest type.
    enum class QuestType : int {
        CompleteStage = 0,
        ReachLevel = 1,
        BuyUpgrade = 2,
        DefeatEnemies = 3,
        CollectGold = 4,
        ReachCardLevel = 5,
        Merge = 6,
        ZapEnemies = 7,
        CompleteEncounter = 8,
        None = 9,
    };

    struct CompleteStage {
        int stage = 0;
        int stageRange = 0;
    };
    struct CompleteEncounter {
        int stage = 0;
        int encounter = 0;
        int encounterRange = 0;
    };
    struct ReachLevel {
        int level = 0;
        int levelRange = 0;
    };
    // No goal of its own: any talent upgrade. The stage of its last offer check is kept by
    // the quest controller while the game runs; the record stays read-only.
    struct BuyUpgrade {};
    struct DefeatEnemies {
        int enemies = 0;
    };
    struct CollectGold {
        double percentage = 0.0;
    };
    struct ReachCardLevel {
        int levelRange = 0;
    };
    struct Merge {
        int numberOfCards = 0;
    };
    struct ZapEnemies {
        int numberOfZaps = 0;
    };

    // The asset's name, saved as the active quest's id.
    std::string name;
    QuestType questType = QuestType::None;
    CompleteStage completeStage;
    CompleteEncounter completeEncounter;
    ReachLevel reachLevel;
    BuyUpgrade buyUpgrade;
    DefeatEnemies defeatEnemies;
    CollectGold collectGold;
    ReachCardLevel reachCardLevel;
    Merge merge;
    ZapEnemies zapEnemies;
    const QuestBoostDefinition* questBoost = nullptr;
    float questBoostValue = 0.0f;

    const std::string& id() const { return name; }
};

// The quest list and the chance that a quest starts at a new encounter.
struct QuestBalancing {
    struct QuestEntry {
        int priority = 0;
        const QuestDefinition* questDefinition = nullptr;
    };

    std::string name;
    const QuestDefinition* FirstQuest = nullptr;
    float QuestChance = 0.5f;
    std::vector<QuestEntry> QuestEntries;
};

}  // namespace VorlApp
