#pragma once

#include <array>
#include <string>
#include <vector>

#include "balancing/UnitType.h"

namespace VorlApp {

struct BattleConnector;

// How a card of one level looks on the grid.
struct MergeCardDefinition {
    std::string name;
    std::string Icon;
    std::string Name;
    std::string Description;
};

// What each level of one mergeable thing is, one entry per level from level 1.
struct MergeSequenceAttributes {
    struct Entry {
        const MergeCardDefinition* GridDefinition = nullptr;
        const BattleConnector* BattlePrefab = nullptr;          // optional (potions have none)
        std::array<float, 4> VfxColor{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA
    };

    std::string name;
    std::vector<Entry> Entries;

    // Entries[(level - 1) mod n]: levels past the last entry wrap around, so n entries serve
    // every level. None for an empty sequence.
    static const Entry* GetEntry(const MergeSequenceAttributes* sequence, int level);
};

struct MergeSequencesBalancing {
    // The grid's content types, values as saved in the grid slots.
    enum class ContentType : int {
        Empty = 0,
        BuyButton = 1,
        HealthPotion = 2,
        Jelly = 3,
        InstantTimeReward = 4
    };

    std::string name;
    const MergeSequenceAttributes* JellySequence = nullptr;
    const MergeSequenceAttributes* RobotAssaultSequence = nullptr;
    const MergeSequenceAttributes* RobotAreaSequence = nullptr;
    const MergeSequenceAttributes* RobotHeavySequence = nullptr;
    const MergeSequenceAttributes* RobotBoss1Sequence = nullptr;
    const MergeSequenceAttributes* HealthPotionSequence = nullptr;

    static const MergeSequenceAttributes* GetMergeSequence(const MergeSequencesBalancing& balancing,
                                                           ContentType contentType);
    static const MergeSequenceAttributes* GetMergeSequence(const MergeSequencesBalancing& balancing,
                                                           UnitType unitType);
    static const MergeSequenceAttributes::Entry* GetMergeSequenceEntry(
        const MergeSequencesBalancing& balancing, ContentType content, int level);
    static const MergeSequenceAttributes::Entry* GetMergeSequenceEntry(
        const MergeSequencesBalancing& balancing, UnitType unitType, int level);
};

}  // namespace VorlApp
