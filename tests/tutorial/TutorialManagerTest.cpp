/*
 * Runs the tutorials against hand-set game data, with no screens and no battle, and checks what
 * they hold, say and point at. A test changes the data as a player would, steps the manager a
 * frame, then reads the tutorial's state and the wishes left in data.state.tutorialData. Several
 * scenarios are tables whose rows run in order on one manager, so a row starts where the one
 * before it ended. A state entered in one frame often shows its wishes only in the next, which is
 * why many checks step twice. Tests of later tutorials mark the earlier ones as passed, since the
 * earlier one wins.
 */
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "meta/TalentsController.h"
#include "tutorial/AdBoostsTutorial.h"
#include "tutorial/MergeGridTutorial.h"
#include "tutorial/PrestigeTutorial.h"
#include "tutorial/QuestTutorial.h"
#include "tutorial/UpgradesTutorial.h"
#include "tutorial/ZapTutorial.h"

namespace VorlApp {
namespace {

using Content = Player::MergeGrid::ContentType;
using GridState = MergeGridTutorial::TutorialState;
using Progression = MergeGridTutorial::ProgressionState;
using Motion = State::TutorialData::PointerData::Motion;
using Slot = State::MergeGrid::Slot;
using Passed = Player::PassedTutorials;

TutorialMonologue MonologueOf(int entries) {
    TutorialMonologue monologue;
    for (int i = 0; i < entries; ++i) {
        monologue.Monologues.Sequences.push_back(
            {{{"line " + std::to_string(i), TutorialMonologue::AdvisorMotion::Idle}}});
    }
    return monologue;
}

// A headless game with a grid of two spawn slots and three regular ones, laid out in a row.
class TutorialTest : public ::testing::Test {
public:  // the steps of the tables act on the fixture
    // The order of these members matters. The tutorial balancing points at the monologues, the
    // balancing at the tutorial balancing, the data at the balancing and the manager at the data.
    // Members are destroyed last to first, so each one outlives whatever points at it.
    TutorialMonologue grid = MonologueOf(5);
    TutorialMonologue zap = MonologueOf(1);
    TutorialBalancing tutorials;
    Balancing balancing;
    GameData data;
    TutorialManager manager{&data};

