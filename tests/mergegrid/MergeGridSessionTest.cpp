/*
 * Plays one long session through the grid's input calls, from the first purchase to a reload.
 * Hands looks at the slots and sends one action, the next Frame applies it, and the loop repeats
 * until a level-5 Jelly stands on the grid. That Jelly is then hurt and healed with a bought
 * potion, and the saved state is compared before and after a relaunch. Each stage builds on the
 * grid the one before it left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mergegrid/GridTestWorld.h"

namespace VorlApp::GridTest {
namespace {

// A player's hands: buys what can be bought, merges what can be merged, keeps the spawn slots
// filled, all through the same input the slot views send.
struct Hands {
    World& w;

    // Presses only a button whose countdown has run out. The result says that a press was sent,
    // not that a card was bought: the grid decides that in the next frame.
    bool BuyAny() {
        for (const auto& link : w.grid->Links()) {
            const SlotSaveData& saved = *link.stateSlot->saved;
            if (link.stateSlot->isUnlocked && saved.content == ContentType::BuyButton &&
                saved.countdownTime >= saved.countdownDuration) {
                w.grid->OnBuyButtonPressed(link.stateSlot);
                return true;
            }
        }
        return false;
    }

    // Sends one merge at most. The slots do not change until the next frame, so a second search
    // before it would find the same pair again.
    bool MergeAny() {
        for (const auto& a : w.grid->Links()) {
            for (const auto& b : w.grid->Links()) {
                if (a.stateSlot->isUnlocked && b.stateSlot->isUnlocked &&
                    MergeGridController::CanMerge(*a.stateSlot, *b.stateSlot)) {
                    // Merge into a spawn slot when one of the two stands there.
                    Slot* to = b.stateSlot->type == SlotType::Spawn ? b.stateSlot : a.stateSlot;
                    Slot* from = to == a.stateSlot ? b.stateSlot : a.stateSlot;
                    Drag(*from, *to);
                    return true;
                }
            }
        }
        return false;
    }

    bool SendAnyToBattle() {
        // This count is as fresh as the last frame. With no free spawn slot the request would only
        // be refused, and returning false lets the caller go on to buy.
        if (w.state().mergeGrid.numEmptySpawnSlots == 0) {
            return false;
        }
        for (const auto& link : w.grid->Links()) {
            if (link.stateSlot->type == SlotType::Regular && link.stateSlot->IsUnit()) {
                w.grid->DragStart(link.stateSlot);
                w.grid->SpawnAreaHoverStart();
                w.grid->SpawnAreaItemDropped();
                w.grid->SpawnAreaHoverEnd();
                w.grid->DragEnd(link.stateSlot);
                return true;
            }
        }
        return false;
    }

    void Drag(Slot& from, Slot& to) {
        w.grid->DragStart(&from);
        w.grid->HoverStart(&to);
        w.grid->OnDragDrop(&to);
        w.grid->HoverEnd(&to);
        w.grid->DragEnd(&from);
    }

    int HighestJelly() const { return w.saved().GetMaxJellyLvl(); }
};

TEST(MergeGridSession, BuysMergesToLevelFiveHealsAndComesBackIdenticalAfterAReload) {
    World w(0.25f);
    w.player().currencies.gold = BigInt(100000);
    w.Start();
    Hands hands{w};

    int frames = 0;
    // The limit of 20000 frames, 5000 s at 0.25 s each, turns a grid that gets stuck into a failed
    // check instead of an endless loop.
    while (hands.HighestJelly() < 5 && frames < 20000) {
        // Merging comes first because it frees a slot, then moving a Jelly into battle, which
        // frees a regular one. Buying is the last choice, as it needs room made by the others.
        if (!hands.MergeAny()) {
            if (!hands.SendAnyToBattle()) {
                hands.BuyAny();
            }
        }
        w.Frame();
        ++frames;
    }
    ASSERT_EQ(hands.HighestJelly(), 5) << "after " << frames << " frames";
    EXPECT_GE(w.saved().numCardsBought, 8);
    // A merge raises a Jelly by one level, so the way from level 1 to level 5 takes at least four.
    EXPECT_GE(w.player().statistic.numCardsMerged, 4);
    EXPECT_GE(w.player().statistic.GetCardLevel(4), 1);
    const BigInt goldAfterBuying = w.player().currencies.gold;
    EXPECT_LT(goldAfterBuying, BigInt(100000));

    // The battle hurts the level-5 fighter; the next card bought is a potion that heals it.
    Slot* fighter = nullptr;
    for (const auto& link : w.grid->Links()) {
        if (link.stateSlot->IsUnit() && link.stateSlot->saved->level == 5) {
            fighter = link.stateSlot;
        }
    }
    ASSERT_NE(fighter, nullptr);
    // The fighter has to stand in a spawn slot, since a potion dropped on a Jelly in reserve only
    // changes places with it. Slots stay put while cards move, so the pointer is set to the new
    // slot afterwards.
    if (fighter->type != SlotType::Spawn) {
        Slot& spawn = w.S(0);
        hands.Drag(*fighter, spawn);
        w.Frame();
        fighter = &spawn;
    }
    ASSERT_EQ(fighter->saved->level, 5);
    fighter->saved->currentHp = fighter->saved->maxHp * 0.25;
    w.economy.mergeGrid.HealthPotionBaseChance = 1.0f;
    Slot* potion = nullptr;
    for (int frame = 0; frame < 400 && potion == nullptr; ++frame) {
        hands.BuyAny();
        w.Frame();
        for (const auto& link : w.grid->Links()) {
            if (link.stateSlot->saved->content == ContentType::HealthPotion) {
                potion = link.stateSlot;
            }
        }
    }
    ASSERT_NE(potion, nullptr);
    w.economy.mergeGrid.HealthPotionBaseChance = 0.0f;
    hands.Drag(*potion, *fighter);
    w.Frame();
    EXPECT_EQ(fighter->saved->currentHp, fighter->saved->maxHp);
    EXPECT_EQ(potion->saved->content, ContentType::Empty);

    // Save and launch again: the very same grid.
    const Player::MergeGrid before = w.saved();
    const int xpBefore = w.player().progression.xp;
    const BigInt goldBefore = w.player().currencies.gold;
    w.Relaunch();
    Player::MergeGrid after = w.saved();
    // The broke countdown starts over with every launch; nothing else may differ.
    after.timeBroke = before.timeBroke;
    EXPECT_EQ(after, before);
    EXPECT_EQ(w.player().progression.xp, xpBefore);
    EXPECT_EQ(w.player().currencies.gold, goldBefore);
    w.Frame();
    for (const auto& link : w.grid->Links()) {
        EXPECT_LE(link.stateSlot->saved->currentHp, link.stateSlot->saved->maxHp);
    }
    EXPECT_EQ(hands.HighestJelly(), 5);
}

}  // namespace
}  // namespace VorlApp::GridTest
