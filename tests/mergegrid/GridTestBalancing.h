#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balancing/Balancing.h"

namespace VorlApp::GridTest {

// A small economy built in code, so the grid tests keep their numbers when the shipped data is
// retuned. Every value the tests compute by hand is here.
//
// Grid: 4 spawn slots (2 open), 8 regular slots (4 open).
// Card cost (level L, n cards bought): 10 n + 10 * 2^(L - 1) * 1.5^n, floored after the talent
//   factor: L1 n0 = 10, L1 n1 = 25, L2 n1 = 40, L1 n2 = 42 (42.5), L2 n2 = 65.
// Jelly health: 100 * 2^(L - 1) times the max-health talent value (1 + level).
// The Jelly sequence has 8 entries; entry 7 (levels 7, 15, ...) has no unit template.
// Restock: min(bought + buttons, 10) seconds; a bought card counts down 3 seconds.
// Talent values: restock speed v = level (speed 1 + level); initial level v = 1 + level (new
//   cards at level 1 + level); level plus one / two v = level (a chance of 1 from level 1);
//   card cost v = -0.1 level (factor 1 - 0.1 level); free card v = level; max health
//   v = 1 + level.
// Upgrade card: a card at the highest level gains 2 levels with chance 1, after 300 s.
struct Economy {
    static constexpr int kJellyEntries = 8;
    static constexpr int kLevelWithoutUnit = 7;

    Balancing balancing;

    BalancingFunctionCardCost cardCost;
    std::vector<std::unique_ptr<BalancingFunctionTalentSimple>> talentCurves;
    MergeGridBalancing mergeGrid;
    MergeSequencesBalancing sequences;
    MergeSequenceAttributes jellySequence;
    MergeSequenceAttributes potionSequence;
    std::vector<std::unique_ptr<MergeCardDefinition>> cardDefinitions;
    PlayerUnitBalancing jellyUnit;
    BattleConnector jellyConnector;
    EncounterUnitBalancing playerUnits;
    PlayerProgressionBalancing playerProgression;
    TalentsBalancing talents;
    UpgradeCardBalancing upgradeCard;
    TimeRewardBalancing timeRewards;
    RewardAttributes timeRewardGold;

    TalentAttributes restockSpeed;
    TalentAttributes initialLevel;
    TalentAttributes levelPlus1;
    TalentAttributes levelPlus2;
    TalentAttributes cardCostTalent;
    TalentAttributes cardForFree;
    TalentAttributes unitMaxHp;

    Economy() {
        cardCost.name = "CardCost";
        cardCost.StartValue = 10;
        cardCost.Addend = 10;
        cardCost.Scale = 1.5;

        mergeGrid.name = "MergeGrid";
        mergeGrid.NumInitialSpawnSlots = 2;
        mergeGrid.MaxSpawnSlots = 4;
        mergeGrid.NumInitialRegularSlots = 4;
        mergeGrid.MaxRegularSlots = 8;
        mergeGrid.HealthPotionBaseChance = 0.0f;
        mergeGrid.HealthPotionChanceCurve.keys = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        mergeGrid.HealthPotionAmountFalloff = 1.0f;
        mergeGrid.MaxPotions = -1;
        mergeGrid.BuyItem_RestockDuration = 10.0f;
        mergeGrid.BuyItem_CardCountdown = 3.0f;
        mergeGrid.BuyItem_CostFunction = &cardCost;

        jellyUnit.assetName = "Jelly";
        jellyUnit.health = VorlLib::BigInt(100);
        jellyConnector.name = "JellyConnector";
        jellyConnector.UnitType = UnitType::Jelly;
        jellyConnector.CustomBalancing = &jellyUnit;

        jellySequence.name = "JellySequence";
        for (int level = 1; level <= kJellyEntries; ++level) {
            auto definition = std::make_unique<MergeCardDefinition>();
            definition->name = "Jelly" + std::to_string(level);
            MergeSequenceAttributes::Entry entry;
            entry.GridDefinition = definition.get();
            entry.BattlePrefab = level == kLevelWithoutUnit ? nullptr : &jellyConnector;
            jellySequence.Entries.push_back(entry);
            cardDefinitions.push_back(std::move(definition));
        }
        potionSequence.name = "PotionSequence";
        potionSequence.Entries.push_back({});

        sequences.name = "MergeSequences";
        sequences.JellySequence = &jellySequence;
        sequences.HealthPotionSequence = &potionSequence;

        playerUnits.name = "PlayerUnits";
        playerUnits.LevelUpHealthFactor = 2.0f;

        upgradeCard.name = "UpgradeCard";
        upgradeCard.Entries = {{0, 2, 1.0f}};
        upgradeCard.CooldownInSeconds = 300.0f;

        timeRewards.name = "TimeRewards";
        timeRewardGold.name = "TimeRewardGold";
        timeRewards.GoldReward = &timeRewardGold;

        MakeTalent(restockSpeed, "GridRestockSpeed", 0.0, 1.0);
        MakeTalent(initialLevel, "InitialCardLevel", 1.0, 1.0);
        MakeTalent(levelPlus1, "LevelPlus1", 0.0, 1.0);
        MakeTalent(levelPlus2, "LevelPlus2", 0.0, 1.0);
        MakeTalent(cardCostTalent, "CardCost", 0.0, -0.1);
        MakeTalent(cardForFree, "CardForFree", 0.0, 1.0);
        MakeTalent(unitMaxHp, "UnitMaxHp", 1.0, 1.0);
        talents.name = "Talents";
        for (TalentAttributes* talent : {&restockSpeed, &initialLevel, &levelPlus1, &levelPlus2,
                                         &cardCostTalent, &cardForFree, &unitMaxHp}) {
            talents.Talents.push_back({1, talent});
        }

        balancing.PlayerProgression = &playerProgression;
        balancing.MergeSequences = &sequences;
        balancing.MergeGrid = &mergeGrid;
        balancing.PlayerUnits = &playerUnits;
        balancing.Talents = &talents;
        balancing.UpgradeCard = &upgradeCard;
        balancing.TimeRewards = &timeRewards;
    }

    Economy(const Economy&) = delete;
    Economy& operator=(const Economy&) = delete;

    // Health of a Jelly of `level` with the max-health talent at `talentLevel`.
    static VorlLib::BigInt JellyHp(int level, int talentLevel = 0) {
        double factor = 1.0;
        for (int i = 1; i < level; ++i) {
            factor *= 2.0;
        }
        factor *= 1.0 + talentLevel;
        if (factor == 1.0) {
            return VorlLib::BigInt(100);
        }
        return VorlLib::BigInt(100) * VorlLib::BigInt(factor);
    }

private:
    void MakeTalent(TalentAttributes& talent, const std::string& name, double start,
                    double perLevel) {
        auto curve = std::make_unique<BalancingFunctionTalentSimple>();
        curve->name = name + "Value";
        curve->StartValue = start;
        curve->IncreasePerLevel = perLevel;
        talent.name = name;
        talent.ValueFunction = curve.get();
        talentCurves.push_back(std::move(curve));
    }
};

}  // namespace VorlApp::GridTest