    void SetUp() override {
        // Small numbers keep the scenarios short: the merge part waits for encounter 3 while the
        // game starts at encounter 1, and two Zaps complete the Zap tutorial.
        tutorials.EncounterNumberUntilMergeTutorial = 3;
        tutorials.NumberOfZaps = 2;
        tutorials.MergeGridTutorialMonologue = &grid;
        tutorials.ZapTutorialMonologue = &zap;
        balancing.Tutorials = &tutorials;
        data.Balancing = &balancing;
        data.state.appIsReady = true;
        data.player.hasAcceptedPrivacyPolicy = true;
        data.state.battle.stage.currentEncounterNumber = 1;
        auto& saved = data.player.mergeGrid;
        // Both lists get their final size before any slot takes the address of an entry. A resize
        // after that could move the entries and leave the slots' saved pointers dangling.
        saved.spawnSlots.resize(2);
        saved.regularSlots.resize(3);
        for (int i = 0; i < 2; ++i) {
            AddSlot(Slot::Type::Spawn, &saved.spawnSlots[static_cast<size_t>(i)], i, 0.0f);
        }
        for (int i = 0; i < 3; ++i) {
            AddSlot(Slot::Type::Regular, &saved.regularSlots[static_cast<size_t>(i)], i, -1.0f);
        }
    }
    // The index is also the x position and the row is the y position, so Spawn(0) lies at (0, 0)
    // and Regular(1) at (1, -1). The pointer tests calculate with these places.
    void AddSlot(Slot::Type type, Player::MergeGrid::SlotSaveData* saved, int index, float y) {
        Slot slot;
        slot.type = type;
        slot.saved = saved;
        slot.slotIndex = index;
        slot.isUnlocked = true;
        slot.position = engine::Vector3{static_cast<float>(index), y, 0.0f};
        data.state.mergeGrid.slots.push_back(slot);
    }
    Slot& Spawn(int i) { return data.state.mergeGrid.slots[static_cast<size_t>(i)]; }
    // The spawn slots were added first, so regular slot i is entry 2 + i: Regular(0) is slots[2].
    // References and addresses taken from here stay valid because no slot is added after SetUp.
    Slot& Regular(int i) { return data.state.mergeGrid.slots[static_cast<size_t>(2 + i)]; }
    // Writes the saved data directly, as a purchase, a drop or a merge would leave it. A level is
    // kept for a Jelly only; other content gets 0 whatever is passed in. Nothing is moved, so a
    // test that moves a Jelly must also empty the slot it came from.
    static void Put(Slot& slot, Content content, int level) {
        slot.saved->content = content;
        slot.saved->level = content == Content::Jelly ? level : 0;
    }
    // The accessors find a tutorial by its place in the manager's list: 0 for the grid, 1 for the
    // Zap, 2 for the quests. The cast is unchecked, so a new order in that list has to be followed
    // here and in the accessors further down; at() only catches a list that is too short.
    const MergeGridTutorial& GridTutorial() {
        return static_cast<const MergeGridTutorial&>(*manager.Tutorials().at(0));
    }
    const QuestTutorial& Quest() {
        return static_cast<const QuestTutorial&>(*manager.Tutorials().at(2));
    }
    const ZapTutorial& Zap() { return static_cast<const ZapTutorial&>(*manager.Tutorials().at(1)); }
    const State::TutorialData& Wishes() { return data.state.tutorialData; }
    void Frame(float seconds = 0.1f) { manager.Step(seconds); }
    // Reports the lines as read and steps one frame, so that a caller sees the state the tutorial
    // has moved on to.
    void AdvisorDone() {
        manager.OnAdvisorDone();
        Frame();
    }
};

// The grid tutorial's main path, frame by frame, as a player goes through it.
TEST_F(TutorialTest, TheGridTutorialLeadsFromTheFirstCardToTheFirstMerge) {
    // For each row, act changes the data and steps the manager, then the other columns are
    // compared. The state is the one reached at the end of the frame, but the sentence is what
    // that frame showed: a row that enters Advisor expects no sentence, and the row after it
    // expects one.
    struct Step {
        const char* what;
        std::function<void(TutorialTest&)> act;
        GridState state;
        Progression progression;
        bool showsSentence;
    };
    // The rows follow two cards. The first is bought into Regular(0) and dragged to Spawn(0);
    // encounter 3 then turns the progress from spawning to merging; the second is bought into
    // Regular(1) and ends up as a level 2 Jelly on Spawn(0). The two frames of a whole second let
    // the delay before the advisor run out in one step.
    const std::vector<Step> steps = {
        {"a new player", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::BuyingCards, false},
        {"the advisor greets", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::BuyingCards, true},
        {"the greeting is over", [](TutorialTest& t) { t.AdvisorDone(); },
         GridState::CheckFollowState, Progression::BuyingCards, false},
        {"a buy button comes up",
         [](TutorialTest& t) {
             Put(t.Regular(0), Content::BuyButton, 0);
             t.Frame();
         },
         GridState::BuyCard, Progression::BuyingCards, false},
        {"the first card is bought",
         [](TutorialTest& t) {
             Put(t.Regular(0), Content::Jelly, 1);
             t.data.player.mergeGrid.numCardsBought = 1;
             t.Frame();
         },
         GridState::DelayAdvisor, Progression::SpawningJellies, false},
        {"a second passes", [](TutorialTest& t) { t.Frame(1.0f); }, GridState::Advisor,
         Progression::SpawningJellies, false},
        {"the advisor asks for the drag", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::SpawningJellies, true},
        {"the player read it", [](TutorialTest& t) { t.AdvisorDone(); }, GridState::WaitForDrop,
         Progression::SpawningJellies, false},
        {"nothing is dragged: the pointer shows the way", [](TutorialTest& t) { t.Frame(); },
         GridState::WaitForDrag, Progression::SpawningJellies, false},
        {"the Jelly is picked up",
         [](TutorialTest& t) {
             t.data.state.mergeGrid.dragItem.draggedSlot = &t.Regular(0);
             t.Frame();
         },
         GridState::WaitForDrop, Progression::SpawningJellies, false},
        {"it lands on the spawn slot",
         [](TutorialTest& t) {
             // A finished drop is three changes made before the frame: no dragged slot, an empty
             // source and a filled target. With only some of them the tutorial would see a
             // half-done move.
             t.data.state.mergeGrid.dragItem.draggedSlot = nullptr;
             Put(t.Regular(0), Content::Empty, 0);
             Put(t.Spawn(0), Content::Jelly, 1);
             t.Frame();
         },
         GridState::Advisor, Progression::SpawningJellies, false},
        {"the advisor praises it", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::SpawningJellies, true},
        {"off to fight", [](TutorialTest& t) { t.AdvisorDone(); }, GridState::WaitForEncounter,
         Progression::SpawningJellies, false},
        {"the merge encounter comes",
         [](TutorialTest& t) {
             t.data.state.battle.stage.currentEncounterNumber = 3;
             t.Frame();
         },
         GridState::CheckFollowState, Progression::MergingJellies, false},
        {"another buy button",
         [](TutorialTest& t) {
             Put(t.Regular(1), Content::BuyButton, 0);
             t.Frame();
         },
         GridState::BuyCard, Progression::MergingJellies, false},
        {"the second card is bought",
         [](TutorialTest& t) {
             Put(t.Regular(1), Content::Jelly, 1);
             t.data.player.mergeGrid.numCardsBought = 2;
             t.Frame();
         },
         GridState::Advisor, Progression::MergingJellies, false},
        {"the advisor asks for the merge", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::MergingJellies, true},
        {"read", [](TutorialTest& t) { t.AdvisorDone(); }, GridState::WaitForDrop,
         Progression::MergingJellies, false},
        {"the Jellies merge on the spawn slot",
         [](TutorialTest& t) {
             // The merge is written by hand: the source is emptied and the front Jelly rises from
             // level 1 to 2.
             Put(t.Regular(1), Content::Empty, 0);
             Put(t.Spawn(0), Content::Jelly, 2);
             t.Frame();
         },
         GridState::DelayAdvisor, Progression::MergingJellies, false},
        {"a second passes", [](TutorialTest& t) { t.Frame(1.0f); }, GridState::Advisor,
         Progression::MergingJellies, false},
        {"the closing words", [](TutorialTest& t) { t.Frame(); }, GridState::Advisor,
         Progression::MergingJellies, true},
        {"said", [](TutorialTest& t) { t.AdvisorDone(); }, GridState::FinishTutorial,
         Progression::MergingJellies, false},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(GridTutorial().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(GridTutorial().GetProgressionState(), step.progression) << step.what;
        EXPECT_EQ(Wishes().tutorialSentence != nullptr, step.showsSentence) << step.what;
        // The rows that wait for the encounter or finish the tutorial are left out of this check.
        // In the others no new cards may come and no page may be open to the player, whether or
        // not the advisor is speaking.
        if (step.state != GridState::WaitForEncounter && step.state != GridState::FinishTutorial) {
            EXPECT_FALSE(Wishes().canSpawnNewCards) << step.what;
            EXPECT_FALSE(Wishes().pagesActive.any()) << step.what;
        }
    }
    // The table ends in FinishTutorial with the tutorial not yet recorded. The first frame here
    // sets the passed bit, and the second shows the wishes of a game that no tutorial holds any
    // more.
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::MergeGrid));
    Frame();
    EXPECT_TRUE(Wishes().canSpawnNewCards) << "a finished tutorial leaves nothing behind";
    EXPECT_TRUE(Wishes().pagesActive.all());
    EXPECT_FALSE(Wishes().pauseBattle);
}

// The first frame enters the advisor's step and the second shows the lines. Comparing addresses
// proves that the wish points into the monologue of the balancing, at sequence 0, and not at some
// other entry or a copy.
TEST_F(TutorialTest, TheAdvisorSaysTheLinesOfItsStepAndTheBuyButtonIsTappedOnceReady) {
    Frame();
    Frame();
    ASSERT_NE(Wishes().tutorialSentence, nullptr);
    EXPECT_EQ(Wishes().tutorialSentence, &grid.Monologues.Sequences[0].Sentences);
    EXPECT_TRUE(Wishes().pauseBattle);
    EXPECT_FALSE(Wishes().canShowAds);
    AdvisorDone();
    Put(Regular(0), Content::BuyButton, 0);
    Regular(0).saved->countdownDuration = 2.0f;
    Regular(0).saved->countdownTime = 1.0f;
    Frame();
    // The frame before this one entered the buying step, so this one would show the pointer if the
    // button could be pressed. It stays hidden because only 1 of the 2 seconds of the countdown
    // has passed; at 2 of 2 the tap appears.
    Frame();
    EXPECT_FALSE(Wishes().pointerData.isVisible) << "the button is not ready yet";
    Regular(0).saved->countdownTime = 2.0f;
    Frame();
    EXPECT_TRUE(Wishes().pointerData.isVisible);
    EXPECT_EQ(Wishes().pointerData.motion, Motion::Tap);
    EXPECT_EQ(Wishes().pointerData.position, Regular(0).position);
}

// Follows one round of the pointer's loop, which counts seconds from -1. The pointer is on the
// Jelly at -1 and 0, halfway at 0.5 and on the slot at 1.5. With the Jelly at (1, -1) and the slot
// at (0, 0), halfway is (0.5, -0.5). These values are exact in a float, so the places can be
// compared for equality.
TEST_F(TutorialTest, TheDragPointerLoopsFromTheJellyToTheSpawnSlot) {
    Put(Regular(1), Content::Jelly, 1);
    data.player.mergeGrid.numCardsBought = 1;
    Frame();  // the saved Jelly: straight to the advisor, spawning
    ASSERT_EQ(GridTutorial().GetProgressionState(), Progression::SpawningJellies);
    AdvisorDone();
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::WaitForDrop);
    // A frame of no length lets the state change without adding time, so the loop still stands at
    // its start when the samples begin.
    Frame(0.0f);
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::WaitForDrag);
    struct Sample {
        float advance;
        engine::Vector3 at;
        Motion motion;
    };
    const engine::Vector3 from = Regular(1).position;
    const engine::Vector3 to = Spawn(0).position;
    // Each frame shows the pointer where the loop stands, then the loop moves on.
    const std::vector<Sample> samples = {
        {1.0f, from, Motion::Drag_PickUp},                       // at -1
        {0.5f, from, Motion::Drag_PickUp},                       // at 0
        {1.0f, from + (to - from) * 0.5f, Motion::Drag_PickUp},  // at 0.5
        {1.0f, to, Motion::Drag_Drop},                           // at 1.5
        {0.1f, to, Motion::Drag_Drop},                           // at 2.5: back to the start
    };
    for (const Sample& sample : samples) {
        Frame(sample.advance);
        // The place and motion of the last row are not compared: at 2.5 the round is over, and the
        // hidden pointer is the whole check.
        if (&sample == &samples.back()) {
            EXPECT_FALSE(Wishes().pointerData.isVisible) << "the loop restarts";
            continue;
        }
        EXPECT_EQ(Wishes().pointerData.motion, sample.motion);
        EXPECT_EQ(Wishes().pointerData.position, sample.at);
    }
}

