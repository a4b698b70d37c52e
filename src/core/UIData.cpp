/*
 * Gives scene displays a way to reach members of the UI records by name. Each Fields() pairs a
 * text key with a member pointer through MakeBindField, wraps the list in a RecordType under the
 * view's name, and returns the same table on every call. The tables are constexpr and hold no
 * record's values, so they need no set-up order and one table serves all records of its type.
 * Numbers, flags and text are listed; asset pointers, lists and the event are left out. Renaming a
 * member breaks the build here, but its quoted key is a separate string that must be changed by
 * hand.
 */
#include "core/UIData.h"

#include "core/FieldTable.h"

namespace VorlApp {

// The fields the scenes can bind a display to (none of this is saved).

const RecordType& UILevelUpPopupUIData::Fields() {
    // Static storage keeps the table alive after the call, so the returned reference can be held
    // for the whole run.
    static constexpr Field fields[] = {
        MakeBindField<&UILevelUpPopupUIData::playerLevel>("playerLevel"),
    };
    static constexpr RecordType type{"UILevelUpPopup.UIData", fields};
    return type;
}

const RecordType& UIStageCompletePopupUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UIStageCompletePopupUIData::stageNumber>("stageNumber"),
        MakeBindField<&UIStageCompletePopupUIData::bolts>("bolts"),
    };
    static constexpr RecordType type{"UIStageCompletePopup.UIData", fields};
    return type;
}

const RecordType& UINewCardDiscoveredPopupUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UINewCardDiscoveredPopupUIData::cardLevel>("cardLevel"),
    };
    static constexpr RecordType type{"UINewCardDiscoveredPopup.UIData", fields};
    return type;
}

const RecordType& UIAdBoostsPageUIData::Fields() {
    // The segments list has no entry, so code that shows the segments must read them from the
    // record itself.
    static constexpr Field fields[] = {
        MakeBindField<&UIAdBoostsPageUIData::progressBarValue>("progressBarValue"),
        MakeBindField<&UIAdBoostsPageUIData::canPressBoostButton>("canPressBoostButton"),
    };
    static constexpr RecordType type{"UIAdBoostsPage.UIData", fields};
    return type;
}

const RecordType& UITimeRewardOfflinePopupUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UITimeRewardOfflinePopupUIData::timeOfflineSeconds>("timeOfflineSeconds"),
        MakeBindField<&UITimeRewardOfflinePopupUIData::goldPerHour>("goldPerHour"),
    };
    static constexpr RecordType type{"UITimeRewardOfflinePopup.UIData", fields};
    return type;
}

const RecordType& UITimeRewardInstantPopupUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UITimeRewardInstantPopupUIData::timeSkippedSeconds>("timeSkippedSeconds"),
        MakeBindField<&UITimeRewardInstantPopupUIData::goldPerHour>("goldPerHour"),
        MakeBindField<&UITimeRewardInstantPopupUIData::adIsAvailable>("adIsAvailable"),
    };
    static constexpr RecordType type{"UITimeRewardInstantPopup.UIData", fields};
    return type;
}

const RecordType& UIPrestigeUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UIPrestigeUIData::bolts>("bolts"),
    };
    static constexpr RecordType type{"UIPrestige.UIData", fields};
    return type;
}

const RecordType& UIPrestigePopupUIData::Fields() {
    // Only the three plain values can be bound; jellyLevels and the ExecutePrestige event are
    // reached through the record.
    static constexpr Field fields[] = {
        MakeBindField<&UIPrestigePopupUIData::gold>("gold"),
        MakeBindField<&UIPrestigePopupUIData::stage>("stage"),
        MakeBindField<&UIPrestigePopupUIData::encounter>("encounter"),
    };
    static constexpr RecordType type{"UIPrestigePopup.UIData", fields};
    return type;
}

const RecordType& UIQuestWidgetUIData::Fields() {
    // The objective is bound as finished text. Whether a quest runs at all shows only in
    // questDefinition, which has no entry.
    static constexpr Field fields[] = {
        MakeBindField<&UIQuestWidgetUIData::questObjective>("questObjective"),
    };
    static constexpr RecordType type{"UIQuestWidget.UIData", fields};
    return type;
}

const RecordType& UIUpgradeCardPopupUIData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&UIUpgradeCardPopupUIData::oldCardLevel>("oldCardLevel"),
        MakeBindField<&UIUpgradeCardPopupUIData::newCardLevel>("newCardLevel"),
    };
    static constexpr RecordType type{"UIUpgradeCardPopup.UIData", fields};
    return type;
}

}  // namespace VorlApp
