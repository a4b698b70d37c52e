/*
 * Checks how buy buttons are priced, sold and restocked, with numbers worked out by hand from the
 * small test economy. Tests set talents and saved counters, start a controller, write cards
 * straight into slot records, step frames, then read back slots, gold and counters. Cards go in
 * after the start because placing a button asks the controller for its price. Purchase tests use a
 * quiet grid with four open slots, while most restock tests let the controller put up buttons by
 * itself. Chances are kept at 0 or 1, so no expectation hangs on the random seed.
 */
#include <gtest/gtest.h>

#include "mergegrid/GridTestWorld.h"

namespace VorlApp::GridTest {
namespace {

// --- Prices ---------------------------------------------------------------------------------

TEST(MergeGridPrice, CardCostFollowsCardsBoughtLevelAndTalentWithFlooring) {
    struct Case {
        int numCardsBought;
        int level;
        int cardCostTalentLevel;  // -1: no save record
        int expected;
    } cases[] = {
        {0, 1, -1, 10},  // 10 * 2^0 * 1.5^0
        {1, 1, -1, 25},  // 10 + 15
        {2, 1, -1, 42},  // 20 + 22.5, floored
        {1, 2, -1, 40},  // 10 + 30
        {2, 2, -1, 65},  // 20 + 45
        {0, 1, 0, 10},   // a record at level 0 changes nothing
        {0, 1, 1, 9},    // x 0.9
        {2, 1, 1, 38},   // 42.5 x 0.9 = 38.25
        {2, 2, 1, 58},   // 65 x 0.9 = 58.5
        {1, 1, 5, 12},   // 25 x 0.5 = 12.5
    };
    for (const Case& c : cases) {
        // Each row needs a new world, because talent records and the bought count live in the
        // player data and would carry over.
        World w;
        if (c.cardCostTalentLevel >= 0) {
            w.SetTalent(w.economy.cardCostTalent, c.cardCostTalentLevel);
        }
        w.saved().numCardsBought = c.numCardsBought;
        w.StartQuiet();
        w.Frame();
        // The floor comes after the talent factor: 42.5 x 0.9 = 38.25 gives 38, while flooring
        // 42.5 first would give 37.8 and so 37.
        EXPECT_EQ(w.grid->CardCost(c.level), BigInt(c.expected))
            << "bought " << c.numCardsBought << " level " << c.level << " talent "
            << c.cardCostTalentLevel;
        // The published price is that of a level 1 card here, as no row raises the starting level.
        // A level 2 row such as 40 has nothing to match there.
        if (c.level == 1) {
            EXPECT_EQ(w.state().mergeGrid.currentCardCost, BigInt(c.expected));
        }
    }
}

TEST(MergeGridPrice, TalentChangeRepricesPricedButtonsAndFreeOnesStayFree) {
    World w;
    // The record exists from the start, so the later SetTalent changes its level in place.
    w.SetTalent(w.economy.cardCostTalent, 0);
    w.StartQuiet();
    w.Frame();
    w.Put(w.R(0), BuyButton(2));
    w.Put(w.R(1), BuyButton(1));
    // A zero price marks a free button. Put has just priced it at 10, so the zero must be written
    // afterwards.
    w.R(1).saved->goldCost = BigInt::zero;
    ASSERT_EQ(w.R(0).saved->goldCost, BigInt(20));

    // Level 5 gives a factor of 1 - 0.5, so the level 2 button drops from 20 to 10. The new price
    // is expected after one frame, without any purchase.
    w.SetTalent(w.economy.cardCostTalent, 5);
    w.Frame();
    EXPECT_EQ(w.R(0).saved->goldCost, BigInt(10));
    EXPECT_EQ(w.R(1).saved->goldCost, BigInt::zero);
}

// --- Buying ---------------------------------------------------------------------------------

struct BuyWorld : World {
    // The slot counts have to be set before StartQuiet, so that the grid opens with them.
    BuyWorld() {
        // Four open slots: spawn 0 and regular 0 to 2; the button stands on regular 0.
        economy.mergeGrid.NumInitialSpawnSlots = 1;
        economy.mergeGrid.NumInitialRegularSlots = 3;
        StartQuiet();
        Frame();
    }
    // One frame follows the press, so work the controller leaves to its update is done before a
    // test reads the slot. That frame also moves countdowns on by 0.25 s. World starts with
    // 1000000 gold, so price matters only where a test lowers the gold.
    void Buy(Slot& slot) {
        grid->OnBuyButtonPressed(&slot);
        Frame();
    }
};

TEST(MergeGridBuy, StuckGridGetsAJellyThatCanMerge) {
    // With the grid full and no two levels alike, the bought card takes a level already present
    // (2, 5 or 7). A roll of 1 becomes 2, 6 goes up to 7 and not down to 5, and 8 or 12 fall back
    // to the highest, 7.
    struct Case {
        int rolledLevel;
        int expected;
    } cases[] = {{1, 2}, {2, 2}, {6, 7}, {7, 7}, {8, 7}, {12, 7}};
    for (const Case& c : cases) {
        BuyWorld w;
        // A potion would be certain if one could come out of this purchase.
        w.economy.mergeGrid.HealthPotionBaseChance = 1.0f;
        w.Put(w.S(0), Jelly(2));
        w.Put(w.R(1), Jelly(5));
        w.Put(w.R(2), Jelly(7));
        w.Put(w.R(0), BuyButton(c.rolledLevel));
        w.Buy(w.R(0));
        // Level 7 has no unit in this economy. Read reports 100 percent when the maximum health is
        // zero, so such a card still equals Jelly(7).
        EXPECT_EQ(World::Read(w.R(0)), Jelly(c.expected)) << "rolled " << c.rolledLevel;
    }
}

TEST(MergeGridBuy, GridWithRoomGetsTheRolledJellyOrAPotion) {
    struct Case {
        float potionChance;
        Card expected;
    } cases[] = {{0.0f, Jelly(3)}, {1.0f, Potion()}};
    for (const Case& c : cases) {
        BuyWorld w;
        // The economy's chance curve is flat at 1 and its potion limit is -1, so the base chance
        // alone decides. The balancing is read at purchase time, which is why it can be changed
        // after the start.
        w.economy.mergeGrid.HealthPotionBaseChance = c.potionChance;
        // Regular 1 and 2 stay empty, so the grid is not stuck and the rolled level 3 is kept
        // although the only Jelly is at level 2.
        w.Put(w.S(0), Jelly(2));
        w.Put(w.R(0), BuyButton(3));
        w.Buy(w.R(0));
        EXPECT_EQ(World::Read(w.R(0)), c.expected);
        if (c.expected.content == ContentType::Jelly) {
            EXPECT_EQ(w.R(0).saved->maxHp, Economy::JellyHp(3));
            EXPECT_EQ(w.R(0).saved->currentHp, Economy::JellyHp(3));
        }
    }
}

TEST(MergeGridBuy, PotionChanceSeesTheLowestHealthAndThePotionsOnTheGrid) {
    BuyWorld w;
    // Chance 1 at no health, 0 at full health: only a hurt fighter brings potions.
    w.economy.mergeGrid.HealthPotionBaseChance = 1.0f;
    w.economy.mergeGrid.HealthPotionChanceCurve.keys = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    w.Put(w.S(0), Jelly(2));
    w.Put(w.R(0), BuyButton(3));
    w.Buy(w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), Jelly(3));

