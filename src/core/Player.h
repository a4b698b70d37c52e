#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Event.h"
#include "balancing/UnitType.h"
#include "core/BigInt.h"

namespace VorlApp {

struct RecordType;
struct Balancing;
struct PlayerProgressionBalancing;
struct RewardAttributes;
struct AdBoostDefinition;
struct QuestBoostDefinition;
class Unit;

// A local calendar day, the unit the daily ad counters reset by.
struct CalendarDay {
    int dayOfYear = 0;  // 1..366
    int year = 0;

    // The day a tick count (100 ns steps since 0001-01-01) falls on. The daily counters go by
    // the player's local date: pass the local time, not UTC.
    static CalendarDay FromTicks(int64_t localTicks);

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// Everything that survives a restart. Its JSON form is the save file: keys are the field names
// in declaration order (the tables in Player.cpp), nested records are objects.
//
// Lists whose entries other objects keep references to (talents, grid slots) are deques, so
// that appending an entry never moves the ones already there.
struct Player {
    // Features unlocked by rewards (a bit set).
    enum class UnlockedFeatures : int32_t {
        None = 0,
        Zap = 1,
        Quest = 2,
        AdBoosts = 4,
        UpgradeCard = 8,
        OfflineTimeRewards = 16,
        InstantTimeRewards = 32,
        Talents = 64,
    };
    static constexpr int32_t kAllUnlockedFeatures = 127;

    // Tutorials done (a bit set).
    enum class PassedTutorials : int32_t {
        None = 0,
        MergeGrid = 1,
        Zap = 2,
        Quests = 4,
        Upgrades = 8,
        AdBoosts = 16,
        AdBoostsUnlocked = 32,
        Prestige = 64,
        PrestigeUnlocked = 128,
    };
    static constexpr int32_t kAllPassedTutorials = 255;

    // The only save format this build reads.
    static constexpr int kCurrentVersion = 4;

    struct Currencies {
        VorlLib::BigInt gold;
        VorlLib::BigInt bolts;
        VorlLib::BigInt gems;
        bool initialCurrencyWasGiven = false;

        static const RecordType& Fields();
        friend bool operator==(const Currencies&, const Currencies&) = default;
    };

    struct Progression {
        // Created with the record; copies of the record share it. Not saved.
        std::shared_ptr<Event> LevelChanged = std::make_shared<Event>();
        // Not saved: recomputed from `xp` by PlayerProgression.
        int32_t level = 0;
        int32_t maxSeenPlayerLevel = 0;
        int32_t maxSeenJellyLevel = 0;
        int32_t xp = 0;

        static const RecordType& Fields();
        // The saved values and the level; the event is not a value.
        friend bool operator==(const Progression& a, const Progression& b) {
            return a.level == b.level && a.maxSeenPlayerLevel == b.maxSeenPlayerLevel &&
                   a.maxSeenJellyLevel == b.maxSeenJellyLevel && a.xp == b.xp;
        }
    };

    struct TalentSaveData {
        std::string id;  // the talent's name
        int32_t level = 0;

        static const RecordType& Fields();
        friend bool operator==(const TalentSaveData&, const TalentSaveData&) = default;
    };

    struct MergeGrid {
        enum class ContentType : int32_t {
            Empty = 0,
            BuyButton = 1,
            HealthPotion = 2,
            Jelly = 3,
            InstantTimeReward = 4,
        };

        // The highest card level: far beyond anything a run reaches, and small enough that no
        // rule that walks, indexes or adds to levels can overflow or exhaust memory. The save
        // reader clamps to it and merging stops there.
        static constexpr int32_t kMaxCardLevel = 10'000;
        // The most slots the save keeps per list; the balancing data may open no more.
        static constexpr int32_t kMaxSlotsPerList = 256;

        struct SlotSaveData {
            int32_t id = 0;
            ContentType content = ContentType::Empty;
            int32_t level = 0;
            VorlLib::BigInt maxHp;
            VorlLib::BigInt currentHp;
            VorlLib::BigInt goldCost;
            float countdownTime = 0.0f;
            float countdownDuration = 0.0f;
            bool wasMerged = false;

