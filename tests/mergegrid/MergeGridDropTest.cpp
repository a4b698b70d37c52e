/*
 * Checks what happens when one card is dropped on another: heal, merge, move, swap or nothing. A
 * table of card pairs goes through CombineSlots, which acts at once, and the results are compared
 * as cards, change flag and slot ids. Further tests look at merge marks, health, experience and
 * the level limit. The last ones play the whole gesture of DragStart, OnDragDrop, DragEnd and a
 * frame, since locked, foreign and undraggable slots are turned away there.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "mergegrid/GridTestWorld.h"

namespace VorlApp::GridTest {
namespace {

// Names a slot by kind and index, because the table is built before any grid exists; the test
// looks up the real slot later.
struct Place {
    SlotType type;
    int index;
};
constexpr Place kS0{SlotType::Spawn, 0};
constexpr Place kR0{SlotType::Regular, 0};
constexpr Place kR1{SlotType::Regular, 1};

struct DropCase {
    const char* name;
    Place from;
    Card fromCard;
    Place to;
    Card toCard;
    // Puts the level 4 fighter on spawn 1 at 0 health. A potion then no longer heals, so on a
    // reserve Jelly it swaps instead.
    bool everyFighterDown;
    Card fromAfter;
    Card toAfter;
    // Tells whether ChangedMergeGrid is raised, which is not the same as cards moving: a potion on
    // a full fighter leaves both cards in place and still raises it.
    bool changed;
};

// A failing case shows its name, not the bytes of the record.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

// Spawn slot 1 holds a level-4 Jelly: standing, or at 0 health for the cases where every
// fighter is down.
const DropCase kDropCases[] = {
    {"PotionHealsDamagedFighter", kR0, Potion(), kS0, Jelly(3, 40), false, Empty(), Jelly(3), true},
    {"PotionHealsDamagedReserve", kR0, Potion(), kR1, Jelly(3, 40), false, Empty(), Jelly(3), true},
    {"PotionSwapsWithFullReserve", kR0, Potion(), kR1, Jelly(3), false, Jelly(3), Potion(), true},
    {"PotionOnFullFighterStays", kR0, Potion(), kS0, Jelly(3), false, Potion(), Jelly(3), true},
    {"PotionCannotHealWhenAllFightersDown", kR0, Potion(), kS0, Jelly(3, 0), true, Potion(),
     Jelly(3, 0), false},
    {"PotionSwapsWithReserveWhenAllFightersDown", kR0, Potion(), kR1, Jelly(3, 40), true,
     Jelly(3, 40), Potion(), true},
    {"ReserveJellySwapsWithPotion", kR0, Jelly(2), kR1, Potion(), false, Potion(), Jelly(2), true},
    {"FighterOnPotionDoesNothing", kS0, Jelly(2), kR1, Potion(), false, Jelly(2), Potion(), false},
    {"MergeInReserve", kR0, Jelly(2), kR1, Jelly(2), false, Empty(), Jelly(3), true},
    {"MergeOntoFighterGivesFullHealth", kR0, Jelly(2, 50), kS0, Jelly(2, 30), false, Empty(),
     Jelly(3), true},
    {"FighterMergesIntoReserve", kS0, Jelly(2), kR1, Jelly(2), false, Empty(), Jelly(3), true},
    {"DeadJelliesMergeToFullHealth", kR0, Jelly(1, 0), kR1, Jelly(1, 0), false, Empty(), Jelly(2),
     true},
    {"OtherLevelsSwap", kR0, Jelly(2), kR1, Jelly(3, 50), false, Jelly(3, 50), Jelly(2), true},
    {"FighterSwapsWithReserveOfOtherLevel", kS0, Jelly(2), kR1, Jelly(4), false, Jelly(4), Jelly(2),
     true},
    {"JellyMovesToEmptyReserve", kR0, Jelly(2), kR1, Empty(), false, Empty(), Jelly(2), true},
    {"JellyGoesIntoBattle", kR0, Jelly(2, 70), kS0, Empty(), false, Empty(), Jelly(2, 70), true},
    {"FighterLeavesBattle", kS0, Jelly(2), kR1, Empty(), false, Empty(), Jelly(2), true},
    {"DropOnBuyButtonDoesNothing", kR0, Jelly(2), kR1, BuyButton(), false, Jelly(2), BuyButton(),
     false},
    {"PotionNeverEntersSpawnSlot", kR0, Potion(), kS0, Empty(), false, Potion(), Empty(), false},
    {"PotionMovesToEmptyReserve", kR0, Potion(), kR1, Empty(), false, Empty(), Potion(), true},
    {"PotionOnPotionDoesNothing", kR0, Potion(), kR1, Potion(), false, Potion(), Potion(), false},
    {"ReserveJellySwapsWithTimeRewardCard", kR0, Jelly(2), kR1, TimeReward(), false, TimeReward(),
     Jelly(2), true},
    {"FighterNeverCarriesTimeRewardCardIntoBattle", kS0, Jelly(2), kR1, TimeReward(), false,
     Jelly(2), TimeReward(), false},
};

class DropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropTest, AppliesTheFirstMatchingRule) {
    const DropCase& c = GetParam();
    World w;
    w.StartQuiet();
    w.Frame();
    Slot& from = *w.grid->FindSlot(c.from.type, c.from.index);
    Slot& to = *w.grid->FindSlot(c.to.type, c.to.index);
    // Spawn 1 is never the source or target of a row, so this fighter only decides whether anyone
    // is left standing.
    w.Put(w.S(1), Jelly(4, c.everyFighterDown ? 0 : 100));
    w.Put(from, c.fromCard);
    w.Put(to, c.toCard);
    // Put leaves marks and ids alone, so both slots can start out marked. A merge must then leave
    // the target marked.
    from.saved->wasMerged = true;
    to.saved->wasMerged = true;
    // The ids are taken before the drop, because a swap exchanges them.
    const int fromId = from.saved->id;
    const int toId = to.saved->id;

    w.grid->CombineSlots(&from, &to);

    EXPECT_EQ(World::Read(from), c.fromAfter);
    EXPECT_EQ(World::Read(to), c.toAfter);
    EXPECT_EQ((w.grid->Flags() & MergeGridController::ChangedMergeGrid) != 0, c.changed);
    // A merge is recognised by the target Jelly gaining a level, which a heal does not do. Swap
    // rows drop the lower level on the higher, such as 2 onto 3, so they are not taken for merges.
    const bool merged = c.toAfter.content == ContentType::Jelly &&
                        c.toCard.content == ContentType::Jelly && c.toAfter.level > c.toCard.level;
    // Only differing contents count here, so two Jellies trading places are left out. A move to an
    // empty slot is included: the card takes its id along and the empty slot's id goes back.
    const bool swapped = c.fromAfter.content == c.toCard.content &&
                         c.toAfter.content == c.fromCard.content &&
                         c.fromCard.content != c.toCard.content;
    if (merged) {
        EXPECT_TRUE(to.saved->wasMerged);
        // The target keeps its own id and remembers the source's in mergedFromId.
        EXPECT_EQ(to.saved->id, toId);
        EXPECT_EQ(to.mergedFromId, fromId);
    }
    if (swapped && c.changed) {
        // Ids travel with the cards.
        EXPECT_EQ(to.saved->id, fromId);
        EXPECT_EQ(from.saved->id, toId);
    }
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EveryContentPair, DropTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeGridDrop, SwapOfOtherLevelsClearsTheMergeMarkOfBothSlots) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(2));
    w.Put(w.R(1), Jelly(3));
    w.R(0).saved->wasMerged = true;
    w.R(1).saved->wasMerged = true;
    // Levels 2 and 3 cannot merge, so this drop is a swap.
    w.grid->CombineSlots(&w.R(0), &w.R(1));
    EXPECT_FALSE(w.R(0).saved->wasMerged);
    EXPECT_FALSE(w.R(1).saved->wasMerged);
}

TEST(MergeGridDrop, DroppingACardOnItsOwnSlotOnlyClearsItsMergeMark) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(2, 60));
    w.R(0).saved->wasMerged = true;
    // Source and target have equal content and level here, yet the card must not merge with
    // itself.
    w.grid->CombineSlots(&w.R(0), &w.R(0));
    EXPECT_EQ(World::Read(w.R(0)), Jelly(2, 60));
    EXPECT_FALSE(w.R(0).saved->wasMerged);
}

TEST(MergeGridDrop, MergeOfTwoLevelThreeJelliesGivesFourExperienceAndALevelFourJelly) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(3, 20));
    w.Put(w.R(1), Jelly(3, 80));
    // Taken before the merge, to compare with the id reported in the drag state below.
    const int toId = w.R(1).saved->id;

    w.grid->CombineSlots(&w.R(0), &w.R(1));

    EXPECT_EQ(w.player().progression.xp, 4);
    EXPECT_EQ(w.R(1).saved->level, 4);
    EXPECT_EQ(w.R(1).saved->maxHp, Economy::JellyHp(4));
    // The health of the two cards, 20 and 80 percent, is not carried over: the new card starts at
    // its full 100 * 2^3 = 800.
    EXPECT_EQ(w.R(1).saved->currentHp, Economy::JellyHp(4));
    EXPECT_EQ(w.player().statistic.numCardsMerged, 1);
    // The merge is counted under the level of the cards used up, 3, and not under the new level 4.
    EXPECT_EQ(w.player().statistic.GetCardLevel(3), 1);
    EXPECT_EQ(w.state().mergeGrid.dragItem.mergedWithId, toId);
}

TEST(MergeGridDrop, MergedJellyHealthFollowsTheMaxHealthTalent) {
    World w;
    w.SetTalent(w.economy.unitMaxHp, 1);
    w.StartQuiet();
    // Put takes the talent level as an argument and does not look at the player's record, so it
    // has to match the SetTalent call above.
    w.Put(w.S(0), Jelly(2, 10), 1);
    w.Put(w.R(1), Jelly(2), 1);
    w.grid->CombineSlots(&w.R(1), &w.S(0));
    // Level 3 with the talent at level 1 gives 100 * 4 * 2 = 800.
    EXPECT_EQ(w.S(0).saved->maxHp, Economy::JellyHp(3, 1));
    EXPECT_EQ(w.S(0).saved->currentHp, Economy::JellyHp(3, 1));
}

TEST(MergeGridDrop, LevelWithoutUnitGetsNoHealthButStillMergesAndMoves) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(Economy::kLevelWithoutUnit - 1));
    w.Put(w.R(1), Jelly(Economy::kLevelWithoutUnit - 1));
    w.grid->CombineSlots(&w.R(0), &w.R(1));
    EXPECT_EQ(w.R(1).saved->level, Economy::kLevelWithoutUnit);
    EXPECT_EQ(w.R(1).saved->maxHp, BigInt::zero);
    // Zero health does not keep the card out of an empty spawn slot.
    w.grid->CombineSlots(&w.R(1), &w.S(0));
    EXPECT_EQ(w.S(0).saved->level, Economy::kLevelWithoutUnit);
}

TEST(MergeGridDrop, CardsAtTheTopLevelNoLongerMerge) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(MergeGridController::kMaxCardLevel));
    w.Put(w.R(1), Jelly(MergeGridController::kMaxCardLevel));
    EXPECT_FALSE(MergeGridController::CanMerge(w.R(0), w.R(1)));
    // One level below the top two cards still merge, so the top level itself can be reached.
    w.Put(w.R(0), Jelly(MergeGridController::kMaxCardLevel - 1));
    w.Put(w.R(1), Jelly(MergeGridController::kMaxCardLevel - 1));
    EXPECT_TRUE(MergeGridController::CanMerge(w.R(0), w.R(1)));
}

TEST(MergeGridDrop, CanMergeNeedsTwoCardsAndAJellyOnTheLeft) {
    World w;
    w.StartQuiet();
    w.Put(w.R(0), Jelly(2));
    EXPECT_FALSE(MergeGridController::CanMerge(w.R(0), w.R(0)));
    // Equal content and level are not enough: potions and buy buttons never merge.
    w.Put(w.R(0), Potion());
    w.Put(w.R(1), Potion());
    EXPECT_FALSE(MergeGridController::CanMerge(w.R(0), w.R(1)));
    w.Put(w.R(0), BuyButton(2));
    w.Put(w.R(1), BuyButton(2));
    EXPECT_FALSE(MergeGridController::CanMerge(w.R(0), w.R(1)));
}

TEST(MergeGridDrop, DropsOntoLockedOrForeignSlotsAreIgnoredWithAWarning) {
    World w;
    w.StartQuiet();
    w.Frame();
    // Indices start at 0, so the number of open slots is the index of the first locked one.
    Slot& locked = w.R(w.economy.mergeGrid.NumInitialRegularSlots);
    ASSERT_FALSE(locked.isUnlocked);
    w.Put(w.R(0), Jelly(2));
    Slot foreign;
    SlotSaveData foreignCard;
    foreign.saved = &foreignCard;
    // Unlocked on purpose, so that the slot is refused only for not being on the grid.
    foreign.isUnlocked = true;

    for (Slot* target : {&locked, &foreign}) {
        engine::LogCapture log;
        w.grid->DragStart(&w.R(0));
        w.grid->OnDragDrop(target);
        w.grid->DragEnd(&w.R(0));
        w.Frame();
        EXPECT_EQ(World::Read(w.R(0)), Jelly(2));
        EXPECT_EQ(target->saved->content, ContentType::Empty);
        EXPECT_TRUE(log.Contains(
            engine::LogLevel::Warning,
            "MergeGridController > ignored a drop onto a slot that is locked or not on the grid."));
        // Exactly one warning for the whole gesture, including the frame after it.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
}

TEST(MergeGridDrop, LockedEmptyAndTimeRewardSlotsCannotBeDragged) {
    World w;
    w.StartQuiet();
    w.Frame();
    Slot& locked = w.R(w.economy.mergeGrid.NumInitialRegularSlots);
    w.Put(locked, Jelly(2));
    w.Put(w.R(1), TimeReward());
    w.Put(w.R(2), Jelly(2));
    w.Put(w.R(3), Potion());
    // The loop steps four frames, 1 s in all, so the potion is still counting down when its turn
    // comes last.
    w.R(3).saved->countdownDuration = 5.0f;
    for (Slot* source : {&locked, &w.R(0), &w.R(1), &w.R(3)}) {
        w.grid->DragStart(source);
        // The target matches the locked Jelly in level, so a drag that got through would show as a
        // level 3 card. The potion would swap with this full reserve Jelly, which the check of
        // regular 2 would also catch.
        w.grid->OnDragDrop(&w.R(2));
        w.grid->DragEnd(source);
        w.Frame();
        EXPECT_EQ(w.state().mergeGrid.dragItem.draggedSlot, nullptr);
    }
    EXPECT_EQ(World::Read(w.R(2)), Jelly(2));
    EXPECT_EQ(World::Read(locked), Jelly(2));
    EXPECT_EQ(World::Read(w.R(1)), TimeReward());
}

}  // namespace
}  // namespace VorlApp::GridTest