// The tutorial waits here for encounter 3, which comes only if the fight goes on, so pausing the
// battle would lock the game. New cards are held back all the same. Once the encounter number
// reaches 3, a single frame both pauses the battle and moves the progress on to merging.
TEST_F(TutorialTest, AJellyOnTheFrontBeforeTheMergeEncounterWaitsForItWithoutPausing) {
    Put(Spawn(0), Content::Jelly, 1);
    data.player.mergeGrid.numCardsBought = 1;
    Frame();
    EXPECT_EQ(GridTutorial().GetTutorialState(), GridState::WaitForEncounter);
    Frame();
    EXPECT_FALSE(Wishes().pauseBattle) << "the fight goes on until the merge encounter";
    EXPECT_FALSE(Wishes().canSpawnNewCards);
    data.state.battle.stage.currentEncounterNumber = 3;
    Frame();
    EXPECT_TRUE(Wishes().pauseBattle);
    EXPECT_EQ(GridTutorial().GetProgressionState(), Progression::MergingJellies);
}

// A popup acts in two ways. Open before any tutorial blocks, it keeps the grid tutorial in
// CheckFollowState. Opened over a blocking tutorial, it only silences it: the tutorial remains the
// blocking one and the battle stays paused, while the sentence is withheld until the popup closes.
TEST_F(TutorialTest, WithAPopupOpenNoTutorialStartsButABlockingOneWaitsForIt) {
    data.ui.currentPopUp = UI::PopupID::PlayerLvl;
    Frame();
    EXPECT_EQ(manager.GetState(), TutorialManager::State::UpdateAll);
    EXPECT_EQ(GridTutorial().GetTutorialState(), GridState::CheckFollowState);
    data.ui.currentPopUp = UI::PopupID::None;
    Frame();
    ASSERT_EQ(manager.GetState(), TutorialManager::State::UpdateBlocking);
    data.ui.currentPopUp = UI::PopupID::PlayerLvl;
    Frame();
    EXPECT_EQ(manager.BlockingTutorial(), manager.Tutorials().at(0).get());
    EXPECT_EQ(Wishes().tutorialSentence, nullptr) << "the advisor never overlaps a popup";
    EXPECT_TRUE(Wishes().pauseBattle);
    data.ui.currentPopUp = UI::PopupID::None;
    Frame();
    EXPECT_NE(Wishes().tutorialSentence, nullptr);
}

