/*
 * Checks how the merge grid turns player input into slot contents, frame by frame. The usual path
 * is to write slots directly with Put, run a Frame so the grid takes them in, send input, and read
 * the slots back after one more Frame, since input is only a request until then. A prestige
 * differs: it rewrites the slots during the call itself. The numbers in the tests rest on the
 * starting layout, in which S(0), S(1) and R(0) to R(3) are open and the slots after them are
 * locked. Talents, the upgrade card and prestige are tested on that same base.
 */
#include <gtest/gtest.h>

#include "mergegrid/GridTestWorld.h"

namespace VorlApp::GridTest {
namespace {

// Sends a whole gesture without running a frame, so the caller decides what else falls into the
// same frame. OnDragDrop is given only the target, so the source has to be known from DragStart,
// and the drop has to come before DragEnd.
void Drag(World& w, Slot& from, Slot& to) {
    w.grid->DragStart(&from);
    w.grid->OnDragDrop(&to);
    w.grid->DragEnd(&from);
}

// Like Drag, but the battle area names no target slot: the grid picks the spawn slot itself when
// the next frame runs.
void SendToBattle(World& w, Slot& from) {
    w.grid->DragStart(&from);
    w.grid->SpawnAreaItemDropped();
    w.grid->DragEnd(&from);
}

// --- Order within one frame -----------------------------------------------------------------

TEST(MergeGridFrame, DropIsAppliedBeforeTheBuyOfTheSameFrame) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), BuyButton(1));
    w.Put(w.R(1), Jelly(1));
    w.Frame();
    // Were the buy first, the bought Jelly would take the dropped one in a merge.
    Drag(w, w.R(1), w.R(0));
    // The drop onto a buy button is refused, and only then does the button turn into a Jelly, so
    // both slots end at level 1. In the other order R(0) would hold Jelly(2) and R(1) would be
    // empty.
    w.grid->OnBuyButtonPressed(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
    EXPECT_EQ(World::Read(w.R(1)), Jelly(1));
}

// The two requests are sent in the opposite order to the one expected in the result, which shows
// that the grid's own order within a frame decides and not the order of the calls.
TEST(MergeGridFrame, DropIsAppliedBeforeTheSpawnOfTheSameFrame) {
    World w;
    w.StartQuiet();
    w.Put(w.S(0), Jelly(5));
    w.Put(w.R(0), Jelly(2));
    w.Put(w.R(1), Jelly(3));
    w.Frame();
    // The drop fills the last free spawn slot, so the Jelly sent to battle finds none.
    w.grid->DragStart(&w.R(1));
    w.grid->SpawnAreaItemDropped();
    w.grid->DragEnd(&w.R(1));
    w.grid->DragStart(&w.R(0));
    w.grid->OnDragDrop(&w.S(1));
    w.grid->DragEnd(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.S(1)), Jelly(2));
    // The Jelly that found no room stays in its slot; a refused battle request must not lose the
    // card.
    EXPECT_EQ(World::Read(w.R(1)), Jelly(3));
    EXPECT_EQ(World::Read(w.R(0)), Empty());
}

// Both spawn slots are free, so the choice of S(0) is the grid's rule. The second argument of
// Jelly is its share of health in percent, and the 60 has to travel along with the card.
TEST(MergeGridFrame, JellySentToBattleTakesTheLowestFreeSpawnSlot) {
    World w;
    w.StartQuiet();
    w.Put(w.R(2), Jelly(2, 60));
    w.Frame();
    SendToBattle(w, w.R(2));
    w.Frame();
    EXPECT_EQ(World::Read(w.S(0)), Jelly(2, 60));
    EXPECT_EQ(World::Read(w.S(1)), Empty());
    EXPECT_EQ(World::Read(w.R(2)), Empty());
}

// Two separate reasons for refusal: first a Jelly with both open spawn slots taken, then a potion
// while S(1) is free, so that only its kind can be what stops it.
TEST(MergeGridFrame, BattleDropWithoutRoomOrOfANonJellyIsDiscarded) {
    World w;
    w.StartQuiet();
    w.Put(w.S(0), Jelly(1));
    w.Put(w.S(1), Jelly(2));
    w.Put(w.R(0), Jelly(3));
    w.Put(w.R(1), Potion());
    w.Frame();
    SendToBattle(w, w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), Jelly(3));
    w.Put(w.S(1), Empty());
    SendToBattle(w, w.R(1));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(1)), Potion());
    EXPECT_EQ(World::Read(w.S(1)), Empty());
    // The request lives one frame: a later frame does not pick it up.
    w.Frame();
    // S(1) has been free since the potion's turn, so a battle request that was kept would have
    // moved this Jelly by now.
    EXPECT_EQ(World::Read(w.R(0)), Jelly(3));
}