    // 40 percent lies on the flat part of the curve below 0.5, where the chance is 1. At full
    // health, as in the purchase above, it was 0.
    w.Put(w.S(0), Jelly(2, 40));
    w.Put(w.R(0), BuyButton(3));
    w.Buy(w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), Potion());

    // A potion already on the grid and a limit of one: no second one.
    w.economy.mergeGrid.MaxPotions = 1;
    // The fighter is still at 40 percent, so only the potion limit can turn this purchase into a
    // Jelly.
    w.Put(w.R(1), BuyButton(3));
    w.Buy(w.R(1));
    EXPECT_EQ(World::Read(w.R(1)), Jelly(3));
}

TEST(MergeGridBuy, LevelPlusTalentsRaiseTheBoughtCard) {
    // From level 1 on each talent has a chance of 1, so the outcome is fixed. The two add up: a
    // button of level 2 gives 2 + 1 = 3, 2 + 2 = 4, or 2 + 1 + 2 = 5 with both.
    struct Case {
        int plus1;  // talent levels; -1 = no record
        int plus2;
        int expected;
    } cases[] = {{-1, -1, 2}, {0, 0, 2}, {1, -1, 3}, {-1, 1, 4}, {1, 1, 5}};
    for (const Case& c : cases) {
        BuyWorld w;
        if (c.plus1 >= 0) {
            w.SetTalent(w.economy.levelPlus1, c.plus1);
        }
        if (c.plus2 >= 0) {
            w.SetTalent(w.economy.levelPlus2, c.plus2);
        }
        w.Put(w.R(0), BuyButton(2));
        w.Buy(w.R(0));
        EXPECT_EQ(World::Read(w.R(0)), Jelly(c.expected)) << c.plus1 << " " << c.plus2;
    }
}