TEST_F(TutorialTest, TheEarlierTutorialWinsAndTheLaterOneWaitsUntilItLetsGo) {
    // Both tutorials could now start: the grid tutorial is not passed, and the Zap is unlocked
    // with its own tutorial still to come.
    data.player.unlockedFeatures = Player::UnlockedFeatures::Zap;
    Frame();
    EXPECT_EQ(manager.BlockingTutorial(), manager.Tutorials().at(0).get());
    EXPECT_EQ(Zap().GetTutorialState(), ZapTutorial::TutorialState::CheckFollowState)
        << "not even called";
    // Setting the bit by hand takes the grid tutorial's reason away while it blocks. The handover
    // needs two frames: the first brings the manager back to UpdateAll, the second lets the Zap
    // tutorial take hold.
    data.player.passedTutorials = Passed::MergeGrid;
    Frame();  // the grid tutorial lets go
    EXPECT_EQ(manager.GetState(), TutorialManager::State::UpdateAll);
    Frame();
    EXPECT_EQ(manager.BlockingTutorial(), manager.Tutorials().at(1).get());
}

// The Zaps used are held against NumberOfZaps, which SetUp makes 2: one Zap changes nothing, the
// second ends the wait. The overlay trails the state by a frame, so it is still off in the row
// that enters WaitForZaps and still on in the row that leaves it.
TEST_F(TutorialTest, TheZapTutorialHoldsTheFightUnderTheOverlayUntilEnoughZaps) {
    data.player.passedTutorials = Passed::MergeGrid;
    data.player.unlockedFeatures = Player::UnlockedFeatures::Zap;
    using ZapState = ZapTutorial::TutorialState;
    struct Step {
        const char* what;
        std::function<void(TutorialTest&)> act;
        ZapState state;
        bool overlay;
    };
    const std::vector<Step> steps = {
        {"the Zap unlocks", [](TutorialTest& t) { t.Frame(); }, ZapState::Advisor, false},
        {"the advisor explains", [](TutorialTest& t) { t.Frame(); }, ZapState::Advisor, false},
        {"read", [](TutorialTest& t) { t.AdvisorDone(); }, ZapState::WaitForZaps, false},
        {"waiting", [](TutorialTest& t) { t.Frame(); }, ZapState::WaitForZaps, true},
        {"one Zap",
         [](TutorialTest& t) {
             t.data.player.statistic.numZapUsages = 1;
             t.Frame();
         },
         ZapState::WaitForZaps, true},
        {"two Zaps",
         [](TutorialTest& t) {
             t.data.player.statistic.numZapUsages = 2;
             t.Frame();
         },
         ZapState::FinishTutorial, true},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Zap().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(Wishes().zapOverlayActive, step.overlay) << step.what;
    }
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::Zap));
}

// The advisor's lines hold the battle, but the highlight after them does not. The row that enters
// HighlightQuest still shows the pause, and the long frame after it shows the battle running. The
// steps of 4.5 and 0.5 seconds fall on either side of the five-second limit.
TEST_F(TutorialTest, TheQuestWidgetIsPointedAtForFiveRealSecondsAfterTheAdvisor) {
    data.player.passedTutorials = Passed::MergeGrid | Passed::Zap;
    data.player.unlockedFeatures = Player::UnlockedFeatures::Quest;
    data.ui.tutorialButtons.questWidget = engine::Vector3{2.0f, 3.0f, 0.0f};
    // One sequence is enough for this tutorial, so the fixture's one-line monologue serves here
    // too.
    tutorials.QuestTutorialMonologue = &zap;
    // The pointer is set off from the widget by 1.4 in x and 0.15 in y: (2, 3) becomes (3.4,
    // 3.15).
    const engine::Vector3 pointed{3.4f, 3.15f, 0.0f};
    using QuestState = QuestTutorial::TutorialState;
    struct Step {
        const char* what;
        std::function<void(TutorialTest&)> act;
        QuestState state;
        bool pointer;
        bool paused;
    };
    const std::vector<Step> steps = {
        {"quests unlock", [](TutorialTest& t) { t.Frame(); }, QuestState::Advisor, false, true},
        {"the advisor explains", [](TutorialTest& t) { t.Frame(); }, QuestState::Advisor, true,
         true},
        {"read", [](TutorialTest& t) { t.AdvisorDone(); }, QuestState::HighlightQuest, true, true},
        {"4.5 seconds on", [](TutorialTest& t) { t.Frame(4.5f); }, QuestState::HighlightQuest, true,
         false},
        {"5 seconds on", [](TutorialTest& t) { t.Frame(0.5f); }, QuestState::FinishTutorial, true,
         false},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Quest().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(Wishes().pointerData.isVisible, step.pointer) << step.what;
        if (step.pointer) {
            EXPECT_EQ(Wishes().pointerData.motion, Motion::Highlight) << step.what;
            EXPECT_EQ(Wishes().pointerData.position, pointed) << step.what;
        }
        EXPECT_EQ(Wishes().pauseBattle, step.paused) << step.what;
    }
    // The frame that records the tutorial as passed is also the one that asks for the widget's
    // highlight. The frame after it must withdraw both the highlight and the pointer.
    Frame();
    EXPECT_TRUE(Wishes().questHighlight) << "the widget's own highlight, for one frame";
    EXPECT_TRUE(data.player.HasPassed(Passed::Quests));
    Frame();
    EXPECT_FALSE(Wishes().questHighlight);
    EXPECT_FALSE(Wishes().pointerData.isVisible);
}

// One unlocked talent whose next level costs 10 Bolts.
class UpgradesTutorialTest : public TutorialTest {
public:
    TutorialMonologue upgrades = MonologueOf(3);
    TalentAttributes attributes;
    Player::TalentSaveData saved;
    std::vector<TalentsControllerTalent> talents{1};

