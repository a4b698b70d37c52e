/*
 * Implements the small rules of the unsaved runtime state and the tables that let scenes bind
 * displays to it. Quality steps stay within the four levels, and tutorial data can be put back to
 * its starting values. Grid slots are views: their content lives in the player's save record
 * behind a pointer that may be null, so clearing or swapping a slot changes saved data, while
 * merge marks and drag flags exist only here. Each Fields method pairs members with text names in
 * a constant table.
 */
#include "core/State.h"

#include <algorithm>
#include <utility>

#include "core/FieldTable.h"

namespace VorlApp {

using VorlLib::BigInt;

// A set override wins over the measured level and leaves it unchanged, so removing the override
// brings the measured level back.
State::QualitySettings::Quality State::QualitySettings::GetQuality() const {
    return qualityOverride ? *qualityOverride : quality;
}

State::QualitySettings::Quality State::QualitySettings::GetIncreasedQuality(Quality q) {
    // Stops at the top: High (2) becomes 3, and Ultra (3) would become 4 but is cut back to 3.
    return static_cast<Quality>(std::min(static_cast<int32_t>(q) + 1, 3));
}

State::QualitySettings::Quality State::QualitySettings::GetDecreasedQuality(Quality q) {
    // Stops at the bottom: Low (0) would become -1 but is raised back to 0.
    return static_cast<Quality>(std::max(static_cast<int32_t>(q) - 1, 0));
}

std::string_view State::QualitySettings::GetQualityStr(Quality q) {
    // Several enumerators share a number, so Default and Highest give "Ultra" and Lowest gives
    // "Low". The results view string literals and stay valid for the whole run.
    switch (static_cast<int32_t>(q)) {
        case 0:
            return "Low";
        case 1:
            return "Middle";
        case 2:
            return "High";
        case 3:
            return "Ultra";
        default:
            return "";
    }
}

bool State::MergeGrid::Slot::IsEmpty() const {
    // A slot with no saved record counts as empty, so callers that test this first may read the
    // record when the answer is false.
    return saved == nullptr || saved->content == Player::MergeGrid::ContentType::Empty;
}

bool State::MergeGrid::Slot::IsUnit() const {
    // Not the opposite of IsEmpty: a slot whose content is neither Empty nor Jelly answers false
    // to both.
    return saved != nullptr && saved->content == Player::MergeGrid::ContentType::Jelly;
}

void State::MergeGrid::Slot::SetEmpty() {
    if (saved != nullptr) {
        saved->content = Player::MergeGrid::ContentType::Empty;
        saved->level = 0;
        saved->maxHp = BigInt::zero;
        saved->currentHp = BigInt::zero;
        saved->goldCost = BigInt::zero;
        saved->countdownTime = 0.0f;
        saved->countdownDuration = 0.0f;
    }
    // Cleared even when there is no saved record. The record's id is left alone above, so an
    // emptied slot still carries the id of its last card.
    mergedFromId.reset();
}

void State::MergeGrid::Slot::SwapContent(Slot& other) {
    // Values are exchanged rather than the two pointers, so each slot keeps pointing at its own
    // place in the save. Nothing moves if either record is missing or both slots share one. A
    // field added to the saved slot moves with the card only if it is swapped here too.
    if (saved != nullptr && other.saved != nullptr && saved != other.saved) {
        Player::MergeGrid::SlotSaveData& a = *saved;
        Player::MergeGrid::SlotSaveData& b = *other.saved;
        std::swap(a.id, b.id);
        std::swap(a.content, b.content);
        std::swap(a.level, b.level);
        std::swap(a.maxHp, b.maxHp);
        std::swap(a.currentHp, b.currentHp);
        std::swap(a.goldCost, b.goldCost);
        std::swap(a.countdownTime, b.countdownTime);
        std::swap(a.countdownDuration, b.countdownDuration);
    }
    // Both marks are dropped whether or not anything was swapped, since they describe an earlier
    // move.
    mergedFromId.reset();
    other.mergedFromId.reset();
}

void State::TutorialData::PointerData::SetPointerData(const engine::Vector3& at, Motion how) {
    position = at;
    motion = how;
    // Setting a pointer also shows it; only Reset hides it again.
    isVisible = true;
}

void State::TutorialData::PointerData::Reset() {
    isVisible = false;
    position = engine::Vector3{};
    motion = Motion::None;
}

void State::TutorialData::ResetData() {
    pointerData.Reset();
    // Turns on all six page bits, the same as a fresh record. The values here repeat the member
    // initialisers in the header, so a changed default has to be changed in both places.
    pagesActive.set();
    highlightedPage.reset();
    // Only lets go of the pointer; the monologue asset owns the sentence.
    tutorialSentence = nullptr;
    pauseBattle = false;
    canSpawnNewCards = true;
    canShowAds = true;
    zapOverlayActive = false;
    questHighlight = false;
}

// The fields the scenes can bind a display to (none of this is saved).

const RecordType& State::QualitySettings::Fields() {
    // The bound quality is the measured one. With an override of Low over a measured Ultra, a
    // display shows Ultra while GetQuality returns Low.
    static constexpr Field fields[] = {
        MakeBindField<&QualitySettings::isCalibrationRunning>("isCalibrationRunning"),
        MakeBindField<&QualitySettings::calibrationDebugDisplay>("calibrationDebugDisplay"),
        MakeBindField<&QualitySettings::quality>("quality"),
    };
    static constexpr RecordType type{"State.QualitySettings", fields};
    return type;
}

const RecordType& State::Battle::Stage::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&Stage::currentStageNumber>("currentStageNumber"),
        MakeBindField<&Stage::currentEncounterNumber>("currentEncounterNumber"),
        MakeBindField<&Stage::numStageEncounters>("numStageEncounters"),
    };
    static constexpr RecordType type{"State.Battle.Stage", fields};
    return type;
}