TEST(MergeGridBuy, PaidCardChargesGoldCountsAndRepricesTheOtherButtons) {
    BuyWorld w;
    w.player().currencies.gold = BigInt(100);
    w.Put(w.R(0), BuyButton(1));
    w.Put(w.R(1), BuyButton(2));
    w.Put(w.R(2), BuyButton(1));
    w.R(2).saved->goldCost = BigInt::zero;
    ASSERT_EQ(w.R(0).saved->goldCost, BigInt(10));

    w.Buy(w.R(0));

    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
    EXPECT_EQ(w.player().currencies.gold, BigInt(90));
    EXPECT_EQ(w.saved().numCardsBought, 1);
    // One card bought raises the level 2 price from 20 to 10 + 10 * 2 * 1.5 = 40. The free button
    // on regular 2 must keep its zero and not be priced like the rest.
    EXPECT_EQ(w.R(1).saved->goldCost, BigInt(40));
    EXPECT_EQ(w.R(2).saved->goldCost, BigInt::zero);
    EXPECT_EQ(w.state().mergeGrid.currentCardCost, BigInt(25));
}

TEST(MergeGridBuy, FreeCardChargesNothingAndDoesNotCount) {
    BuyWorld w;
    w.player().currencies.gold = BigInt::zero;
    w.Put(w.R(0), BuyButton(1));
    w.R(0).saved->goldCost = BigInt::zero;
    w.Buy(w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
    // The count feeds the price formula, so a free card that counted would raise the next level 1
    // price from 10 to 25.
    EXPECT_EQ(w.saved().numCardsBought, 0);
    EXPECT_EQ(w.player().currencies.gold, BigInt::zero);
}

TEST(MergeGridBuy, PressIsDroppedWithoutGoldBeforeTheCountdownOrOnAnotherCard) {
    BuyWorld w;
    // One gold short of the price of 10.
    w.player().currencies.gold = BigInt(9);
    w.Put(w.R(0), BuyButton(1));
    w.Buy(w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));

    w.player().currencies.gold = BigInt(10);
    // Put clears both countdown fields, so a placed button is ready at once unless a test sets
    // them afterwards.
    w.R(0).saved->countdownDuration = 3.0f;
    w.R(0).saved->countdownTime = 2.0f;
    w.Buy(w.R(0));  // countdown reaches 2.25 in this frame's last step
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));
    // Reaching the duration exactly is enough to buy.
    w.R(0).saved->countdownTime = 3.0f;
    w.Buy(w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));

    w.Put(w.R(1), Jelly(2));
    w.Buy(w.R(1));
    EXPECT_EQ(World::Read(w.R(1)), Jelly(2));
    // Only the one successful purchase counts, not the dropped presses or the press on a Jelly.
    EXPECT_EQ(w.saved().numCardsBought, 1);
}