            static const RecordType& Fields();
            friend bool operator==(const SlotSaveData&, const SlotSaveData&) = default;
        };

        int32_t numInitialCards = 1;
        float createCardTimer = 0.0f;
        float createInstantTimeRewardCardTimer = 0.0f;
        float createBrokeInstantTimeRewardCardTimer = 0.0f;
        float timeBroke = 0.0f;
        bool isBrokeTimeReward = false;
        int32_t numCardsBought = 0;
        int32_t rewardedSpawnSlots = 0;
        int32_t rewardedRegularSlots = 0;
        std::deque<SlotSaveData> spawnSlots;
        std::deque<SlotSaveData> regularSlots;

        // The highest level of a Jelly on either list; 0 when there is none.
        int GetMaxJellyLvl() const;
        // True when no spawn slot has health above 0 (also for an empty list).
        bool IsDefeated() const;

        static const RecordType& Fields();
        friend bool operator==(const MergeGrid&, const MergeGrid&) = default;
    };

    struct Battle {
        // The most units the save keeps per list (a wave's Bots, the Jellies' places), and the
        // most enemy sets it remembers as played in a stage.
        static constexpr int32_t kMaxUnitsPerList = 256;
        static constexpr int32_t kMaxPlayedSets = 1'024;
        // The highest saved stage index.
        static constexpr int32_t kMaxStageIndex = 100'000;

        struct Stage {
            int32_t stageIndex = 0;
            int32_t encounterIndex = 0;
            // Entry n - 1 counts the victories of stage number n.
            std::vector<int32_t> stageVictories;
            std::vector<int32_t> playedSets;

            // Stage numbers count from 1; numbers below 1 are ignored.
            void CountStageVictory(int stageNumber);
            int GetNumStageVictories(int stageNumber) const;

            static const RecordType& Fields();
            friend bool operator==(const Stage&, const Stage&) = default;
        };

        struct UnitSaveData {
            int32_t id = -1;
            // `Unit.Type` of the battle.
            UnitType type = UnitType::Jelly;
            int32_t level = 1;
            int32_t positionIndex = 0;
            VorlLib::BigInt hp;
            // The live unit; not saved.
            Unit* unit = nullptr;
            // Not saved.
            bool isUpgrading = false;

            static const RecordType& Fields();
            friend bool operator==(const UnitSaveData&, const UnitSaveData&) = default;
        };

        int32_t numCompletedEncounters = 0;
        int32_t numCompletedStagesInRun = 0;
        int32_t timesDefeatedInRun = 0;
        int32_t numPrestigeConverts = 0;
        Stage stage;
        std::vector<UnitSaveData> playerUnits;
        std::vector<UnitSaveData> enemyUnits;

        // Empties both unit lists, restarts the stage's encounters; counters stay.
        void Reset();

        static const RecordType& Fields();
        friend bool operator==(const Battle&, const Battle&) = default;
    };

    struct Zap {
        float currentZapEnergy = 10.0f;

        static const RecordType& Fields();
        friend bool operator==(const Zap&, const Zap&) = default;
    };

    struct Statistic {
        // Length of the card level array at creation, and the step it grows by.
        static constexpr int kCardLevelBlock = 20;

        int32_t completedStages = 0;
        int32_t numBoughtTalentUpgrades = 0;
        int32_t defeatedEnemies = 0;
        int32_t numberOfTimesLost = 0;
        // Gold earned over the player's whole life. A coin far below the total's last digit
        // would vanish in the sum, so it waits in totalGoldEarnedCarry until the gold there
        // counts: the two together never lose a coin (see AddGoldEarned).
        VorlLib::BigInt totalGoldEarned;
        int32_t numCardsMerged = 0;
        int32_t numZapUsages = 0;
        int32_t numCompletedQuests = 0;
        int32_t adsWatched = 0;
        int32_t adsWatchedToday = 0;
        int32_t adsOffered = 0;
        int32_t adsOfferedToday = 0;
        // Entry L counts how often a card of level L was reached by merging.
        std::vector<int32_t> totalNumberOfCardLevelsReached =
            std::vector<int32_t>(kCardLevelBlock, 0);
        int32_t dayLastPlayed = 0;
        int32_t yearLastPlayed = 0;
        // Earned gold too small yet to show in totalGoldEarned. Saves from before it read as 0.
        VorlLib::BigInt totalGoldEarnedCarry;