    void SetUp() override {
        // The base part comes first: it connects the balancing and the data to which the lines
        // below add.
        TutorialTest::SetUp();
        tutorials.UpgradesQuestTutorialMonologue = &upgrades;
        data.player.passedTutorials = Passed::MergeGrid | Passed::Zap | Passed::Quests;
        // Level 1 is a talent that is unlocked but not yet upgraded. The tests use 0 for a locked
        // talent and 2 or 3 for one the player has upgraded.
        saved.level = 1;
        talents[0].stateData.saved = &saved;
        talents[0].stateData.cost = 10;
        talents[0].Attributes = &attributes;
        // The data points at the fixture's list, and its one talent points at saved and
        // attributes, so a test changes the talent by writing to those two members.
        data.state.talents = &talents;
        data.ui.tutorialButtons.upgradesPage = engine::Vector3{1.0f, 0.0f, 0.0f};
        data.ui.tutorialButtons.firstUpgrade = engine::Vector3{2.0f, 0.0f, 0.0f};
    }
    const UpgradesTutorial& Upgrades() {
        return static_cast<const UpgradesTutorial&>(*manager.Tutorials().at(3));
    }
};

// The cost of 10 is the exact limit: 9 Bolts leave the game alone, 10 start the tutorial. From
// then on each wait ends through a change in the data, first the page shown and then the talent's
// level.
TEST_F(UpgradesTutorialTest, TheAdvisorLeadsToTheTalentsPageAndTheFirstUpgrade) {
    using UpState = UpgradesTutorial::TutorialState;
    struct Step {
        const char* what;
        std::function<void(UpgradesTutorialTest&)> act;
        UpState state;
        bool blocking;
    };
    const std::vector<Step> steps = {
        {"some Bolts, not enough",
         [](UpgradesTutorialTest& t) {
             t.data.player.currencies.bolts = 9;
             t.Frame();
         },
         UpState::CheckFollowState, false},
        {"enough Bolts",
         [](UpgradesTutorialTest& t) {
             t.data.player.currencies.bolts = 10;
             t.Frame();
         },
         UpState::Advisor, true},
        {"read", [](UpgradesTutorialTest& t) { t.AdvisorDone(); }, UpState::WaitForUpgradesPage,
         true},
        {"the page is opened",
         [](UpgradesTutorialTest& t) {
             t.data.ui.buttonBar.currentPage = ButtonBarPage::Talents;
             t.Frame();
         },
         UpState::Advisor, true},
        {"read", [](UpgradesTutorialTest& t) { t.AdvisorDone(); }, UpState::WaitForUpgrade, true},
        {"the talent rises",
         [](UpgradesTutorialTest& t) {
             // An upgrade raises the level and spends the Bolts together. The tutorial has to go
             // by the level here: judged by the empty purse alone, it would let go as it does when
             // Bolts are spent elsewhere.
             t.saved.level = 2;
             t.data.player.currencies.bolts = 0;
             t.Frame();
         },
         UpState::Advisor, true},
        {"the closing words", [](UpgradesTutorialTest& t) { t.AdvisorDone(); },
         UpState::FinishTutorial, true},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Upgrades().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(manager.BlockingTutorial() != nullptr, step.blocking) << step.what;
    }
    // The advisor spoke three times, so the last of the three sequences, index 2, is the current
    // one.
    EXPECT_EQ(Upgrades().SequenceIndex(), 2);
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::Upgrades));
}