// --- Refresh, drag display, countdowns ------------------------------------------------------

TEST(MergeGridFrame, RefreshCountsFreeOpenSlotsAndRaisesDataChangedOnlyOnChange) {
    World w;
    w.StartQuiet();
    int raised = 0;
    // The token gives the action an identity, by which the Remove at the end of the test finds it
    // again.
    const Event::Action count = Event::Action::WithToken(&raised, [&raised]() { ++raised; });
    w.state().mergeGrid.DataChanged->Add(count);
    w.Put(w.S(0), Jelly(2));
    w.Put(w.R(0), Jelly(2));
    w.Put(w.R(1), Jelly(4));
    w.Frame();
    EXPECT_EQ(raised, 1);  // the start-up marks the grid changed
    EXPECT_EQ(w.state().mergeGrid.numEmptySpawnSlots, 1);
    // Four open regular slots less the two filled ones; locked slots are not counted. Among the
    // spawn slots it is two less one.
    EXPECT_EQ(w.state().mergeGrid.numEmptyRegularSlots, 2);
    EXPECT_TRUE(w.S(0).isMergeableWithAny);
    EXPECT_TRUE(w.R(0).isMergeableWithAny);
    EXPECT_FALSE(w.R(1).isMergeableWithAny);
    // Three frames without input leave the grid as it is, so the event must stay silent and
    // listeners are not called every frame.
    w.Frame(3);
    EXPECT_EQ(raised, 1);
    Drag(w, w.R(0), w.S(0));
    w.Frame();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(w.state().mergeGrid.numEmptyRegularSlots, 3);
    // The merge made a level-3 Jelly, and the only other card left is level 4, so the flag has to
    // be cleared as well as set.
    EXPECT_FALSE(w.S(0).isMergeableWithAny);
    // The action holds a reference to the local counter, which is destroyed before the World
    // declared above it, so it is taken off the event first.
    w.state().mergeGrid.DataChanged->Remove(count);
}

TEST(MergeGridFrame, DragDisplayMarksDraggedHoveredAndMergeableSlots) {
    World w;
    w.StartQuiet();
    w.Put(w.S(0), Jelly(2));
    w.Put(w.R(0), Jelly(2));
    w.Put(w.R(1), Jelly(3));
    w.Put(w.R(2), Potion());
    w.Frame();

    w.grid->DragStart(&w.R(0));
    w.grid->HoverStart(&w.S(0));
    w.Frame();
    // This is a reference into the state, so the checks further down see the values of whichever
    // frame ran last.
    const auto& drag = w.state().mergeGrid.dragItem;
    EXPECT_EQ(drag.draggedSlot, &w.R(0));
    EXPECT_TRUE(drag.isHoveringMergeableSlot);
    EXPECT_TRUE(drag.isHoveringSpawnSlot);
    EXPECT_TRUE(w.R(0).isDragged);
    EXPECT_TRUE(w.S(0).isHovered);
    EXPECT_TRUE(w.S(0).isMergeableWithDragged);
    EXPECT_FALSE(w.R(1).isMergeableWithDragged);

    // A dragged potion marks every Jelly.
    w.grid->DragEnd(&w.R(0));
    w.grid->HoverEnd(&w.S(0));
    w.grid->DragStart(&w.R(2));
    w.grid->SpawnAreaHoverStart();
    w.Frame();
    EXPECT_TRUE(w.R(1).isMergeableWithDragged);
    EXPECT_TRUE(w.S(0).isMergeableWithDragged);
    // The battle area is no slot to merge with, so the flag left by the earlier hover over S(0)
    // has to go.
    EXPECT_FALSE(drag.isHoveringMergeableSlot);
    EXPECT_TRUE(drag.isHoveringSpawnSlot);  // the battle area, with a free spawn slot

    // No SpawnAreaHoverEnd is sent here: the end of the drag alone has to clear the hover display.
    w.grid->DragEnd(&w.R(2));
    w.Frame();
    EXPECT_EQ(drag.draggedSlot, nullptr);
    EXPECT_FALSE(drag.isHoveringSpawnSlot);
    for (const auto& link : w.grid->Links()) {
        EXPECT_FALSE(link.stateSlot->isDragged);
        EXPECT_FALSE(link.stateSlot->isMergeableWithDragged);
        EXPECT_FALSE(link.stateSlot->isHovered);
    }
}

