/*
 * Checks the plain data records behind the game: grid slots, quality settings, tutorial data, and
 * the defaults of a fresh State and UI. No game runs here; each test builds its records on the
 * stack, calls their methods and compares fields. A grid slot is tested as a view: it points to a
 * saved record owned elsewhere, so changes made through the slot are read back from that record.
 */
#include "core/State.h"

#include <gtest/gtest.h>

namespace VorlApp {
namespace {

using VorlLib::BigInt;
using ContentType = Player::MergeGrid::ContentType;
using Quality = State::QualitySettings::Quality;
using Slot = State::MergeGrid::Slot;

TEST(State, SwapContentMovesTheCardAndLeavesTheMergeMark) {
    Player::MergeGrid::SlotSaveData jelly{
        7, ContentType::Jelly, 5, BigInt(90), BigInt(40), BigInt(12), 1.0f, 2.0f, true};
    Player::MergeGrid::SlotSaveData empty{8, ContentType::Empty, 0, {}, {}, {}, 0.0f, 0.0f, false};
    // The slots borrow the two records by address. After the swap slot a still points to jelly and
    // slot b to empty, so the variable names no longer match what the records hold.
    Slot a;
    a.saved = &jelly;
    a.slotIndex = 1;
    a.mergedFromId = 3;
    Slot b;
    b.saved = &empty;
    b.slotIndex = 4;
    b.type = Slot::Type::Regular;
    b.mergedFromId = 9;

    a.SwapContent(b);
    // The id travels with the card: record empty now holds id 7 and the Jelly's numbers. The final
    // flag stays with its record, so it is false here and still true in jelly below.
    EXPECT_EQ(empty, (Player::MergeGrid::SlotSaveData{7, ContentType::Jelly, 5, BigInt(90),
                                                      BigInt(40), BigInt(12), 1.0f, 2.0f, false}));
    EXPECT_EQ(jelly, (Player::MergeGrid::SlotSaveData{
                         8, ContentType::Empty, 0, {}, {}, {}, 0.0f, 0.0f, true}));
    // A swap clears the merge origin on both sides, 3 and 9 alike, while slotIndex and type
    // describe the place and stay put.
    EXPECT_FALSE(a.mergedFromId);
    EXPECT_FALSE(b.mergedFromId);
    EXPECT_EQ(a.slotIndex, 1);
    EXPECT_EQ(b.type, Slot::Type::Regular);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsUnit());

    b.SetEmpty();
    EXPECT_EQ(empty, (Player::MergeGrid::SlotSaveData{
                         7, ContentType::Empty, 0, {}, {}, {}, 0.0f, 0.0f, false}))
        << "the id stays";

    Slot none;
    // A slot whose saved pointer is unset counts as empty, and SetEmpty and SwapContent must leave
    // it and its partner alone.
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsUnit());
    none.SetEmpty();
    none.SwapContent(b);  // nothing to swap with a slot without a record
    EXPECT_EQ(empty.id, 7);
}

TEST(State, QualitySettings) {
    State::QualitySettings settings;
    EXPECT_EQ(settings.GetQuality(), Quality::Ultra);
    settings.qualityOverride = Quality::Low;
    EXPECT_EQ(settings.GetQuality(), Quality::Low) << "the override wins, even when lower";
    EXPECT_EQ(State::QualitySettings::GetIncreasedQuality(Quality::Ultra), Quality::Ultra);
    EXPECT_EQ(State::QualitySettings::GetIncreasedQuality(Quality::Middle), Quality::High);
    EXPECT_EQ(State::QualitySettings::GetDecreasedQuality(Quality::Low), Quality::Low);
    // Indexed by the enum's number: 0 to 3 are the real qualities, and 4 is a value whose name is
    // the empty string.
    const char* names[] = {"Low", "Middle", "High", "Ultra", ""};
    for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(State::QualitySettings::GetQualityStr(static_cast<Quality>(q)), names[q]);
    }
    // Numbers past either end of the enum also give an empty string, so a cast from a bad integer
    // needs no check first.
    EXPECT_EQ(State::QualitySettings::GetQualityStr(static_cast<Quality>(7)), "");
    EXPECT_EQ(State::QualitySettings::GetQualityStr(static_cast<Quality>(-1)), "");
}

TEST(State, TutorialResetRestoresEveryDefault) {
    State::TutorialData data;
    // Each field is first moved off its default; a field left alone would pass even if ResetData
    // skipped it.
    data.pagesActive.reset();
    data.highlightedPage = ButtonBarPage::Talents;
    static const std::vector<TutorialMonologue::Clause> sentence(2);
    data.tutorialSentence = &sentence;
    data.pauseBattle = data.zapOverlayActive = data.questHighlight = true;
    data.canSpawnNewCards = data.canShowAds = false;
    data.pointerData.SetPointerData({1, 2, 3}, State::TutorialData::PointerData::Motion::Tap);
    EXPECT_TRUE(data.pointerData.isVisible);

    data.ResetData();
    EXPECT_TRUE(data.pagesActive.all());
    EXPECT_EQ(data.pagesActive.size(), 6u);
    EXPECT_FALSE(data.highlightedPage);
    EXPECT_EQ(data.tutorialSentence, nullptr);
    EXPECT_FALSE(data.pauseBattle || data.zapOverlayActive || data.questHighlight);
    EXPECT_TRUE(data.canSpawnNewCards && data.canShowAds);
    EXPECT_FALSE(data.pointerData.isVisible);
    EXPECT_EQ(data.pointerData.position, engine::Vector3{});
    EXPECT_EQ(data.pointerData.motion, State::TutorialData::PointerData::Motion::None);
}

TEST(State, FreshRecordsHaveTheirDefaults) {
    State state;
    EXPECT_EQ(state.activeSceneId, -1);
    EXPECT_EQ(state.battle.gameSpeed, 1.0f);
    for (const auto& boost : state.activeQuestBoosts) {
        EXPECT_EQ(boost.value, 1.0f);
    }
    UI ui;
    EXPECT_EQ(ui.buttonBar.currentPage, ButtonBarPage::Battle);
    EXPECT_EQ(ui.titleScreen.highestRoomNumber, 1);
    EXPECT_TRUE(ui.titleScreen.canResumePreviousBattle);
    EXPECT_TRUE(ui.battle.hudIsVisible);
    EXPECT_EQ(ui.currentPopUp, UI::PopupID::None);

    // Requests are shared: the requester still sees the result after the queue let go.
    auto request = std::make_shared<State::PopupRequest>(UI::PopupID::Prestige, [] {});
    state.popupRequests.push_back(request);
    state.popupRequests.front()->result = State::PopupRequest::Result::Accepted;
    // The queue drops its shared pointer here, and the local one keeps the request alive for the
    // last check.
    state.popupRequests.pop_front();
    EXPECT_EQ(request->result, State::PopupRequest::Result::Accepted);
}

}  // namespace
}  // namespace VorlApp