TEST(MergeGridBuy, PressOnALockedOrForeignSlotIsIgnoredWithAWarning) {
    BuyWorld w;
    Slot& locked = w.R(3);
    ASSERT_FALSE(locked.isUnlocked);
    w.Put(locked, BuyButton(1));
    // This slot is unlocked and holds a button, so the only ground for refusing it is that it does
    // not belong to the grid.
    Slot foreign;
    SlotSaveData foreignCard;
    foreignCard.content = ContentType::BuyButton;
    foreignCard.level = 1;
    foreign.saved = &foreignCard;
    foreign.isUnlocked = true;
    for (Slot* slot : {&locked, &foreign}) {
        // A new capture for each slot makes both presses log their own warning.
        engine::LogCapture log;
        w.Buy(*slot);
        EXPECT_EQ(slot->saved->content, ContentType::BuyButton);
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::Warning,
            "MergeGridController > ignored a buy press on a slot that is locked or not on the "
            "grid."));
    }
    EXPECT_EQ(w.saved().numCardsBought, 0);
}

TEST(MergeGridBuy, DraggingAButtonAndLettingGoOnItBuysElsewhereNothing) {
    BuyWorld w;
    w.Put(w.R(0), BuyButton(1));
    // A gesture is start, drop, end, then a frame. The button may be dragged but must not move to
    // the empty slot.
    w.grid->DragStart(&w.R(0));
    w.grid->OnDragDrop(&w.R(1));
    w.grid->DragEnd(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));
    EXPECT_EQ(World::Read(w.R(1)), Empty());

    // A later drop of another card onto the button must not buy it either.
    w.Put(w.R(2), Jelly(1));
    w.grid->DragStart(&w.R(2));
    w.grid->OnDragDrop(&w.R(0));
    w.grid->DragEnd(&w.R(2));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));

    // Source and target are the same slot, which is the one kind of drop that buys.
    w.grid->DragStart(&w.R(0));
    w.grid->OnDragDrop(&w.R(0));
    w.grid->DragEnd(&w.R(0));
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
}

// --- Restocking -----------------------------------------------------------------------------

TEST(MergeGridRestock, FirstButtonComesAtOnceAndOnAnEmptyGridCanBeBoughtAfterOneSecond) {
    World w;  // 0.25 s frames
    w.Start();
    w.Frame();
    ASSERT_EQ(World::Read(w.R(0)), BuyButton(1));
    EXPECT_EQ(w.R(0).saved->goldCost, BigInt(10));
    EXPECT_FLOAT_EQ(w.R(0).saved->countdownDuration, 1.0f);
    EXPECT_EQ(w.saved().numInitialCards, 0);

    // Frame 1 has already run and put up the button. Pressing before every further frame finds the
    // first one that accepts the press, and the limit of 20 ends the loop if none does.
    int frames = 1;
    while (w.R(0).saved->content == ContentType::BuyButton && frames < 20) {
        w.grid->OnBuyButtonPressed(&w.R(0));
        w.Frame();
        ++frames;
    }
    // Put up in frame 1, counted to 1 s by the end of frame 4, bought in frame 5.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(w.R(0).saved->content, ContentType::Jelly);
}

TEST(MergeGridRestock, ButtonOnABusyGridCountsDownTheCardCountdown) {
    World w;
    w.Start();
    // The Jelly stands on the grid before the first frame, so the button gets the 3 s countdown
    // and not the 1 s of an empty grid.
    w.Put(w.S(0), Jelly(1));
    w.Frame();
    EXPECT_FLOAT_EQ(w.R(0).saved->countdownDuration, 3.0f);
}

TEST(MergeGridRestock, LaterButtonsWaitTheRestockDurationShortenedByTheTalent) {
    // The talent divides the 5 s wait by 1 + level: level 1 gives 2.5 s or 10 frames, level 3
    // gives 1.25 s or 5 frames.
    struct Case {
        int restockTalentLevel;  // -1: no record
        int expectedFrame;
    } cases[] = {{-1, 20}, {0, 20}, {1, 10}, {3, 5}};
    for (const Case& c : cases) {
        World w;
        if (c.restockTalentLevel >= 0) {
            w.SetTalent(w.economy.restockSpeed, c.restockTalentLevel);
        }
        // With no initial card left, the button has to wait for the timer.
        w.saved().numInitialCards = 0;
        w.saved().numCardsBought = 4;
        w.Start();
        w.Put(w.R(3), BuyButton(1));
        // Duration: 4 bought + 1 button = 5 s, at 0.25 s a frame.
        int frame = 0;
        while (w.R(0).saved->content == ContentType::Empty && frame < 100) {
            w.Frame();
            ++frame;
        }
        EXPECT_EQ(frame, c.expectedFrame) << "talent " << c.restockTalentLevel;
        EXPECT_FLOAT_EQ(w.saved().createCardTimer, 0.0f);
    }
}