// A frame time of 0.125 s has an exact binary form, so the sums carry no rounding: 8 frames make 1
// s, and 15 more make 2.875 s. Empty slots count along with the button.
TEST(MergeGridFrame, EverySlotCountsDownByTheFrameTime) {
    World w(0.125f);
    w.StartQuiet();
    w.Put(w.R(0), BuyButton(1));
    w.R(0).saved->countdownDuration = 3.0f;
    w.Frame(8);
    for (const auto& link : w.grid->Links()) {
        EXPECT_FLOAT_EQ(link.stateSlot->saved->countdownTime, 1.0f);
    }
    w.Frame(15);
    w.grid->OnBuyButtonPressed(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));  // 2.875 s of 3
    // The frame that refused the first press also added its own 0.125 s, which brings the
    // countdown to the full 3 s, so the same press now buys.
    w.grid->OnBuyButtonPressed(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
}

// Rewarded slots come on top of the two spawn and four regular slots open from the start, so one
// reward opens S(2) and leaves S(3) locked. Ten regular rewards must stop at the size of the grid
// and not run past its last slot.
TEST(MergeGridFrame, RewardedSlotsOpenOnTheNextFrame) {
    World w;
    w.StartQuiet();
    w.Frame();
    EXPECT_FALSE(w.S(2).isUnlocked);
    EXPECT_FALSE(w.R(4).isUnlocked);
    w.saved().rewardedSpawnSlots = 1;
    w.saved().rewardedRegularSlots = 10;  // more than the grid has
    w.Frame();
    EXPECT_TRUE(w.S(2).isUnlocked);
    EXPECT_FALSE(w.S(3).isUnlocked);
    for (int i = 0; i < w.economy.mergeGrid.MaxRegularSlots; ++i) {
        EXPECT_TRUE(w.R(i).isUnlocked);
    }
    EXPECT_EQ(w.state().mergeGrid.numEmptyRegularSlots, w.economy.mergeGrid.MaxRegularSlots);
}

// --- Talents rewriting the grid -------------------------------------------------------------

TEST(MergeGridTalents, InitialLevelTalentRaisesCardsBelowItAndRepricesButtons) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), BuyButton(1));
    w.Put(w.R(1), Jelly(2, 50));
    w.Put(w.R(2), Jelly(5, 50));
    w.Frame();

    // The talent adds to the base level, 1 + 2 = 3. Cards below 3 are lifted to it, the level-5
    // Jelly is left alone, and the waiting button takes both the new level and the new price.
    w.SetTalent(w.economy.initialLevel, 2);  // new cards at level 3
    w.Frame();
    EXPECT_EQ(w.state().mergeGrid.initialCardLvl, 3);
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(3));
    EXPECT_EQ(w.R(0).saved->goldCost, BigInt(40));
    // The raised Jelly keeps 50 percent of its health, now measured against the maximum of level
    // 3.
    EXPECT_EQ(World::Read(w.R(1)), Jelly(3, 50));
    EXPECT_EQ(w.R(1).saved->maxHp, Economy::JellyHp(3));
    EXPECT_EQ(World::Read(w.R(2)), Jelly(5, 50));
    EXPECT_EQ(w.grid->NewCardLevel(), 3);
    EXPECT_EQ(w.state().mergeGrid.currentCardCost, BigInt(40));
}

// The lower bound has to reach every reader of the level: the state, NewCardLevel and the button
// that the first frame places.
TEST(MergeGridTalents, NewCardLevelIsNeverBelowOne) {
    World w;
    w.economy.talentCurves[1]->StartValue = -5.0;  // the increase comes out negative
    w.SetTalent(w.economy.initialLevel, 0);
    w.Start();
    w.Frame();
    EXPECT_EQ(w.state().mergeGrid.initialCardLvl, 1);
    EXPECT_EQ(w.grid->NewCardLevel(), 1);
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));
}