// Bolts that cannot pay for the pointed talent never hold the game.
TEST_F(UpgradesTutorialTest, BoltsThatCannotPayNeverHoldTheGame) {
    struct Case {
        const char* what;
        int bolts;
        int level;
        int maxLevel;
    };
    // With a cost of 10, the first case falls short with 5 Bolts. The other two have Bolts to
    // spare, but level 0 means locked, and level 1 with a top of 1 leaves nothing to buy.
    const Case cases[] = {
        {"too few Bolts", 5, 1, 0},
        {"the talent is locked", 100, 0, 0},
        {"the talent is at its top", 100, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own manager, so no tutorial state carries over from the case before.
        TutorialManager fresh{&data};
        data.player.currencies.bolts = c.bolts;
        saved.level = c.level;
        attributes.MaxLevel = c.maxLevel;
        // A hold may show only in the frame after a state is entered, so one frame would not prove
        // that the game stays free.
        for (int i = 0; i < 3; ++i) {
            fresh.Step(0.1f);
            EXPECT_EQ(fresh.BlockingTutorial(), nullptr) << c.what;
            EXPECT_FALSE(data.state.tutorialData.pauseBattle) << c.what;
            EXPECT_TRUE(data.state.tutorialData.canSpawnNewCards) << c.what;
        }
    }
}

// The way to the upgrade is given up when the Bolts go while the level stays the same. The
// tutorial falls back to CheckFollowState instead of finishing, so it is not recorded as passed
// and can start over at 10 Bolts.
TEST_F(UpgradesTutorialTest, BoltsSpentWhileWaitingLetTheGameGoOn) {
    data.player.currencies.bolts = 10;
    Frame();
    AdvisorDone();
    ASSERT_EQ(Upgrades().GetTutorialState(), UpgradesTutorial::TutorialState::WaitForUpgradesPage);
    data.player.currencies.bolts = 0;
    Frame();
    // The second frame gives the wishes time to follow the state, so the pause of the waiting step
    // must be gone.
    Frame();
    EXPECT_EQ(Upgrades().GetTutorialState(), UpgradesTutorial::TutorialState::CheckFollowState);
    EXPECT_EQ(manager.BlockingTutorial(), nullptr);
    EXPECT_FALSE(Wishes().pauseBattle);
    data.player.currencies.bolts = 10;
    Frame();
    EXPECT_EQ(Upgrades().GetTutorialState(), UpgradesTutorial::TutorialState::Advisor)
        << "it comes back once the Bolts pay again";
}

// Level 3 shows that the player has upgraded before, so the tutorial jumps to sequence 2, its
// closing words. No Bolts are given in this test: the jump depends on the level and not on being
// able to pay.
TEST_F(UpgradesTutorialTest, APlayerWhoUpgradedAlreadyHearsOnlyTheClosingWords) {
    saved.level = 3;
    Frame();
    Frame();
    ASSERT_NE(Wishes().tutorialSentence, nullptr);
    EXPECT_EQ(Wishes().tutorialSentence, &upgrades.Monologues.Sequences[2].Sentences);
    AdvisorDone();
    EXPECT_EQ(Upgrades().GetTutorialState(), UpgradesTutorial::TutorialState::FinishTutorial);
}

TEST_F(TutorialTest, TheEnvironmentLinesPlayOnceAtTheFirstVisitAndSurviveARestart) {
    // With all tutorial bits set, the environment lines still play. What keeps them from repeating
    // is the list of seen environments, not a passed bit.
    data.player.passedTutorials = static_cast<Passed>(Player::kAllPassedTutorials);
    StageBalancing stages;
    // Two environments repeat over the stages: index 0 is the lab, 1 the city, and 2 the lab
    // again, as 2 % 2 is 0.
    stages.StageEnvironmentAttributes.resize(2);
    stages.StageEnvironmentAttributes[0].Environment = Environment::Lab;
    stages.StageEnvironmentAttributes[1].Environment = Environment::City;
    balancing.Stages = &stages;
    TutorialMonologue lab = MonologueOf(1);
    tutorials.EnvironmentMonologues.push_back({Environment::Lab, &lab});
    Frame();
    Frame();
    EXPECT_EQ(Wishes().tutorialSentence, &lab.Monologues.Sequences[0].Sentences);
    EXPECT_TRUE(Wishes().pauseBattle);
    AdvisorDone();
    EXPECT_EQ(data.player.seenEnvironments, std::vector<int32_t>{0});
    data.player.battle.stage.stageIndex = 1;  // the city has no lines
    Frame();
    EXPECT_EQ(manager.BlockingTutorial(), nullptr);
    data.player.battle.stage.stageIndex = 2;  // the lab again
    // Only the player's data goes through the save. The balancing and the ready flag live outside
    // it and must be set again below, or the new manager would have nothing to work with.
    GameData restarted;
    ASSERT_EQ(SaveFormat::Read(SaveFormat::Write(data.player), restarted.player).status,
              SaveFormat::Status::Loaded);
    restarted.Balancing = &balancing;
    restarted.state.appIsReady = true;
    TutorialManager afterRestart{&restarted};
    for (int i = 0; i < 3; ++i) {
        afterRestart.Step(0.1f);
        EXPECT_EQ(afterRestart.BlockingTutorial(), nullptr);
    }
    // The list still holds the lab alone: the city was visited before the save, but without lines
    // it left no entry.
    EXPECT_EQ(restarted.player.seenEnvironments, std::vector<int32_t>{0});
}

// A prestige is available from stage 5 once two stages were won in the run; the hint comes
// after three lost battles or a minute of being unable to buy a card.
class PrestigeTutorialTest : public TutorialTest {
public:
    TutorialMonologue lines = MonologueOf(3);
    PrestigeBalancing prestige;

    void SetUp() override {
        TutorialTest::SetUp();
        // The limits the tests work against: stage 5, two stages won, three defeats, 60 seconds
        // without the gold for a card.
        prestige.SoftResetAvailableAtStage = 5;
        prestige.SoftResetAvailableNumStagesPlayed = 2;
        prestige.TimesDefeatedHint = 3;
        prestige.TimeBrokeSecondsHint = 60.0f;
        balancing.Prestige = &prestige;
        tutorials.PrestigeMonologue = &lines;
        // The five bits cover the tutorials that could take hold first; the two prestige bits are
        // left open for the tests to see set.
        data.player.passedTutorials =
            Passed::MergeGrid | Passed::Zap | Passed::Quests | Passed::Upgrades | Passed::AdBoosts;
        data.ui.tutorialButtons.prestigePage = engine::Vector3{3.0f, 0.0f, 0.0f};
        data.ui.tutorialButtons.prestigeButton = engine::Vector3{4.0f, 0.0f, 0.0f};
    }
    // The stage index counts from 0, so 4 is stage 5, just at the limit. Four completed stages are
    // more than the two required.
    void AtPrestigeStage() {
        data.player.battle.stage.stageIndex = 4;
        data.player.battle.numCompletedStagesInRun = 4;
    }
    // Place 6 in the manager's list, with the same unchecked cast as the other accessors.
    const PrestigeTutorial& Prestige() {
        return static_cast<const PrestigeTutorial&>(*manager.Tutorials().at(6));
    }
};

// The defeats start the tutorial at 3 and not at 2. After that the index column tells which lines
// are current: 0 sends the player to the page, 1 belongs to the page and the wait for the
// prestige, 2 closes.
TEST_F(PrestigeTutorialTest, LostBattlesLeadThroughThePageToTheFirstPrestige) {
    using PState = PrestigeTutorial::TutorialState;
    AtPrestigeStage();
    struct Step {
        const char* what;
        std::function<void(PrestigeTutorialTest&)> act;
        PState state;
        int index;
        bool blocking;
    };
    const std::vector<Step> steps = {
        {"two lost battles",
         [](PrestigeTutorialTest& t) {
             t.data.player.statistic.numberOfTimesLost = 2;
             t.Frame();
         },
         PState::CheckFollowState, 0, false},
        {"three",
         [](PrestigeTutorialTest& t) {
             t.data.player.statistic.numberOfTimesLost = 3;
             t.Frame();
         },
         PState::Advisor, 0, true},
        {"read", [](PrestigeTutorialTest& t) { t.AdvisorDone(); }, PState::WaitForPrestigePage, 0,
         true},
        {"the page opens",
         [](PrestigeTutorialTest& t) {
             t.data.ui.buttonBar.currentPage = ButtonBarPage::Prestige;
             t.Frame();
         },
         PState::Advisor, 1, true},
        {"read", [](PrestigeTutorialTest& t) { t.AdvisorDone(); }, PState::WaitForPrestige, 1,
         true},
        {"the player looks at the button", [](PrestigeTutorialTest& t) { t.Frame(); },
         PState::WaitForPrestige, 1, false},
        {"the prestige",
         [](PrestigeTutorialTest& t) {
             t.data.player.battle.numPrestigeConverts = 1;
             t.Frame();
         },
         PState::Advisor, 2, true},
        {"the closing words", [](PrestigeTutorialTest& t) { t.AdvisorDone(); },
         PState::FinishTutorial, 2, true},
    };
    for (const Step& step : steps) {
        step.act(*this);
        EXPECT_EQ(Prestige().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(Prestige().SequenceIndex(), step.index) << step.what;
        EXPECT_EQ(manager.BlockingTutorial() != nullptr, step.blocking) << step.what;
        // Here the tutorial waits without blocking, so the player is free to put the prestige off
        // while the button is highlighted. The pointer sits 0.25 above the button's place: (4, 0)
        // becomes (4, 0.25).
        if (step.state == PState::WaitForPrestige && !step.blocking) {
            EXPECT_EQ(Wishes().pointerData.motion, Motion::Highlight) << step.what;
            EXPECT_EQ(Wishes().pointerData.position, (engine::Vector3{4.0f, 0.25f, 0.0f}));
        }
    }
    // Two bits are kept for this tutorial. The one for the unlocked page is already set while the
    // closing step is pending; the one for the prestige itself follows in the next frame.
    EXPECT_TRUE(data.player.HasPassed(Passed::PrestigeUnlocked));
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::Prestige));
}