TEST(MergeGridRestock, ProgressShowsTheTimerShareOfTheDuration) {
    World w;
    w.saved().numInitialCards = 0;
    w.saved().numCardsBought = 4;
    w.Start();
    w.Put(w.R(3), BuyButton(1));
    // 10 frames of 0.25 s are 2.5 s of the 5 s duration.
    w.Frame(10);
    EXPECT_FLOAT_EQ(w.state().mergeGrid.cardRestockProgress, 0.5f);
}

TEST(MergeGridRestock, NoButtonWithoutAFreeRegularSlotOrWhileTheTutorialHoldsCardsBack) {
    {
        World w;
        w.Start();
        // Only the regular slots are filled. The open spawn slots stay empty and must not receive
        // a button.
        for (int i = 0; i < 4; ++i) {
            w.Put(w.R(i), Jelly(i + 1));
        }
        w.Frame(3);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(World::Read(w.R(i)), Jelly(i + 1));
        }
        // The initial card is not used up while there is no room for it.
        EXPECT_EQ(w.saved().numInitialCards, 1);
        // The timer runs on meanwhile.
        EXPECT_FLOAT_EQ(w.saved().createCardTimer, 0.75f);
    }
    {
        World w;
        w.StartQuiet();
        w.Frame(3);
        EXPECT_EQ(World::Read(w.R(0)), Empty());
        // The flag is looked at during play and not just at the start, so the very next frame puts
        // up a button.
        w.state().tutorialData.canSpawnNewCards = true;
        w.Frame();
        EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));
    }
}

TEST(MergeGridRestock, SlotFreedEarlierInTheFrameTakesTheButtonInThatFrame) {
    World w;
    w.Start();
    for (int i = 0; i < 4; ++i) {
        // The levels are 2, 3, 4 and 1, so only regular 3 matches the level 1 fighter on spawn 0.
        w.Put(w.R(i), Jelly(i == 3 ? 1 : i + 2));
    }
    w.Put(w.S(0), Jelly(1));
    w.Frame();
    ASSERT_EQ(w.state().mergeGrid.numEmptyRegularSlots, 0);
    // The merge empties regular 3 before the restock step looks for room.
    w.grid->DragStart(&w.R(3));
    w.grid->OnDragDrop(&w.S(0));
    w.grid->DragEnd(&w.R(3));
    w.Frame();
    EXPECT_EQ(World::Read(w.S(0)), Jelly(2));
    EXPECT_EQ(World::Read(w.R(3)), BuyButton(1));
}

TEST(MergeGridRestock, CardForFreeTalentPutsUpFreeButtons) {
    World w;
    w.SetTalent(w.economy.cardForFree, 1);
    w.Start();
    w.Frame();
    ASSERT_EQ(World::Read(w.R(0)), BuyButton(1));
    EXPECT_EQ(w.R(0).saved->goldCost, BigInt::zero);
}

TEST(MergeGridRestock, AfterTheGridTutorialTheSlotIsChosenAmongTheFreeOnes) {
    World w;
    w.player().passedTutorials = Player::PassedTutorials::MergeGrid;
    w.Start();
    w.Put(w.R(1), Jelly(1));
    w.Frame();
    // The slot is picked at random here, so the test counts buttons over all open regular slots
    // and expects no particular index.
    int buttons = 0;
    for (int i = 0; i < 4; ++i) {
        buttons += w.R(i).saved->content == ContentType::BuyButton ? 1 : 0;
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(World::Read(w.R(1)), Jelly(1));
}

}  // namespace
}  // namespace VorlApp::GridTest