// One level of this talent doubles the maximum. A Jelly at 50 of 100 therefore goes to 100 of 200,
// which is why the expected current health equals the old maximum. A full Jelly stays full and one
// at zero stays at zero.
TEST(MergeGridTalents, MaxHealthTalentRescalesEveryJellyKeepingItsShare) {
    World w;
    w.StartQuiet();
    w.Put(w.S(0), Jelly(2, 50));
    w.Put(w.R(0), Jelly(1, 100));
    w.Put(w.R(1), Jelly(3, 0));
    w.Frame();
    w.SetTalent(w.economy.unitMaxHp, 1);
    w.Frame();
    EXPECT_EQ(w.S(0).saved->maxHp, Economy::JellyHp(2, 1));
    EXPECT_EQ(w.S(0).saved->currentHp, Economy::JellyHp(2, 0));
    EXPECT_EQ(w.R(0).saved->currentHp, Economy::JellyHp(1, 1));
    EXPECT_EQ(w.R(1).saved->currentHp, BigInt::zero);
}

// A maximum of zero gives no share to keep, as current over maximum would be 0 / 0. The Jelly gets
// full health at its new level instead.
TEST(MergeGridTalents, RescaleOfAJellyWithoutHealthGivesFullHealthWithoutDividingByZero) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(Economy::kLevelWithoutUnit));
    w.Frame();
    ASSERT_EQ(w.R(0).saved->maxHp, BigInt::zero);
    // The capture starts after the setup, so the count covers only the frame that rescales.
    engine::LogCapture log;
    // New cards at level 8 raise the level-7 Jelly to a level that has a unit.
    w.SetTalent(w.economy.initialLevel, Economy::kLevelWithoutUnit);
    w.Frame();
    EXPECT_EQ(w.R(0).saved->level, Economy::kLevelWithoutUnit + 1);
    EXPECT_EQ(w.R(0).saved->maxHp, Economy::JellyHp(Economy::kLevelWithoutUnit + 1));
    EXPECT_EQ(w.R(0).saved->currentHp, w.R(0).saved->maxHp);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// A share of 300 percent would carry over as three times the new maximum, so the result is capped
// at the maximum itself.
TEST(MergeGridTalents, RescaleNeverLeavesMoreHealthThanTheMaximum) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(2));
    w.Frame();
    // Health written from outside the grid, beyond the maximum.
    w.R(0).saved->currentHp = Economy::JellyHp(2) * 3;
    w.SetTalent(w.economy.unitMaxHp, 1);
    w.Frame();
    EXPECT_EQ(w.R(0).saved->maxHp, Economy::JellyHp(2, 1));
    EXPECT_EQ(w.R(0).saved->currentHp, Economy::JellyHp(2, 1));
}

// --- Upgrade card ---------------------------------------------------------------------------

struct UpgradeWorld : World {
    // Frames of 10 s let the 300 s cooldown pass in 30 frames. The feature is unlocked before
    // StartQuiet, so the grid has it from its start.
    UpgradeWorld() : World(10.0f) {
        data->player.unlockedFeatures = Player::UnlockedFeatures::UpgradeCard;
        StartQuiet();
    }
    // Merges two level-2 Jellies into regular 1, the highest card on the grid.
    void MergeToThree() {
        Put(R(0), Jelly(2));
        Put(R(1), Jelly(2));
        Drag(*this, R(0), R(1));
        Frame();
    }
};

TEST(MergeGridUpgradeCard, OfferedAfterTheCooldownAndAcceptedRaisesTheCard) {
    UpgradeWorld w;
    w.Frame(30);  // 300 s since the grid started
    w.MergeToThree();
    ASSERT_NE(w.grid->UpgradeCardRequest(), nullptr);
    ASSERT_EQ(w.state().popupRequests.size(), 1u);
    const auto& request = w.state().popupRequests.front();
    EXPECT_EQ(request->id, UI::PopupID::UpgradeCard);
    // Running the action by hand stands for the popup being opened; it is what fills the data the
    // popup shows. The offer is two levels up, 3 to 5, and the definitions are indexed by level
    // minus one.
    request->action();
    EXPECT_EQ(w.data->ui.upgradeCardUIData.oldCardLevel, 3);
    EXPECT_EQ(w.data->ui.upgradeCardUIData.newCardLevel, 5);
    EXPECT_EQ(w.data->ui.upgradeCardUIData.oldCardDefinition, w.economy.cardDefinitions[2].get());
    EXPECT_EQ(w.data->ui.upgradeCardUIData.newCardDefinition, w.economy.cardDefinitions[4].get());

    // With 1 health left before the answer, the Jelly(5) expected below shows that the upgrade
    // also restores full health.
    w.R(1).saved->currentHp = BigInt(1);
    request->result = State::PopupRequest::Result::Accepted;
    w.Frame();
    EXPECT_EQ(World::Read(w.R(1)), Jelly(5));
    EXPECT_EQ(w.R(1).saved->maxHp, Economy::JellyHp(5));
    EXPECT_EQ(w.grid->UpgradeCardRequest(), nullptr);
    EXPECT_FLOAT_EQ(w.grid->UpgradeCardTimer(), 10.0f);  // reset, then this frame's time
}

