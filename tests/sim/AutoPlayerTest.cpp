/*
 * Checks that the automatic player picks the right gesture on a merge grid and that the grid then
 * carries it out. Both tests follow one path: PlayGrid looks at the grid, asks for a gesture and
 * returns its kind, and the next World::Frame applies it, so a frame has to run before the slots
 * are read. The first test compares fixed layouts before and after a single gesture; the second
 * lets the player run for thousands of frames and holds its tally against the counters the game
 * keeps.
 */
#include "sim/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "mergegrid/GridTestWorld.h"

namespace {

using brume_sim::AutoPlayer;
using Gesture = AutoPlayer::Gesture;
using namespace VorlApp::GridTest;

// The small economy's grid: two open spawn slots, four open regular slots.
struct Layout {
    std::array<Card, 2> spawn;
    std::array<Card, 4> regular;
};

// Enough gold that the price does not stop the purchase row; the row for a card out of reach has 9
// gold against the same BuyButton(1).
constexpr int kRich = 1000000;

struct GestureCase {
    const char* name;
    Layout before;
    Gesture gesture;
    Layout after;
    int gold;
    // Anything a layout of cards cannot say.
    std::function<void(World&)> tweak;
};

// Writes all six slots, the Empty() ones too, so no card the world put there before can mix into a
// row's layout.
void Lay(World& w, const Layout& layout) {
    for (int i = 0; i < 2; ++i) {
        w.Put(w.S(i), layout.spawn[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        w.Put(w.R(i), layout.regular[static_cast<size_t>(i)]);
    }
}

// One look at the grid: the gesture the player makes, and the grid after the frame that
// applies it.
TEST(AutoPlayer, MakesTheMostUsefulGestureThroughTheGridsRequests) {
    // The second number of a Jelly is its health, which a potion brings to 100: in the first row
    // the fighter at 40 is healed although a reserve Jelly stands at 10. In the reserve merge row
    // the level 2 pair at places 1 and 3 goes before the level 1 pair and leaves a level 3 at
    // place 1. Rows that expect None also show that the frame alone leaves the six slots as they
    // were.
    const GestureCase cases[] = {
        {"heals the most hurt fighter before a more hurt reserve Jelly",
         {{Jelly(2, 80), Jelly(1, 40)}, {Potion(), Jelly(1, 10), Empty(), Empty()}},
         Gesture::Heal,
         {{Jelly(2, 80), Jelly(1, 100)}, {Empty(), Jelly(1, 10), Empty(), Empty()}},
         kRich,
         nullptr},
        {"heals a reserve Jelly when the fighters are whole",
         {{Jelly(2), Jelly(3)}, {Jelly(4, 30), Potion(), Empty(), Empty()}},
         Gesture::Heal,
         {{Jelly(2), Jelly(3)}, {Jelly(4, 100), Empty(), Empty(), Empty()}},
         kRich,
         nullptr},
        {"waits for a potion that still counts down",
         {{Jelly(2), Jelly(1, 40)}, {Potion(), Empty(), Empty(), Empty()}},
         Gesture::None,
         {{Jelly(2), Jelly(1, 40)}, {Potion(), Empty(), Empty(), Empty()}},
         kRich,
         [](World& w) { w.R(0).saved->countdownDuration = 5.0f; }},
        {"uses no potion on a grid whose fighters are all down, and merges instead",
         {{Jelly(1, 0), Empty()}, {Potion(), Jelly(1, 50), Empty(), Empty()}},
         Gesture::Merge,
         {{Jelly(2), Empty()}, {Potion(), Empty(), Empty(), Empty()}},
         kRich,
         nullptr},
        {"merges into a fighter before a higher pair in reserve",
         {{Jelly(1), Jelly(3)}, {Jelly(1), Jelly(4), Jelly(4), Empty()}},
         Gesture::Merge,
         {{Jelly(2), Jelly(3)}, {Empty(), Jelly(4), Jelly(4), Empty()}},
         kRich,
         nullptr},
        {"merges the highest pair in reserve",
         {{Jelly(5), Jelly(6)}, {Jelly(1), Jelly(2), Jelly(1), Jelly(2)}},
         Gesture::Merge,
         {{Jelly(5), Jelly(6)}, {Jelly(1), Jelly(3), Jelly(1), Empty()}},
         kRich,
         nullptr},
        {"sends the strongest reserve Jelly to a free fighter place",
         {{Jelly(1), Empty()}, {Jelly(2), Jelly(3), Potion(), Empty()}},
         Gesture::FillSpawnSlot,
         {{Jelly(1), Jelly(3)}, {Jelly(2), Empty(), Potion(), Empty()}},
         kRich,
         nullptr},
        {"swaps a stronger reserve Jelly for the weakest fighter",
         {{Jelly(2), Jelly(1)}, {Jelly(3), Empty(), Empty(), Empty()}},
         Gesture::SwapIntoBattle,
         {{Jelly(2), Jelly(3)}, {Jelly(1), Empty(), Empty(), Empty()}},
         kRich,
         nullptr},
        {"buys a ready card it can afford",
         {{Jelly(2), Jelly(3)}, {BuyButton(1), Empty(), Empty(), Empty()}},
         Gesture::Buy,
         {{Jelly(2), Jelly(3)}, {Jelly(1), Empty(), Empty(), Empty()}},
         kRich,
         nullptr},
        {"leaves a card it cannot afford",
         {{Jelly(2), Jelly(3)}, {BuyButton(1), Empty(), Empty(), Empty()}},
         Gesture::None,
         {{Jelly(2), Jelly(3)}, {BuyButton(1), Empty(), Empty(), Empty()}},
         9,
         nullptr},
        {"waits for a card that still counts down",
         {{Jelly(2), Jelly(3)}, {BuyButton(1), Empty(), Empty(), Empty()}},
         Gesture::None,
         {{Jelly(2), Jelly(3)}, {BuyButton(1), Empty(), Empty(), Empty()}},
         kRich,
         [](World& w) { w.R(0).saved->countdownDuration = 5.0f; }},
        {"keeps a full-health grid without pairs as it is",
         {{Jelly(2), Jelly(3)}, {Jelly(1), Empty(), Potion(), Empty()}},
         Gesture::None,
         {{Jelly(2), Jelly(3)}, {Jelly(1), Empty(), Potion(), Empty()}},
         kRich,
         nullptr},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w(0.25f);
        w.StartQuiet();
        // This frame runs before the cards go down, so whatever it does to the six slots is
        // overwritten by Lay.
        w.Frame();
        Lay(w, c.before);
        w.player().currencies.gold = BigInt(c.gold);
        // Has to follow Lay, because the tweak edits the card already lying in the slot, such as
        // the countdown of R(0); a row with nullptr holds an empty function and skips this.
        if (c.tweak) {
            c.tweak(w);
        }
        AutoPlayer player(1);
        EXPECT_EQ(player.PlayGrid(*w.grid, *w.data), c.gesture);
        w.Frame();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(World::Read(w.S(i)), c.after.spawn[static_cast<size_t>(i)]) << "spawn " << i;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(World::Read(w.R(i)), c.after.regular[static_cast<size_t>(i)])
                << "regular " << i;
        }
    }
}

// Left to itself on a rich grid, the player builds its fighters up: every gesture goes
// through the grid's requests, so merges and buys show in the grid's own counters.
TEST(AutoPlayer, PlayingEveryFrameBuildsTheFightersUp) {
    World w(0.25f);
    w.Start();
    AutoPlayer player(5);
    int gestures = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        if (player.PlayGrid(*w.grid, *w.data) != Gesture::None) {
            ++gestures;
        }
        w.Frame();
    }
    // Let the last gestures settle (a merge in reserve is followed by a move into battle).
    for (int frame = 0; frame < 50 && player.PlayGrid(*w.grid, *w.data) != Gesture::None; ++frame) {
        // The loop condition has already made this gesture. It tests the frame limit first, so no
        // gesture is made and then left out of the count.
        ++gestures;
        w.Frame();
    }
    w.Frame();
    const AutoPlayer::Tally& tally = player.Counts();
    // The player's tally is set against the game's own count: a request that was tallied but not
    // carried out would make the two differ.
    EXPECT_EQ(tally.buys, w.saved().numCardsBought);
    EXPECT_EQ(tally.merges, w.player().statistic.numCardsMerged);
    EXPECT_EQ(gestures, tally.heals + tally.merges + tally.fills + tally.swaps + tally.buys +
                            tally.freeCards);
    EXPECT_GE(w.saved().GetMaxJellyLvl(), 5);
    // The fighters are the strongest Jellies of the grid.
    int weakestFighter = 1 << 30;
    // Stays 0 when no Jelly is in reserve, and the comparison below then holds for a fighter of
    // level 1 already.
    int strongestReserve = 0;
    for (const auto& link : w.grid->Links()) {
        const Slot& slot = *link.stateSlot;
        if (!slot.isUnlocked || !slot.IsUnit()) {
            continue;
        }
        if (slot.type == SlotType::Spawn) {
            weakestFighter = std::min(weakestFighter, slot.saved->level);
        } else {
            strongestReserve = std::max(strongestReserve, slot.saved->level);
        }
    }
    EXPECT_GE(weakestFighter, strongestReserve);
}

}  // namespace