        // Adds `gold` to the running total: whatever the total cannot hold yet stays in the
        // carry, and moves over once it is large enough to count there.
        void AddGoldEarned(const VorlLib::BigInt& gold);
        // Gold earned since the total and the carry were `startTotal` and `startCarry`
        // (0 when they were higher than now).
        VorlLib::BigInt GoldEarnedSince(const VorlLib::BigInt& startTotal,
                                        const VorlLib::BigInt& startCarry) const;
        // Clears the daily ad counters when `today` is not the day last played.
        void ResetIfNewDay(const CalendarDay& today);
        void RecordAdsWatched(const CalendarDay& today);
        void RecordAdsOffered(const CalendarDay& today);
        // Counts one card reached at `mergedCardLevel` (negative levels are ignored).
        void RecordCardLevel(int mergedCardLevel);
        // 0 for levels outside the array.
        int GetCardLevel(int mergedCardLevel) const;
        void ResetCardLevels();

        static const RecordType& Fields();
        friend bool operator==(const Statistic&, const Statistic&) = default;
    };

    struct CompoundBoosts {
        float zapDamageMultiplier = 1.0f;
        float secondsPerAutoZap = 0.0f;
        float jellyDamageMultiplier = 1.0f;
        float jellyAttackSpeedMultiplier = 1.0f;
        float goldPerCoinMultiplier = 1.0f;

        static const RecordType& Fields();
        friend bool operator==(const CompoundBoosts&, const CompoundBoosts&) = default;
    };

    struct Ads {
        // `AdBoostDefinition.Type`, by value.
        enum class BoostType : int32_t { AutoZap = 0, JellySpeed = 1, GoldPerCoinLoot = 2 };

        struct AdBoosts {
            float autoZapsPerSecond = 0.0f;
            float jellyAttackSpeedMultiplier = 1.0f;
            float goldPerCoinMultiplier = 1.0f;

            // Sets the boost's field from `value`. A value that is not a finite number is
            // refused with a warning and the field keeps its value.
            void ApplyBoost(const AdBoostDefinition& boost, float value);
            void ApplyBoost(BoostType type, float value);

            static const RecordType& Fields();
            friend bool operator==(const AdBoosts&, const AdBoosts&) = default;
        };

        AdBoosts addBoosts;
        double adBoostActiveSeconds = 0.0;

        static const RecordType& Fields();
        friend bool operator==(const Ads&, const Ads&) = default;
    };

    struct Quest {
        enum class QuestType : int32_t {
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

        // `QuestBoostDefinition.Type`, by value.
        enum class BoostType : int32_t { ZapDamage = 0, JellyDamage = 1, GoldPerCoinLoot = 2 };

        struct QuestBoosts {
            float zapMultiplier = 1.0f;
            float jellyDamageMultiplier = 1.0f;
            float goldPerCoinMultiplier = 1.0f;

            // The boost's field grows by BaseValue x rewardedValue; a product that is not a
            // finite number is refused with a warning.
            void ApplyBoost(const QuestBoostDefinition& boost, float rewardedValue);
            void ApplyBoost(BoostType type, float baseValue, float rewardedValue);
            void Reset();

            static const RecordType& Fields();
            friend bool operator==(const QuestBoosts&, const QuestBoosts&) = default;
        };

