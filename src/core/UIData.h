#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/EventWithData.h"
#include "core/BigInt.h"

namespace VorlApp {

struct RecordType;
struct RewardAttributes;
struct MergeCardDefinition;
struct TalentAttributes;
struct AdBoostDefinition;
struct QuestDefinition;

// What the popups and pages show, filled by the game rules before the view opens. Each record
// is the `UIData` of the view it names (the view classes alias them as their nested `UIData`).
// Balancing assets are referenced, never owned.

// `UILevelUpPopup.UIData`.
struct UILevelUpPopupUIData {
    int32_t playerLevel = 0;
    const RewardAttributes* reward = nullptr;

    static const RecordType& Fields();
    friend bool operator==(const UILevelUpPopupUIData&, const UILevelUpPopupUIData&) = default;
};

// `UIStageCompletePopup.UIData`.
struct UIStageCompletePopupUIData {
    int32_t stageNumber = 0;
    VorlLib::BigInt bolts;
    // The talent this stage's first victory unlocks, or null.
    const TalentAttributes* talent = nullptr;

    static const RecordType& Fields();
    friend bool operator==(const UIStageCompletePopupUIData&,
                           const UIStageCompletePopupUIData&) = default;
};

// `UINewCardDiscoveredPopup.UIData`.
struct UINewCardDiscoveredPopupUIData {
    const MergeCardDefinition* cardDefinition = nullptr;
    const RewardAttributes* reward = nullptr;
    int32_t cardLevel = 0;

    static const RecordType& Fields();
    friend bool operator==(const UINewCardDiscoveredPopupUIData&,
                           const UINewCardDiscoveredPopupUIData&) = default;
};

// `UIAdBoostsPage.Segment`.
struct UIAdBoostsPageSegment {
    const AdBoostDefinition* boostDefinition = nullptr;
    // This segment's own length.
    float seconds = 0.0f;
    // End of this segment counted from 0.
    float cumulativeSeconds = 0.0f;
    bool isActive = false;

    friend bool operator==(const UIAdBoostsPageSegment&, const UIAdBoostsPageSegment&) = default;
};

// `UIAdBoostsPage.UIData`.
struct UIAdBoostsPageUIData {
    std::vector<UIAdBoostsPageSegment> segments;
    float progressBarValue = 0.0f;
    bool canPressBoostButton = false;

    static const RecordType& Fields();
    friend bool operator==(const UIAdBoostsPageUIData&, const UIAdBoostsPageUIData&) = default;
};

// `UITimeRewardOfflinePopup.UIData`.
struct UITimeRewardOfflinePopupUIData {
    int32_t timeOfflineSeconds = 0;
    VorlLib::BigInt goldPerHour;
    const RewardAttributes* goldReward = nullptr;

    static const RecordType& Fields();
    friend bool operator==(const UITimeRewardOfflinePopupUIData&,
                           const UITimeRewardOfflinePopupUIData&) = default;
};

// `UITimeRewardInstantPopup.UIData`.
struct UITimeRewardInstantPopupUIData {
    int32_t timeSkippedSeconds = 0;
    VorlLib::BigInt goldPerHour;
    const RewardAttributes* goldReward = nullptr;
    bool adIsAvailable = false;

    static const RecordType& Fields();
    friend bool operator==(const UITimeRewardInstantPopupUIData&,
                           const UITimeRewardInstantPopupUIData&) = default;
};

// `UIPrestige.UIData`: the Bolts a prestige would pay now.
struct UIPrestigeUIData {
    VorlLib::BigInt bolts;

    static const RecordType& Fields();
    friend bool operator==(const UIPrestigeUIData&, const UIPrestigeUIData&) = default;
};

// `UIPrestigePopup.UIData`: the head start a prestige would give.
struct UIPrestigePopupUIData {
    // Raised with true when the head start is taken. Created with the record.
    std::shared_ptr<EventWithData<bool>> ExecutePrestige = std::make_shared<EventWithData<bool>>();
    std::vector<int32_t> jellyLevels;
    VorlLib::BigInt gold;
    int32_t stage = 0;
    int32_t encounter = 0;

    static const RecordType& Fields();
};

// `UIQuestWidget.UIData`.
struct UIQuestWidgetUIData {
    // The running quest, or null.
    const QuestDefinition* questDefinition = nullptr;
    // The objective's number as text.
    std::string questObjective;

    static const RecordType& Fields();
    friend bool operator==(const UIQuestWidgetUIData&, const UIQuestWidgetUIData&) = default;
};

// `UIUpgradeCardPopup.UIData`.
struct UIUpgradeCardPopupUIData {
    const MergeCardDefinition* oldCardDefinition = nullptr;
    const MergeCardDefinition* newCardDefinition = nullptr;
    int32_t oldCardLevel = 0;
    int32_t newCardLevel = 0;

    static const RecordType& Fields();
    friend bool operator==(const UIUpgradeCardPopupUIData&,
                           const UIUpgradeCardPopupUIData&) = default;
};

}  // namespace VorlApp