// Only time that meets both conditions adds up: a prestige is available and the gold does not
// cover the card's cost of 100. The 120 seconds at stage 1 are twice the limit and still count for
// nothing.
TEST_F(PrestigeTutorialTest, AMinuteUnableToBuyACardGivesTheHintOnlyWhileAPrestigeIsAvailable) {
    data.state.mergeGrid.currentCardCost = 100;
    Frame(120.0f);  // stage 1: no prestige, the time does not count
    EXPECT_EQ(Prestige().GetTutorialState(), PrestigeTutorial::TutorialState::CheckFollowState);
    AtPrestigeStage();
    Frame(59.0f);
    EXPECT_EQ(Prestige().GetTutorialState(), PrestigeTutorial::TutorialState::CheckFollowState);
    // Being able to pay stops the clock but does not reset it. Were these 30 seconds counted, 59 +
    // 30 would pass the limit of 60 and the hint would come here.
    data.player.currencies.gold = 100;
    Frame(30.0f);  // can pay: no time counted
    EXPECT_EQ(Prestige().GetTutorialState(), PrestigeTutorial::TutorialState::CheckFollowState);
    data.player.currencies.gold = 0;
    // One more second makes 59 + 1 = 60 and brings the hint. Had the clock started again from 0,
    // it would not.
    Frame(1.0f);
    EXPECT_EQ(Prestige().GetTutorialState(), PrestigeTutorial::TutorialState::Advisor);
    EXPECT_EQ(Prestige().SequenceIndex(), 0);
}

TEST_F(TutorialTest, TheAdBoostsTutorialWaitsForAVideoAndPointsAtABoostWithoutHolding) {
    TutorialMonologue lines = MonologueOf(2);
    tutorials.AdBoostsTutorialMonologue = &lines;
    bool videoReady = false;
    // The callback holds a reference to the local flag, so a row can switch the video on during
    // the run. The manager must not be stepped after this test's body ends, when the flag is gone.
    manager.AdBoostVideoReady = [&videoReady] { return videoReady; };
    data.player.passedTutorials =
        Passed::MergeGrid | Passed::Zap | Passed::Quests | Passed::Upgrades | Passed::Prestige;
    data.player.unlockedFeatures = Player::UnlockedFeatures::AdBoosts;
    using AState = AdBoostsTutorial::TutorialState;
    const auto boosts = [this]() -> const AdBoostsTutorial& {
        return static_cast<const AdBoostsTutorial&>(*manager.Tutorials().at(4));
    };
    // The rows take the flag as a second argument because it belongs to this test and not to the
    // fixture.
    struct Step {
        const char* what;
        std::function<void(TutorialTest&, bool&)> act;
        AState state;
        bool blocking;
    };
    // Blocking comes and goes here. It ends one frame after WaitForBoost is entered, leaving the
    // player free to skip the boost. When a boost runs, the state is Advisor at once, but the
    // tutorial blocks again only in the frame after.
    const std::vector<Step> steps = {
        {"no video yet", [](TutorialTest& t, bool&) { t.Frame(); }, AState::CheckFollowState,
         false},
        {"a video is ready",
         [](TutorialTest& t, bool& ready) {
             ready = true;
             t.Frame();
         },
         AState::WaitForAdBoostPage, true},
        {"the page opens",
         [](TutorialTest& t, bool&) {
             t.data.ui.buttonBar.currentPage = ButtonBarPage::Boosts;
             t.Frame();
         },
         AState::Advisor, true},
        {"read", [](TutorialTest& t, bool&) { t.AdvisorDone(); }, AState::WaitForBoost, true},
        {"the player may wait", [](TutorialTest& t, bool&) { t.Frame(); }, AState::WaitForBoost,
         false},
        {"a boost runs",
         [](TutorialTest& t, bool&) {
             t.data.player.ads.adBoostActiveSeconds = 60.0;
             t.Frame();
         },
         AState::Advisor, false},
        {"the advisor is pleased", [](TutorialTest& t, bool&) { t.Frame(); }, AState::Advisor,
         true},
        {"read", [](TutorialTest& t, bool&) { t.AdvisorDone(); }, AState::FinishTutorial, true},
    };
    for (const Step& step : steps) {
        step.act(*this, videoReady);
        EXPECT_EQ(boosts().GetTutorialState(), step.state) << step.what;
        EXPECT_EQ(manager.BlockingTutorial() != nullptr, step.blocking) << step.what;
    }
    EXPECT_EQ(boosts().SequenceIndex(), 1);
    // The unlocked bit is set before the tutorial is over, and the bit for the whole tutorial
    // comes with the frame after FinishTutorial.
    EXPECT_TRUE(data.player.HasPassed(Passed::AdBoostsUnlocked));
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::AdBoosts));
}