        struct QuestObjectives {
            int32_t currentUpgrades = 0;
            int32_t currentDefeatedEnemies = 0;
            VorlLib::BigInt goldToCollect;
            VorlLib::BigInt currentGoldEarned;
            int32_t cardLevelToReach = 0;
            int32_t numberOfReachedCardLevel = 0;
            int32_t currentMerges = 0;
            int32_t currentZaps = 0;
            // The statistic's totalGoldEarnedCarry when the quest started, beside
            // currentGoldEarned. Saves from before it read as 0.
            VorlLib::BigInt currentGoldEarnedCarry;

            static const RecordType& Fields();
            friend bool operator==(const QuestObjectives&, const QuestObjectives&) = default;
        };

        // Name of the active quest; "" means none.
        std::string activeQuestID;
        QuestBoosts activeQuestBoosts;
        QuestObjectives questObjectives;

        static const RecordType& Fields();
        friend bool operator==(const Quest&, const Quest&) = default;
    };

    // Built in one place (Player.cpp) rather than member by member wherever a fresh record is
    // made: every member has its initialiser, and the built-in copies and moves stay.
    Player();

    int32_t version = kCurrentVersion;
    std::string playerId;
    bool hasAcceptedPrivacyPolicy = false;
    bool hasCompletedTutorial = true;
    bool enableMusic = true;
    bool enableSound = true;
    // How the screens write big numbers: a VorlLib::BigIntegerFormat::Notation (0 the game's
    // suffixes, 1 scientific, 2 engineering). Saves from before the choice read as 0.
    int32_t numberNotation = 0;
    int32_t lifeTimeSeconds = 0;
    int64_t timeStampOfLastSaveInSeconds = 0;
    float offlineTimeInSeconds = 0.0f;
    Currencies currencies;
    Progression progression;
    // The save keeps at most kMaxTalents entries.
    std::deque<TalentSaveData> talents;
    static constexpr int32_t kMaxTalents = 1'024;
    MergeGrid mergeGrid;
    Battle battle;
    Zap zap;
    Statistic statistic;
    CompoundBoosts compoundBoosts;
    Ads ads;
    Quest quest;
    UnlockedFeatures unlockedFeatures = UnlockedFeatures::None;
    PassedTutorials passedTutorials = PassedTutorials::None;
    std::vector<int32_t> seenEnvironments;
    // The graphics level the player picked in the settings (Low 0 .. Ultra 3), or
    // kAutomaticQuality: the level the machine's benchmark measured. Saves from before the
    // choice existed have no key and stay automatic.
    static constexpr int32_t kAutomaticQuality = -1;
    int32_t qualityOverride = kAutomaticQuality;

    // Recomputes the level and, once per player, hands out the initial currencies.
    void Init(const Balancing& balancing);
    void GiveGold(const VorlLib::BigInt& gold);
    void GiveRewards(const RewardAttributes& reward, float multiplier);
    // The first bought talent with this id (ordinal comparison), or null.
    TalentSaveData* FindTalent(std::string_view id);
    const TalentSaveData* FindTalent(std::string_view id) const;

    bool HasFeature(UnlockedFeatures feature) const;
    bool HasPassed(PassedTutorials tutorial) const;

    // Repairs what the field readers cannot see alone: Jellies below level 1, slot ids that are
    // negative or used twice, a card level array shorter than the rules need. Each repair is
    // described in `warnings`.
    void Normalize(std::vector<std::string>& warnings);

    static const RecordType& Fields();
    friend bool operator==(const Player&, const Player&) = default;
};

constexpr Player::UnlockedFeatures operator|(Player::UnlockedFeatures a,
                                             Player::UnlockedFeatures b) {
    return static_cast<Player::UnlockedFeatures>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr Player::PassedTutorials operator|(Player::PassedTutorials a, Player::PassedTutorials b) {
    return static_cast<Player::PassedTutorials>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Operations on Player.Progression.
struct PlayerProgression {
    static void Init(Player::Progression& progression, const PlayerProgressionBalancing& balancing);
    // Adds max(xp, 0) and recomputes the level.
    static void AddXP(Player::Progression& progression, const PlayerProgressionBalancing& balancing,
                      int xp);
};

}  // namespace VorlApp
