/*
 * Describes the interface records to the scene binding, one constant table per record. Each Fields
 * method builds a list that pairs a member with its text name, then wraps the list in a record
 * type under a dotted name and returns a reference to it. The tables are static constants that
 * hold no live values, so the methods can be called in any order and return the same object each
 * time.
 */
#include "core/UI.h"

#include "core/FieldTable.h"

namespace VorlApp {

// The fields the scenes can bind a display to (none of this is saved).

const RecordType& UIControllerButtonBar::Fields() {
    // The compiler checks the member pointer but not the text beside it. After a member is
    // renamed, the old text still compiles and remains the name a binding has to use.
    static constexpr Field fields[] = {
        MakeBindField<&UIControllerButtonBar::currentPage>("currentPage"),
    };
    // The record name is separate from the C++ type name and has a dot in it, so searching for one
    // will not find the other.
    static constexpr RecordType type{"UIController.ButtonBar", fields};
    return type;
}

const RecordType& UI::BadgeData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&BadgeData::prestigeBadgeVisible>("prestigeBadgeVisible"),
        MakeBindField<&BadgeData::adBoostPageHasBadge>("adBoostPageHasBadge"),
        MakeBindField<&BadgeData::numberOfBuyButtons>("numberOfBuyButtons"),
        MakeBindField<&BadgeData::numberOfUpgradesPossible>("numberOfUpgradesPossible"),
    };
    static constexpr RecordType type{"UI.BadgeData", fields};
    return type;
}

const RecordType& UI::ZapData::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&ZapData::currentZapEnergy>("currentZapEnergy"),
        MakeBindField<&ZapData::maxZapEnergy>("maxZapEnergy"),
        MakeBindField<&ZapData::triggerRate>("triggerRate"),
        MakeBindField<&ZapData::canBeUsed>("canBeUsed"),
    };
    // The list must be declared before the type that is built from it, and both are static because
    // the caller keeps only a reference.
    static constexpr RecordType type{"UI.ZapData", fields};
    return type;
}

const RecordType& UI::TitleScreen::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&TitleScreen::canStart>("canStart"),
        MakeBindField<&TitleScreen::highestRoomNumber>("highestRoomNumber"),
        MakeBindField<&TitleScreen::canResumePreviousBattle>("canResumePreviousBattle"),
        MakeBindField<&TitleScreen::hasAcceptedPrivacyPolicy>("hasAcceptedPrivacyPolicy"),
    };
    static constexpr RecordType type{"UI.TitleScreen", fields};
    return type;
}

const RecordType& UI::LoadingScreen::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&LoadingScreen::shouldBeVisible>("shouldBeVisible"),
        MakeBindField<&LoadingScreen::screenIsCovered>("screenIsCovered"),
    };
    static constexpr RecordType type{"UI.LoadingScreen", fields};
    return type;
}

const RecordType& UI::Battle::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&Battle::hudIsVisible>("hudIsVisible"),
        MakeBindField<&Battle::battleState>("battleState"),
    };
    // The prefix keeps this record apart from the runtime state's own battle record, which is
    // named "State.Battle".
    static constexpr RecordType type{"UI.Battle", fields};
    return type;
}

// Members start from the initialisers in the class; defining the constructor here means code that
// creates a UI links against this one.
UI::UI() = default;

const RecordType& UI::Fields() {
    // Mixes single values such as the ad flag with whole records such as the badge and zap data,
    // whose members are listed in their own tables above.
    static constexpr Field fields[] = {
        MakeBindField<&UI::buttonBar>("buttonBar"),
        MakeBindField<&UI::levelUpUIData>("levelUpUIData"),
        MakeBindField<&UI::stageCompleteUIData>("stageCompleteUIData"),
        MakeBindField<&UI::newCardDiscoveredUIData>("newCardDiscoveredUIData"),
        MakeBindField<&UI::adBoostsUIData>("adBoostsUIData"),
        MakeBindField<&UI::timeRewardOfflinePopupUIData>("timeRewardOfflinePopupUIData"),
        MakeBindField<&UI::timeRewardInstantPopupUIData>("timeRewardInstantPopupUIData"),
        MakeBindField<&UI::prestigeUIData>("prestigeUIData"),
        MakeBindField<&UI::prestigePopupUIData>("prestigePopupUIData"),
        MakeBindField<&UI::questUIData>("questUIData"),
        MakeBindField<&UI::upgradeCardUIData>("upgradeCardUIData"),
        MakeBindField<&UI::isAdVideoAvailable>("isAdVideoAvailable"),
        MakeBindField<&UI::currentPopUp>("currentPopUp"),
        MakeBindField<&UI::badgeData>("badgeData"),
        MakeBindField<&UI::zapData>("zapData"),
        MakeBindField<&UI::titleScreen>("titleScreen"),
        MakeBindField<&UI::prestigeLoadingScreenIsActive>("prestigeLoadingScreenIsActive"),
        MakeBindField<&UI::battle>("battle"),
    };
    static constexpr RecordType type{"UI", fields};
    return type;
}

}  // namespace VorlApp