// With no sequence to show, nobody would ever report the lines as read, and a tutorial that stayed
// in Advisor would hold the game. OnAdvisorDone is not called here, so the tutorial must leave
// that step by itself.
TEST_F(TutorialTest, AnEmptyMonologueSkipsTheAdvisorStep) {
    TutorialMonologue empty;
    tutorials.MergeGridTutorialMonologue = &empty;
    TutorialManager fresh{&data};
    fresh.Step(0.1f);
    fresh.Step(0.1f);
    const auto& tutorial = static_cast<const MergeGridTutorial&>(*fresh.Tutorials().at(0));
    EXPECT_EQ(tutorial.GetTutorialState(), GridState::CheckFollowState);
    EXPECT_EQ(data.state.tutorialData.tutorialSentence, nullptr);
}

// The bits go through the save text and back. A second game then runs on them with the Zap
// unlocked, so that both the grid and the Zap tutorial would have cause to start if the bits were
// lost or ignored.
TEST_F(TutorialTest, PassedBitsSurviveARestartAndAPassedSaveStartsClean) {
    data.player.passedTutorials = Passed::MergeGrid | Passed::Zap;
    const std::string text = SaveFormat::Write(data.player);
    GameData restarted;
    ASSERT_EQ(SaveFormat::Read(text, restarted.player).status, SaveFormat::Status::Loaded);
    EXPECT_TRUE(restarted.player.HasPassed(Passed::MergeGrid));
    EXPECT_TRUE(restarted.player.HasPassed(Passed::Zap));
    restarted.Balancing = &balancing;
    restarted.state.appIsReady = true;
    restarted.player.unlockedFeatures = Player::UnlockedFeatures::Zap;
    // No card bought: the state contradicts the bits, which are kept all the same.
    TutorialManager afterRestart{&restarted};
    // Several frames are stepped because a tutorial that started wrongly might show its wishes
    // only after its first one.
    for (int i = 0; i < 5; ++i) {
        afterRestart.Step(0.1f);
        EXPECT_EQ(afterRestart.BlockingTutorial(), nullptr);
        EXPECT_TRUE(restarted.state.tutorialData.canSpawnNewCards);
        EXPECT_TRUE(restarted.state.tutorialData.pagesActive.all());
    }
}

// A new manager on the same data plays the restart: the steps the old one had reached are gone,
// and the grid alone has to tell where to begin. One card bought and a Jelly in the reserve mean
// that the advisor asks for the drag, not that the greeting is repeated.
TEST_F(TutorialTest, ARestartInTheMiddleStartsTheGridTutorialOver) {
    Frame();
    AdvisorDone();
    Put(Regular(0), Content::Jelly, 1);
    data.player.mergeGrid.numCardsBought = 1;
    TutorialManager afterRestart{&data};
    afterRestart.Step(0.1f);
    const auto& tutorial = static_cast<const MergeGridTutorial&>(*afterRestart.Tutorials().at(0));
    EXPECT_EQ(tutorial.GetTutorialState(), GridState::Advisor);
    EXPECT_EQ(tutorial.GetProgressionState(), Progression::SpawningJellies);
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// After a restart the grid tutorial begins again with the first Jelly still in the reserve:
// the merge it then leads to needs a front-row place to land on, or the drag step would wait
// for a drop it can never see, holding the game for good.
TEST_F(TutorialTest, AfterARestartWithTheFirstJellyInTheReserveTheMergeIsLedToTheFrontRow) {
    // The same reserve Jelly as in the test before, but with a buy button beside it. The button
    // decides: the tutorial goes to the purchase and on to merging, though no Jelly stands in the
    // front row and the encounter is still 1.
    data.player.mergeGrid.numCardsBought = 1;
    Put(Regular(0), Content::Jelly, 1);
    Put(Regular(1), Content::BuyButton, 0);
    Frame();
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::BuyCard);
    ASSERT_EQ(GridTutorial().GetProgressionState(), Progression::MergingJellies);
    // The second card is bought.
    Put(Regular(1), Content::Jelly, 1);
    data.player.mergeGrid.numCardsBought = 2;
    Frame();
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::Advisor);
    // Shows the lines; the two steps below end them and start the wait for a drag.
    Frame();
    AdvisorDone();
    Frame();
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::WaitForDrag);
    // The drag is shown onto the first front-row place.
    for (int i = 0; i < 25; ++i) {
        // 25 frames of 0.1 add 2.5 seconds to a loop that begins at -1, which puts it close to
        // 1.5. There the pointer rests on its target; much earlier it would still be on the way,
        // and at 2.5 it starts over.
        Frame();
    }
    EXPECT_EQ(Wishes().pointerData.position, Spawn(0).position);
    // One Jelly to the front, the other onto it: the merge lands where it was shown.
    Put(Spawn(0), Content::Jelly, 1);
    // This is a move and not a merge: the Jelly in front is still level 1, so the tutorial must
    // not go on to its closing delay, even with two frames to look at the grid.
    Put(Regular(0), Content::Empty, 0);
    Frame();
    Frame();
    EXPECT_NE(GridTutorial().GetTutorialState(), GridState::DelayAdvisor);
    Put(Spawn(0), Content::Jelly, 2);
    // Now the reserve is empty and the front Jelly is level 2, the result the tutorial was waiting
    // for.
    Put(Regular(1), Content::Empty, 0);
    Frame();
    Frame();
    EXPECT_EQ(GridTutorial().GetTutorialState(), GridState::DelayAdvisor);
    // Steps through the delay in short frames and stops as soon as the advisor's step begins. The
    // limit of 20 frames, two seconds against a delay of about one, keeps a stuck tutorial from
    // looping forever; the check below then fails.
    for (int i = 0; i < 20 && GridTutorial().GetTutorialState() != GridState::Advisor; ++i) {
        Frame();
    }
    ASSERT_EQ(GridTutorial().GetTutorialState(), GridState::Advisor);
    Frame();
    AdvisorDone();
    // The frame inside AdvisorDone reaches FinishTutorial, and this one records the tutorial as
    // passed.
    Frame();
    EXPECT_TRUE(data.player.HasPassed(Passed::MergeGrid));
}

}  // namespace
}  // namespace VorlApp
