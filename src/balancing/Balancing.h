#pragma once

#include <memory>

#include "balancing/AdBoostsBalancing.h"
#include "balancing/AssetTable.h"
#include "balancing/AudioEvent.h"
#include "balancing/BalancingFunction.h"
#include "balancing/BulletPattern.h"
#include "balancing/CardProgressionBalancing.h"
#include "balancing/CoinsBalancing.h"
#include "balancing/CurrencyBalancing.h"
#include "balancing/EncounterBalancing.h"
#include "balancing/EncounterUnitBalancing.h"
#include "balancing/MergeGridBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/ProjectileAttributes.h"
#include "balancing/QuestBalancing.h"
#include "balancing/RewardAttributes.h"
#include "balancing/SkillAttributes.h"
#include "balancing/StageBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "balancing/TimeRewardBalancing.h"
#include "balancing/TutorialBalancing.h"
#include "balancing/UnitBalancing.h"
#include "balancing/UnitType.h"
#include "balancing/UpgradeCardBalancing.h"
#include "balancing/ZapBalancing.h"
#include "core/BigInt.h"
#include "engine/Sequencer.h"
#include "engine/Synthesiser.h"

namespace VorlApp {

// Every asset of the balancing data, by record type. The root's fields and every reference
// between records point into these tables; they live as long as the root.
struct BalancingAssets {
    AssetTable<BalancingFunction> functions{"BalancingFunction"};
    AssetTable<RewardAttributes> rewards{"RewardAttributes"};
    AssetTable<CurrencyDefinition> currencyDefinitions{"CurrencyDefinition"};
    AssetTable<CurrencyBalancing> currencies{"CurrencyBalancing"};
    AssetTable<CoinsBalancing> coins{"CoinsBalancing"};
    AssetTable<MergeGridBalancing> mergeGrids{"MergeGridBalancing"};
    AssetTable<MergeCardDefinition> cardDefinitions{"MergeCardDefinition"};
    AssetTable<MergeSequenceAttributes> mergeSequences{"MergeSequenceAttributes"};
    AssetTable<MergeSequencesBalancing> mergeSequenceSets{"MergeSequencesBalancing"};
    AssetTable<CardProgressionBalancing> cardProgressions{"CardProgressionBalancing"};
    AssetTable<PlayerProgressionBalancing> playerProgressions{"PlayerProgressionBalancing"};
    AssetTable<UpgradeCardBalancing> upgradeCards{"UpgradeCardBalancing"};
    AssetTable<TalentAttributes> talents{"TalentAttributes"};
    AssetTable<TalentsBalancing> talentLists{"TalentsBalancing"};
    AssetTable<AudioEvent> audioEvents{"AudioEvent"};
    AssetTable<MusicTrackAttributes> musicTracks{"MusicTrackAttributes"};
    // The game's own sounds and music, made by its synthesiser at start-up.
    AssetTable<engine::SynthClip> synthClips{"SynthClip"};
    AssetTable<engine::MusicPattern> musicPatterns{"MusicPattern"};
    AssetTable<SkillAttributes> skills{"SkillAttributes"};
    AssetTable<ProjectileAttributes> projectiles{"ProjectileAttributes"};
    AssetTable<BulletPattern> bulletPatterns{"BulletPattern"};
    // Bots and Jellies alike; the Jellies' records are also in playerUnits.
    AssetTable<UnitBalancing> units{"UnitBalancing"};
    AssetTable<PlayerUnitBalancing> playerUnits{"PlayerUnitBalancing"};
    AssetTable<BattleConnector> connectors{"BattleConnector"};
    AssetTable<EncounterEnemySet> enemySets{"EncounterEnemySet"};
    AssetTable<EncounterEnemyCollection> enemyCollections{"EncounterEnemyCollection"};
    AssetTable<EncounterBalancing> encounters{"EncounterBalancing"};
    AssetTable<EncounterUnitBalancing> encounterUnits{"EncounterUnitBalancing"};
    AssetTable<StageBalancing> stages{"StageBalancing"};
    AssetTable<ZapBalancing> zaps{"ZapBalancing"};
    AssetTable<QuestBoostDefinition> questBoosts{"QuestBoostDefinition"};
    AssetTable<QuestDefinition> questDefinitions{"QuestDefinition"};
    AssetTable<QuestBalancing> quests{"QuestBalancing"};
    AssetTable<PrestigeBalancing> prestiges{"PrestigeBalancing"};
    AssetTable<TimeRewardBalancing> timeRewards{"TimeRewardBalancing"};
    AssetTable<AdBoostDefinition> adBoostDefinitions{"AdBoostDefinition"};
    AssetTable<AdBoostsBalancing> adBoosts{"AdBoostsBalancing"};
    AssetTable<TutorialMonologue> monologues{"TutorialMonologue"};
    AssetTable<TutorialBalancing> tutorials{"TutorialBalancing"};
};

// The root of the balancing data ("GrubbBalancing"): read-only, loaded once at start. After a
// successful load every field below is set.
struct Balancing {
    Balancing() = default;
    Balancing(const Balancing&) = delete;
    Balancing& operator=(const Balancing&) = delete;