// The merge itself is the same as in the accepted case. In the first block the merge frame's own
// 10 s must not complete the cooldown; in the second, 1000 s have passed, so only the missing
// feature can hold the offer back.
TEST(MergeGridUpgradeCard, NeverOfferedWithoutTheFeatureOrWithinTheCooldown) {
    {
        UpgradeWorld w;
        w.Frame(29);  // 290 s
        w.MergeToThree();
        EXPECT_EQ(w.grid->UpgradeCardRequest(), nullptr);
    }
    {
        UpgradeWorld w;
        w.player().unlockedFeatures = Player::UnlockedFeatures::None;
        w.Frame(100);
        w.MergeToThree();
        EXPECT_EQ(w.grid->UpgradeCardRequest(), nullptr);
        EXPECT_TRUE(w.state().popupRequests.empty());
    }
}

// The answer restarts the wait even when nothing is upgraded. Ten further frames are 100 s of the
// 300, so the second merge, which overwrites the first Jelly in R(1), brings no offer.
TEST(MergeGridUpgradeCard, DeclinedChangesNothingAndRestartsTheCooldown) {
    UpgradeWorld w;
    w.Frame(30);
    w.MergeToThree();
    ASSERT_NE(w.grid->UpgradeCardRequest(), nullptr);
    w.grid->UpgradeCardRequest()->result = State::PopupRequest::Result::Declined;
    w.Frame();
    EXPECT_EQ(World::Read(w.R(1)), Jelly(3));
    // Within the new cooldown no offer comes.
    w.Frame(10);
    w.MergeToThree();
    EXPECT_EQ(w.grid->UpgradeCardRequest(), nullptr);
}

// Each case changes the grid between offer and answer. The first is the hardest: slot and level
// both match the offer again, yet another Jelly stands there, so comparing those two values is not
// enough.
TEST(MergeGridUpgradeCard, AcceptedOfferForACardThatMovedIsDroppedWithAWarning) {
    struct Case {
        const char* name;
        void (*change)(UpgradeWorld&);
    } cases[] = {
        {"MovedAwayAndReplacedBySameLevel",
         [](UpgradeWorld& w) {
             w.Put(w.R(2), Jelly(3));
             Drag(w, w.R(1), w.S(0));  // the offered card goes into battle
             w.Frame();
             Drag(w, w.R(2), w.R(1));  // another level-3 Jelly takes its slot
             w.Frame();
         }},
        {"MergedAgain",
         [](UpgradeWorld& w) {
             w.Put(w.R(2), Jelly(3));
             Drag(w, w.R(2), w.R(1));
             w.Frame();
         }},
        {"GoneInAPrestige", [](UpgradeWorld& w) { w.grid->ResetSlots(false); }},
    };
    for (const Case& c : cases) {
        UpgradeWorld w;
        w.Frame(30);
        w.MergeToThree();
        ASSERT_NE(w.grid->UpgradeCardRequest(), nullptr) << c.name;
        auto request = w.grid->UpgradeCardRequest();
        c.change(w);
        // Taken after the change, so that the comparison covers only what the accepted answer does
        // to the slots.
        std::vector<Card> before;
        for (const auto& link : w.grid->Links()) {
            before.push_back(World::Read(*link.stateSlot));
        }
        engine::LogCapture log;
        request->result = State::PopupRequest::Result::Accepted;
        w.Frame();
        std::vector<Card> after;
        for (const auto& link : w.grid->Links()) {
            after.push_back(World::Read(*link.stateSlot));
        }
        EXPECT_EQ(after, before) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "MergeGridController > upgrade card dropped: the Jelly it was "
                                 "offered for has moved or changed."))
            << c.name;
        EXPECT_EQ(w.grid->UpgradeCardRequest(), nullptr);
    }
}

