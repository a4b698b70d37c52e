/*
 * These tests drive the merge grid frame by frame through World and then read its slots and saved
 * records. The first half covers the time reward card: a timer in the save must pass its cooldown,
 * a press on the card queues a popup request, and the result written on that request is picked up
 * by a later frame. The second half covers start-up, with a table of damaged saves: each record is
 * written before the grid starts and must come out as valid slots with an exact number of
 * warnings. Numbers of frames are part of what is checked, so moving or adding a Frame() call
 * changes the meaning of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "mergegrid/GridTestWorld.h"

namespace VorlApp::GridTest {
namespace {

using Result = State::PopupRequest::Result;

// One-second frames; a normal card is due after 10 s, a broke one after 5 s once the player has
// been broke for 2 s.
struct RewardWorld : World {
    // Read through the callback below each time the grid asks, so a test may flip it in the middle
    // of a run.
    bool adReady = true;

    // Minimum and maximum are equal in both pairs, so the drawn cooldown is the same in every run
    // and the tests can expect exact frame numbers.
    RewardWorld() : World(1.0f) {
        economy.timeRewards.MinCooldownNormal = 10.0f;
        economy.timeRewards.MaxCooldownNormal = 10.0f;
        economy.timeRewards.MinCooldownBroke = 5.0f;
        economy.timeRewards.MaxCooldownBroke = 5.0f;
        economy.timeRewards.BrokeDelay = 2.0f;
        data->player.unlockedFeatures = Player::UnlockedFeatures::InstantTimeRewards;
        StartQuiet();
        // The callback holds this, so a RewardWorld must stay where it was built for as long as
        // its grid may call back.
        grid->InstantTimeRewardAdIsReady = [this]() { return adReady; };
    }

    // Frames until a card is up (at most `limit`); 0 when none came.
    int FramesUntilCard(int limit) {
        // The frame runs before the check, so a card that was already up gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (grid->TimeRewardCardSlot() != nullptr) {
                return frame;
            }
        }
        return 0;
    }

    // Dereferences without a check: call it only once FramesUntilCard has returned a nonzero
    // frame, because the slot pointer is null while no card is up.
    Slot& Card() { return *grid->TimeRewardCardSlot(); }
};

// Ten one-second frames bring the timer to exactly 10 s, which is not yet enough, so the card
// comes in the eleventh. Its arrival puts the timer back to 0, and timeBroke then reads 2.0, the
// BrokeDelay set above.
TEST(MergeGridTimeReward, NormalCardComesAfterTheDrawnDuration) {
    RewardWorld w;
    EXPECT_EQ(w.FramesUntilCard(20), 11);  // the timer must pass 10 s
    EXPECT_EQ(w.Card().type, SlotType::Regular);
    EXPECT_TRUE(w.Card().isUnlocked);
    EXPECT_FALSE(w.saved().isBrokeTimeReward);
    EXPECT_FLOAT_EQ(w.saved().createInstantTimeRewardCardTimer, 0.0f);
    EXPECT_FLOAT_EQ(w.saved().timeBroke, 2.0f);
    // At most one card.
    EXPECT_EQ(w.FramesUntilCard(30), 1);
    // The call above returned after one frame because the old card was still there, so it can't
    // tell one card from two. Counting over all links, spawn and regular, does.
    int cards = 0;
    for (const auto& link : w.grid->Links()) {
        cards += link.stateSlot->saved->content == ContentType::InstantTimeReward ? 1 : 0;
    }
    EXPECT_EQ(cards, 1);
}

// With no gold from the first frame on, five frames bring the timer to exactly 5 s and the sixth
// passes it. By then the 2 s broke delay is over as well, so the card is marked as the broke kind.
TEST(MergeGridTimeReward, BrokePlayerGetsTheBrokeCardSooner) {
    RewardWorld w;
    w.player().currencies.gold = BigInt::zero;
    EXPECT_EQ(w.FramesUntilCard(20), 6);
    EXPECT_TRUE(w.saved().isBrokeTimeReward);
}

// Four regular slots are open in this world. Filling two leaves two free and the card comes on
// time; filling three leaves one, which is too few.
TEST(MergeGridTimeReward, NeedsTwoFreeRegularSlotsAVideoAndTheFeature) {
    struct Case {
        const char* name;
        // Filled from R(0) upwards, each with a Jelly of a different level.
        int filledRegularSlots;
        bool adReady;
        bool feature;
        // The value FramesUntilCard returns, so 0 stands for no card within the 30 frames.
        int expectedFrame;
    } cases[] = {
        {"TwoFree", 2, true, true, 11},
        {"OneFree", 3, true, true, 0},
        {"NoVideo", 0, false, true, 0},
        {"NoFeature", 0, true, false, 0},
    };
    for (const Case& c : cases) {
        RewardWorld w;
        w.adReady = c.adReady;
        if (!c.feature) {
            // The constructor has already started the grid with the feature unlocked, so this case
            // also needs the flag to be looked up while running and not just at start-up.
            w.player().unlockedFeatures = Player::UnlockedFeatures::None;
        }
        for (int i = 0; i < c.filledRegularSlots; ++i) {
            w.Put(w.R(i), Jelly(i + 1));
        }
        EXPECT_EQ(w.FramesUntilCard(30), c.expectedFrame) << c.name;
        // The OneFree case is left out on purpose: nothing is claimed here about the timer when
        // only the room is missing.
        if (!c.adReady || !c.feature) {
            // The timers stand still meanwhile.
            EXPECT_FLOAT_EQ(w.saved().createInstantTimeRewardCardTimer, 0.0f) << c.name;
        }
    }
}

// Both steps want the same two free slots in the same frame. The button takes one, the card then
// finds a single free slot, and since it needs two it stays away although its time has come.
TEST(MergeGridTimeReward, ButtonPutUpInTheSameFrameLeavesTooLittleRoomForTheCard) {
    RewardWorld w;
    w.Put(w.R(0), Jelly(1));
    w.Put(w.R(1), Jelly(2));
    // Ten frames leave the timer at exactly 10 s, one frame short of a card, so the next frame is
    // the one in which both are due.
    w.Frame(10);
    // The restock step of the next frame takes one of the two free slots first.
    w.state().tutorialData.canSpawnNewCards = true;
    w.Frame();
    EXPECT_EQ(w.grid->TimeRewardCardSlot(), nullptr);
    // Exactly one button shows that the restock step ran and that the last free slot was left
    // alone.
    int buttons = 0;
    for (int i = 0; i < 4; ++i) {
        buttons += w.R(i).saved->content == ContentType::BuyButton ? 1 : 0;
    }
    EXPECT_EQ(buttons, 1);
}

// Accepted and Declined both use the card up, while Confirmed leaves it on its slot. In all three
// cases the grid lets go of the request.
TEST(MergeGridTimeReward, AnswerDecidesWhetherTheCardGoes) {
    struct Case {
        Result result;
        bool cardStays;
    } cases[] = {{Result::Accepted, false}, {Result::Declined, false}, {Result::Confirmed, true}};
    for (const Case& c : cases) {
        RewardWorld w;
        ASSERT_EQ(w.FramesUntilCard(20), 11);
        // Kept as a reference because Card() can't be called any more once the card is gone.
        Slot& card = w.Card();
        w.grid->OnTimeRewardButtonPressed(&card);
        w.grid->OnTimeRewardButtonPressed(&card);  // pending: ignored
        ASSERT_EQ(w.state().popupRequests.size(), 1u);
        // Copied before pop_front so the test can still write the answer. The grid must see that
        // answer although the queue no longer holds the request, so it has to keep its own hold on
        // it.
        auto request = w.state().popupRequests.front();
        EXPECT_EQ(request->id, UI::PopupID::InstantTimeReward);
        // No action is attached: the grid learns the answer by reading the result in its next
        // frame.
        EXPECT_FALSE(request->action);
        w.state().popupRequests.pop_front();
        request->result = c.result;
        w.Frame();
        EXPECT_EQ(w.grid->TimeRewardCardSlot() != nullptr, c.cardStays);
        EXPECT_EQ(card.saved->content,
                  c.cardStays ? ContentType::InstantTimeReward : ContentType::Empty);
        EXPECT_EQ(w.grid->TimeRewardRequest(), nullptr);
    }
}

// A missing video stops the timers for new cards, but it must not stop the answer to an open
// request from being handled, or a reward already taken would leave its card behind.
TEST(MergeGridTimeReward, UsedCardGoesAlsoWhileNoNextVideoIsReady) {
    RewardWorld w;
    ASSERT_EQ(w.FramesUntilCard(20), 11);
    Slot& card = w.Card();
    w.grid->OnTimeRewardButtonPressed(&card);
    // The video was watched; the next one is still loading.
    w.adReady = false;
    // Written through the grid's own request; the entry in the popup queue is left where it is.
    w.grid->TimeRewardRequest()->result = Result::Accepted;
    w.Frame();
    EXPECT_EQ(card.saved->content, ContentType::Empty);
    EXPECT_EQ(w.grid->TimeRewardCardSlot(), nullptr);
}

// The request is opened from one slot and answered after the card has moved to another. The grid
// has to clear the slot where the card is now; clearing the pressed slot would delete the player's
// Jelly.
TEST(MergeGridTimeReward, CardMovedByASwapIsTheOneThatGoesAndOnlyOnce) {
    RewardWorld w;
    ASSERT_EQ(w.FramesUntilCard(20), 11);
    Slot& cardSlot = w.Card();
    // The card may have landed on R(0), so the Jelly takes whichever of the first two slots is not
    // the card's.
    Slot& other = &cardSlot == &w.R(0) ? w.R(1) : w.R(0);
    w.Put(other, Jelly(3, 70));
    w.grid->OnTimeRewardButtonPressed(&cardSlot);
    auto request = w.grid->TimeRewardRequest();
    // The player moves a Jelly onto the card while the popup is up: they change places.
    w.grid->DragStart(&other);
    // A drag is three calls: start on the source, drop on the target, end on the source. The
    // result is checked after the following frame.
    w.grid->OnDragDrop(&cardSlot);
    w.grid->DragEnd(&other);
    w.Frame();
    // Asserted, not just expected, since the checks after the answer mean nothing unless the two
    // have really changed places.
    ASSERT_EQ(World::Read(cardSlot), Jelly(3, 70));
    ASSERT_EQ(w.grid->TimeRewardCardSlot(), &other);

    request->result = Result::Accepted;
    w.Frame();
    // The pressed slot now holds the level 3 Jelly with its 70 health, and the answer must not
    // touch it.
    EXPECT_EQ(World::Read(cardSlot), Jelly(3, 70));
    EXPECT_EQ(World::Read(other), Empty());
    // Nothing is left to claim.
    w.grid->OnTimeRewardButtonPressed(&other);
    // Both slots are tried, the one the card was pressed on and the one it was cleared from.
    // Neither holds a card, so no new request may appear.
    w.grid->OnTimeRewardButtonPressed(&cardSlot);
    EXPECT_EQ(w.grid->TimeRewardRequest(), nullptr);
}

// Each slot breaks just one condition: the first is on the grid but locked, the second is unlocked
// but not part of the grid. Both hold a card, so the content can't be the reason for the refusal.
TEST(MergeGridTimeReward, PressOnALockedOrForeignSlotIsIgnoredWithAWarning) {
    RewardWorld w;
    w.Frame();
    Slot& locked = w.R(5);
    w.Put(locked, TimeReward());
    Slot foreign;
    SlotSaveData card;
    card.content = ContentType::InstantTimeReward;
    // A slot only points at its saved record, so card has to live as long as foreign is used.
    foreign.saved = &card;
    foreign.isUnlocked = true;
    for (Slot* slot : {&locked, &foreign}) {
        // A fresh capture for each slot, so the warning of the first press can't pass for that of
        // the second.
        engine::LogCapture log;
        w.grid->OnTimeRewardButtonPressed(slot);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "MergeGridController > ignored a time reward press on a slot "
                                 "that is locked or not on the grid."));
    }
    EXPECT_TRUE(w.state().popupRequests.empty());
}

// Open means unlocked here, not free: R(0) already holds a Jelly and the card still lands on it.
TEST(MergeGridTimeReward, TicketCheatPutsTheCardOnTheFirstOpenRegularSlotOnce) {
    RewardWorld w;
    w.Put(w.R(0), Jelly(2));
    w.Frame();
    w.state().mergeGrid.GiveTicketCheat->Raise();
    // No frame runs between the cheat and this check, so the card must be placed within the Raise
    // call itself.
    EXPECT_EQ(w.grid->TimeRewardCardSlot(), &w.R(0));
    w.Frame();
    // Raised again while a card is up, which must not add a second one.
    w.state().mergeGrid.GiveTicketCheat->Raise();
    int cards = 0;
    for (const auto& link : w.grid->Links()) {
        cards += link.stateSlot->saved->content == ContentType::InstantTimeReward ? 1 : 0;
    }
    EXPECT_EQ(cards, 1);
}

// --- Start-up -------------------------------------------------------------------------------

TEST(MergeGridStart, FreshPlayerGetsBothListsAtFullLengthWithUniqueIds) {
    World w;
    {
        // The capture covers Start alone: filling the empty lists of a new player is normal and
        // must not warn.
        engine::LogCapture log;
        w.Start();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
    EXPECT_TRUE(w.grid->IsRunning());
    EXPECT_EQ(w.saved().spawnSlots.size(), 4u);
    EXPECT_EQ(w.saved().regularSlots.size(), 8u);
    std::vector<int> ids;
    for (const auto& link : w.grid->Links()) {
        ids.push_back(link.stateSlot->saved->id);
    }
    // Four spawn and eight regular slots share one run of ids, in the order of Links(), so no id
    // occurs in both lists.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(w.state().mergeGrid.slots.size(), 12u);
}

// Start-up has two steps. The frame that sees the application ready builds the grid and sets it
// running, but R(0) is still empty; the restock that puts up the level 1 buy button needs one
// frame more.
TEST(MergeGridStart, WaitsForTheApplicationAndStartsThePerFrameMethodAFrameLater) {
    World w;
    w.data->state.appIsReady = false;
    w.Start();
    w.Frame(3);
    EXPECT_FALSE(w.grid->IsRunning());
    // Nothing is written to the save while waiting, so closing the game at this point leaves it as
    // it was.
    EXPECT_TRUE(w.saved().spawnSlots.empty());
    w.data->state.appIsReady = true;
    w.Frame();
    EXPECT_TRUE(w.grid->IsRunning());
    EXPECT_EQ(World::Read(w.R(0)), Empty());
    w.Frame();
    EXPECT_EQ(World::Read(w.R(0)), BuyButton(1));
}

// Three frames pass after the failed start, yet the error count stays at one, so the failure must
// not be reported again each frame.
TEST(MergeGridStart, IncompleteBalancingKeepsTheGridClosedWithOneError) {
    World w;
    w.economy.balancing.UpgradeCard = nullptr;
    engine::LogCapture log;
    w.Start();
    w.Frame(3);
    EXPECT_FALSE(w.grid->IsRunning());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// Saved grids that a start-up must bring back to valid slots. Each case expects exactly the
// warnings listed and checks the slots it cares about.
struct SavedCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table can't capture anything; all they need
    // comes in through the argument. setup runs before the start, check after the start and one
    // frame.
    void (*setup)(Player::MergeGrid&);
    void (*check)(World&);
    // An exact count: a repair that warns twice, or one that should be silent and warns, fails the
    // case.
    size_t warnings;
};

// A failing case shows its name, not the bytes of the record.
void PrintTo(const SavedCase& c, std::ostream* out) {
    *out << c.name;
}

// A negative hp means full health. The maximum is worked out for at least level 1, so
// SavedJelly(1, 0) has a bad level but a usable maximum, and only the level is wrong.
SlotSaveData SavedJelly(int id, int level, int hp = -1) {
    SlotSaveData saved;
    saved.id = id;
    saved.content = ContentType::Jelly;
    saved.level = level;
    saved.maxHp = Economy::JellyHp(std::max(level, 1));
    saved.currentHp = hp < 0 ? saved.maxHp : BigInt(hp);
    return saved;
}

// Ids run on from firstId: EmptyList(8, 5) gives 5 to 12, which follows EmptyList(4, 1) without a
// clash. Overlapping ranges would bring in the warning for repeated ids.
std::deque<SlotSaveData> EmptyList(int count, int firstId) {
    std::deque<SlotSaveData> list(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list[static_cast<size_t>(i)].id = firstId + i;
    }
    return list;
}

const SavedCase kSavedCases[] = {
    {"SpawnListLongerKeepsItsJelly",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(6, 1);
         // Index 5 is beyond the four spawn slots. The Jelly must move to the first free regular
         // slot with its level and its 150 health, not be refilled.
         g.spawnSlots[5] = SavedJelly(6, 4, 150);
         g.regularSlots = EmptyList(8, 11);
     },
     [](World& w) {
         EXPECT_EQ(w.saved().spawnSlots.size(), 4u);
         EXPECT_EQ(w.R(0).saved->level, 4);
         EXPECT_EQ(w.R(0).saved->currentHp, BigInt(150));
     },
     1},
    {"RegularListLongerKeepsItsJellies",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         g.regularSlots = EmptyList(10, 11);
         g.regularSlots[0] = SavedJelly(11, 1);
         // Index 9 is cut off. R(0) is taken by the level 1 Jelly, so this one goes to R(1).
         g.regularSlots[9] = SavedJelly(20, 3);
     },
     [](World& w) {
         EXPECT_EQ(w.saved().regularSlots.size(), 8u);
         EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
         EXPECT_EQ(World::Read(w.R(1)), Jelly(3));
     },
     1},
    {"ShorterListIsFilledUp",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         g.regularSlots = EmptyList(2, 5);
         g.regularSlots[1] = SavedJelly(6, 2);
     },
     [](World& w) {
         EXPECT_EQ(w.saved().regularSlots.size(), 8u);
         EXPECT_EQ(World::Read(w.R(1)), Jelly(2));
         // The highest id in the save is 6, so the first slot added gets 7.
         EXPECT_EQ(w.R(2).saved->id, 7);
     },
     1},
    {"JellyOfLevelZero", [](Player::MergeGrid& g) { g.regularSlots = {SavedJelly(1, 0)}; },
     [](World& w) {
         // The spawn list was left empty and adds no warning, just as for a fresh player; a list
         // that is short but not empty does.
         EXPECT_EQ(World::Read(w.R(0)), Jelly(1));
         EXPECT_EQ(w.R(0).saved->maxHp, Economy::JellyHp(1));
     },
     2},  // and the short list
    {"JellyAboveTheTopLevel",
     [](Player::MergeGrid& g) {
         g.spawnSlots = {SavedJelly(1, 20000)};
         // Zero health can't exceed the maximum of the lowered level, so no health warning joins
         // the two for the level and the short list.
         g.spawnSlots[0].currentHp = BigInt::zero;
     },
     [](World& w) { EXPECT_EQ(w.S(0).saved->level, MergeGridController::kMaxCardLevel); }, 2},
    {"HealthAboveTheMaximum",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         g.spawnSlots[1] = SavedJelly(2, 2, 5000);
     },
     [](World& w) { EXPECT_EQ(w.S(1).saved->currentHp, Economy::JellyHp(2)); }, 1},
    {"BuyButtonWithNegativePrice",
     [](Player::MergeGrid& g) {
         g.regularSlots = EmptyList(8, 5);
         g.regularSlots[3].content = ContentType::BuyButton;
         g.regularSlots[3].level = 2;
         g.regularSlots[3].goldCost = BigInt::Negate(BigInt(40));
     },
     [](World& w) {
         EXPECT_EQ(World::Read(w.R(3)), BuyButton(2));
         // The price is set anew for level 2 and comes to 20; it is not the saved 40 with its sign
         // turned.
         EXPECT_EQ(w.R(3).saved->goldCost, BigInt(20));
     },
     1},
    {"IdUsedTwice",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         g.regularSlots = EmptyList(8, 5);
         // Id 2 is already used in the spawn list. The Jelly must survive and only the ids be made
         // distinct.
         g.regularSlots[0] = SavedJelly(2, 3);
     },
     [](World& w) {
         EXPECT_EQ(World::Read(w.R(0)), Jelly(3));
         std::vector<int> ids;
         for (const auto& link : w.grid->Links()) {
             ids.push_back(link.stateSlot->saved->id);
         }
         // Sorting puts equal ids side by side, so adjacent_find returns the end only when there
         // are none.
         std::sort(ids.begin(), ids.end());
         EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
     },
     1},
    {"UnknownContent",
     [](Player::MergeGrid& g) {
         g.regularSlots = EmptyList(8, 5);
         // A number the enum has no name for, as a damaged save could hold. The slot is emptied.
         g.regularSlots[2].content = static_cast<ContentType>(9);
         g.regularSlots[2].level = 4;
     },
     [](World& w) { EXPECT_EQ(World::Read(w.R(2)), Empty()); }, 1},
    {"NonJellyOnASpawnSlot",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         g.spawnSlots[0].content = ContentType::HealthPotion;
         g.spawnSlots[0].level = 1;
         g.spawnSlots[1].content = ContentType::InstantTimeReward;
     },
     [](World& w) {
         EXPECT_EQ(World::Read(w.S(0)), Empty());
         EXPECT_EQ(World::Read(w.S(1)), Empty());
         // The card on the spawn slot must not be remembered as the current one either, or it
         // would block new cards.
         EXPECT_EQ(w.grid->TimeRewardCardSlot(), nullptr);
     },
     2},
    {"TwoTimeRewardCards",
     [](Player::MergeGrid& g) {
         g.regularSlots = EmptyList(8, 5);
         g.regularSlots[1].content = ContentType::InstantTimeReward;
         g.regularSlots[4].content = ContentType::InstantTimeReward;
     },
     [](World& w) {
         // The card with the lower index stays and the later one is cleared.
         EXPECT_EQ(w.grid->TimeRewardCardSlot(), &w.R(1));
         EXPECT_EQ(World::Read(w.R(4)), Empty());
     },
     1},
    // The battle writes a fighter's health back by slot id, and an emptied slot keeps its id:
    // health left on a free slot must not count as a standing fighter.
    {"EmptySlotsCarryNoLeftoverHealth",
     [](Player::MergeGrid& g) {
         g.spawnSlots = EmptyList(4, 1);
         // A fallen fighter: a real Jelly at zero health, the only one on the spawn slots.
         g.spawnSlots[0] = SavedJelly(1, 2, 0);
         for (SlotSaveData* empty : {&g.spawnSlots[1], &g.spawnSlots[3]}) {
             empty->level = 3;
             empty->maxHp = BigInt(400);
             empty->currentHp = BigInt(80);
             empty->countdownDuration = 2.0f;
             empty->wasMerged = true;
         }
         g.regularSlots = EmptyList(8, 5);
         g.regularSlots[0].currentHp = BigInt(50);
     },
     [](World& w) {
         for (Slot* slot : {&w.S(1), &w.S(3), &w.R(0)}) {
             EXPECT_EQ(slot->saved->currentHp, BigInt::zero) << slot->slotIndex;
             EXPECT_EQ(slot->saved->maxHp, BigInt::zero) << slot->slotIndex;
             EXPECT_EQ(slot->saved->level, 0) << slot->slotIndex;
             EXPECT_FLOAT_EQ(slot->saved->countdownDuration, 0.0f) << slot->slotIndex;
         }
         // Cleaning keeps the id and the wasMerged flag and clears level, health and countdown. It
         // is done silently, as the 0 warnings show.
         EXPECT_EQ(w.S(1).saved->id, 2);
         EXPECT_TRUE(w.S(1).saved->wasMerged);
         // If the 80 health left on S(1) or S(3) counted, the team would seem to be still
         // standing.
         EXPECT_TRUE(w.saved().IsDefeated());
     },
     0},
    {"CardsWithoutAUnitHaveNoHealth",
     [](Player::MergeGrid& g) {
         g.regularSlots = EmptyList(8, 5);
         g.regularSlots[1].content = ContentType::BuyButton;
         g.regularSlots[1].level = 1;
         g.regularSlots[1].goldCost = BigInt(10);
         g.regularSlots[1].maxHp = BigInt(300);
         g.regularSlots[2].content = ContentType::InstantTimeReward;
         g.regularSlots[2].maxHp = BigInt(300);
     },
     [](World& w) {
         EXPECT_EQ(World::Read(w.R(1)), BuyButton(1));
         // Buy buttons and reward cards have no unit, so a saved maximum of 300 is dropped without
         // a warning while the card itself stays.
         EXPECT_EQ(w.R(1).saved->maxHp, BigInt::zero);
         EXPECT_EQ(w.R(2).saved->maxHp, BigInt::zero);
         EXPECT_EQ(w.grid->TimeRewardCardSlot(), &w.R(2));
     },
     0},
};

class SavedGridTest : public ::testing::TestWithParam<SavedCase> {};

// The save is damaged before the grid starts, and the capture is in place before it too, so
// repairs made during start-up are counted.
TEST_P(SavedGridTest, StartUpBringsItBackToValidSlots) {
    const SavedCase& c = GetParam();
    World w;
    c.setup(w.saved());
    engine::LogCapture log;
    w.StartQuiet();
    w.Frame();
    c.check(w);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    for (const std::string& text : log.Texts(engine::LogLevel::Warning)) {
        SCOPED_TRACE(text);
    }
    EXPECT_EQ(w.saved().spawnSlots.size(), 4u);
    EXPECT_EQ(w.saved().regularSlots.size(), 8u);
    for (const auto& link : w.grid->Links()) {
        const SlotSaveData& saved = *link.stateSlot->saved;
        // Rules for every case whatever its own check looks at: health never above the maximum,
        // and nothing but a Jelly or nothing on a spawn slot.
        EXPECT_LE(saved.currentHp, saved.maxHp);
        if (link.stateSlot->type == SlotType::Spawn) {
            EXPECT_TRUE(saved.content == ContentType::Jelly || saved.content == ContentType::Empty);
        }
    }
}

// GoogleTest builds test names from these, so each case name must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(BadSaves, SavedGridTest, ::testing::ValuesIn(kSavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// All twelve slots hold a Jelly and a thirteenth sits at spawn index 4, beyond the grid. With
// nowhere to move it, the loss has to be logged with its level.
TEST(MergeGridStart, SavedJellyBeyondAFullGridIsReportedLost) {
    World w;
    w.saved().spawnSlots = EmptyList(5, 1);
    w.saved().regularSlots = EmptyList(8, 6);
    for (int i = 0; i < 4; ++i) {
        w.saved().spawnSlots[static_cast<size_t>(i)] = SavedJelly(1 + i, 1);
    }
    for (int i = 0; i < 8; ++i) {
        w.saved().regularSlots[static_cast<size_t>(i)] = SavedJelly(6 + i, 2);
    }
    w.saved().spawnSlots[4] = SavedJelly(5, 9);
    engine::LogCapture log;
    w.StartQuiet();
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "MergeGridController > no free slot for a saved Jelly of level 9 beyond the grid; it "
        "is lost."));
}

// The save holds health with the talent already counted in. If a launch applied the bonus again,
// the maximum would double each time, so four launches in a row would show it clearly.
TEST(MergeGridStart, HealthUnderAHealthTalentIsTheSameAfterEveryLaunch) {
    World w;
    w.SetTalent(w.economy.unitMaxHp, 1);  // double health
    w.StartQuiet();
    w.Put(w.R(0), Jelly(1), 1);
    w.Put(w.R(1), Jelly(2, 75), 1);
    w.Frame(3);
    const BigInt full = Economy::JellyHp(1, 1);
    // Taken from the running grid after three frames, so the launches are compared with what was
    // really saved.
    const BigInt partial = w.R(1).saved->currentHp;
    for (int launch = 0; launch < 4; ++launch) {
        w.Relaunch();
        w.Frame(2);
        EXPECT_EQ(w.R(0).saved->maxHp, full) << "launch " << launch;
        EXPECT_EQ(w.R(0).saved->currentHp, full) << "launch " << launch;
        EXPECT_EQ(w.R(1).saved->currentHp, partial) << "launch " << launch;
    }
}

}  // namespace
}  // namespace VorlApp::GridTest