    const PlayerProgressionBalancing* PlayerProgression = nullptr;
    const CardProgressionBalancing* JellyProgression = nullptr;
    const MergeSequencesBalancing* MergeSequences = nullptr;
    const MergeGridBalancing* MergeGrid = nullptr;
    const StageBalancing* Stages = nullptr;
    // Level scaling of the player's Jellies.
    const EncounterUnitBalancing* PlayerUnits = nullptr;
    const CurrencyBalancing* currencies = nullptr;
    const CoinsBalancing* Coins = nullptr;
    const TalentsBalancing* Talents = nullptr;
    const ZapBalancing* Zap = nullptr;
    const QuestBalancing* Quest = nullptr;
    const UpgradeCardBalancing* UpgradeCard = nullptr;
    const AdBoostsBalancing* AdBoosts = nullptr;
    const TimeRewardBalancing* TimeRewards = nullptr;
    const TutorialBalancing* Tutorials = nullptr;
    const PrestigeBalancing* Prestige = nullptr;

    BalancingAssets assets;

    // The unit's maximum health (despite the name, not a factor): health * (h * t) with h the
    // level factor and t the max-health talent (1 for Bots); health itself when h * t is
    // exactly 1. The product is worked in double and converted once, so high levels
    // saturate instead of reaching infinity.
    static VorlLib::BigInt CalcUnitMaxHPMultiplier(
        const UnitBalancing& unitBalancing, UnitFaction unitFaction, int unitLevel,
        const TalentsBalancing& talentsBalancing, const TalentAttributes* talent, int talentLevel,
        const EncounterUnitBalancing& encounterBalancing);
    // Factor on the unit's damage: the level factor, times the damage talent and the Jelly
    // boost for the player's side. In double for the same reason as the health; turn it into
    // a BigInt once (BigInt(double)) before multiplying damage by it.
    static double CalcUnitDamageMultiplier(UnitFaction unitFaction, int unitLevel,
                                           const TalentsBalancing& talentsBalancing,
                                           const TalentAttributes* talent, int talentLevel,
                                           const EncounterUnitBalancing& encounterBalancing,
                                           float jellyBoostDamageMultiplier);
    // 1 for any faction but Player; for Player the attack-speed talent times the Jelly boost.
    static float CalcUnitAttackSpeedMultiplier(UnitFaction unitFaction, int unitLevel,
                                               const TalentsBalancing& talentsBalancing,
                                               const TalentAttributes* talent, int talentLevel,
                                               const EncounterUnitBalancing& encounterBalancing,
                                               float jellyBoostAttackSpeedMultiplier);
};

}  // namespace VorlApp