// The second merge makes a level-4 Jelly, the new highest card, while the first offer is still
// unanswered. It must not add another request.
TEST(MergeGridUpgradeCard, OneOfferAtATime) {
    UpgradeWorld w;
    w.Frame(30);
    w.MergeToThree();
    ASSERT_NE(w.grid->UpgradeCardRequest(), nullptr);
    w.Put(w.R(2), Jelly(3));
    w.Put(w.R(3), Jelly(3));
    Drag(w, w.R(2), w.R(3));
    w.Frame();
    EXPECT_EQ(w.state().popupRequests.size(), 1u);
}

// --- Prestige -------------------------------------------------------------------------------

TEST(MergeGridPrestige, ResetEmptiesTheGridAndPlacesTheHeadStartOnOpenSpawnSlots) {
    // The levels are matched to the two open spawn slots by position. In the first case the third
    // level, 5, has no slot, so it is not placed and must not count as seen either: maxSeen is 4.
    // A zero uses up its position, so the 6 still lands in S(1).
    struct Case {
        const char* name;
        bool headStart;
        std::optional<std::vector<int32_t>> levels;
        Card s0;
        Card s1;
        int maxSeen;
    } cases[] = {
        {"HeadStart", true, std::vector<int32_t>{3, 4, 5}, Jelly(3), Jelly(4), 4},
        {"ZeroLeavesItsSlotEmpty", true, std::vector<int32_t>{0, 6}, Empty(), Jelly(6), 6},
        {"FewerLevelsThanSlots", true, std::vector<int32_t>{2}, Jelly(2), Empty(), 2},
        {"LevelsUnset", true, std::nullopt, Empty(), Empty(), 0},
        {"NoHeadStart", false, std::vector<int32_t>{3, 4}, Empty(), Empty(), 0},
    };
    for (const Case& c : cases) {
        World w;
        w.Start();
        w.Put(w.S(0), Jelly(9));
        w.Put(w.R(0), BuyButton(2));
        w.Put(w.R(1), Potion());
        w.Put(w.R(2), TimeReward());
        w.Put(w.R(6), Jelly(4));  // locked
        // Both counters get values that differ from those after a reset, so that the checks below
        // can tell that it happened.
        w.saved().numCardsBought = 7;
        w.saved().numInitialCards = 0;
        w.Frame();
        w.state().mergeGrid.prestigeHeadStartLevels = c.levels;

        w.data->ui.ExecutePrestige->Raise(c.headStart);

        // Read without a frame in between, as the reset is complete when Raise returns.
        EXPECT_EQ(World::Read(w.S(0)), c.s0) << c.name;
        EXPECT_EQ(World::Read(w.S(1)), c.s1) << c.name;
        EXPECT_EQ(World::Read(w.S(2)), Empty()) << c.name;
        // The loop runs over locked slots as well, because R(6) held a Jelly that has to go with
        // the rest.
        for (int i = 0; i < w.economy.mergeGrid.MaxRegularSlots; ++i) {
            EXPECT_EQ(World::Read(w.R(i)), Empty()) << c.name << " regular " << i;
        }
        EXPECT_EQ(w.saved().numCardsBought, 0);
        EXPECT_EQ(w.saved().numInitialCards, 1);
        EXPECT_EQ(w.player().progression.maxSeenJellyLevel, c.maxSeen) << c.name;
        EXPECT_EQ(w.grid->TimeRewardCardSlot(), nullptr);
        // The next buy button comes at once.
        w.Frame();
        EXPECT_EQ(World::Read(w.R(0)), BuyButton(1)) << c.name;
    }
}

// The head start brings only level 2, but new cards come at level 4, so the higher of the two
// becomes the mark. Otherwise the first bought card would be announced as new.
TEST(MergeGridPrestige, InitialCardLevelCountsAsSeenSoNoNewCardPopupFollows) {
    World w;
    w.SetTalent(w.economy.initialLevel, 3);  // new cards at level 4
    w.StartQuiet();
    w.Frame();
    w.state().mergeGrid.prestigeHeadStartLevels = std::vector<int32_t>{2};
    w.grid->ResetSlots(true);
    EXPECT_EQ(World::Read(w.S(0)), Jelly(2));
    EXPECT_EQ(w.player().progression.maxSeenJellyLevel, 4);
}

}  // namespace
}  // namespace VorlApp::GridTest