const RecordType& State::Battle::Fields() {
    static constexpr Field fields[] = {
        MakeBindField<&Battle::defeatedBoss>("defeatedBoss"),
        MakeBindField<&Battle::isDefeated>("isDefeated"),
        MakeBindField<&Battle::exitBattle>("exitBattle"),
        MakeBindField<&Battle::gameSpeed>("gameSpeed"),
        MakeBindField<&Battle::stage>("stage"),
    };
    // The stage entry above refers to a nested record that describes its own members in its own
    // table.
    static constexpr RecordType type{"State.Battle", fields};
    return type;
}

const RecordType& State::MergeGrid::Fields() {
    // Only plain values are listed. The slots, the drag item, the events and the head start levels
    // are not bindable through this table.
    static constexpr Field fields[] = {
        MakeBindField<&MergeGrid::currentCardCost>("currentCardCost"),
        MakeBindField<&MergeGrid::numEmptySpawnSlots>("numEmptySpawnSlots"),
        MakeBindField<&MergeGrid::numEmptyRegularSlots>("numEmptyRegularSlots"),
        MakeBindField<&MergeGrid::initialCardLvl>("initialCardLvl"),
        MakeBindField<&MergeGrid::cardRestockProgress>("cardRestockProgress"),
    };
    static constexpr RecordType type{"State.MergeGrid", fields};
    return type;
}

const RecordType& State::TutorialData::Fields() {
    // Covers the on/off flags only; the pointer, pages and current sentence are read directly from
    // the record.
    static constexpr Field fields[] = {
        MakeBindField<&TutorialData::pauseBattle>("pauseBattle"),
        MakeBindField<&TutorialData::canSpawnNewCards>("canSpawnNewCards"),
        MakeBindField<&TutorialData::canShowAds>("canShowAds"),
        MakeBindField<&TutorialData::zapOverlayActive>("zapOverlayActive"),
        MakeBindField<&TutorialData::questHighlight>("questHighlight"),
    };
    static constexpr RecordType type{"State.TutorialData", fields};
    return type;
}

const RecordType& State::Fields() {
    // The camera, talents, quest boosts and popup queue are left out, so a new member of the state
    // becomes bindable only once it is added here.
    static constexpr Field fields[] = {
        MakeBindField<&State::appIsReady>("appIsReady"),
        MakeBindField<&State::appHasCustomSceneSetup>("appHasCustomSceneSetup"),
        MakeBindField<&State::adIsPlaying>("adIsPlaying"),
        MakeBindField<&State::numLoadingScreenRequests>("numLoadingScreenRequests"),
        MakeBindField<&State::numBattleLoadingScreenRequests>("numBattleLoadingScreenRequests"),
        MakeBindField<&State::activeSceneId>("activeSceneId"),
        MakeBindField<&State::platformUserId>("platformUserId"),
        MakeBindField<&State::qualitySettings>("qualitySettings"),
        MakeBindField<&State::battle>("battle"),
        MakeBindField<&State::mergeGrid>("mergeGrid"),
        MakeBindField<&State::tutorialData>("tutorialData"),
    };
    static constexpr RecordType type{"State", fields};
    return type;
}

}  // namespace VorlApp
