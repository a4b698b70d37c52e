/*
 * These tests show a single merge card, the view a player sees for a grid slot or a dragged item,
 * from records filled in by hand, with no grid controller. CardBench ties record, slot, gold and
 * card together; a test changes the record, calls Show() and reads the card's nodes, pose and
 * animation state. Pops are triggered by a change between two updates, so those tests must show
 * the old state first. The last tests cover the slot's button events, the drag view that follows
 * the pointer, and the effect that an animation state starts and stops.
 */
#include "mergegrid/UIMergeCard.h"

#include <gtest/gtest.h>

#include <string>

#include "art/ArtImage.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mergegrid/MergeGridDragItem.h"
#include "mergegrid/MergeGridSlot.h"
#include "mergegrid/MergeGridVFXAnimationBehavior.h"

namespace VorlApp {
namespace {

using ContentType = Player::MergeGrid::ContentType;
using Slot = State::MergeGrid::Slot;
using VorlLib::BigInt;

// One card on its own, shown from hand-made slot records.
struct CardBench {
    State::MergeGrid grid;
    Player::MergeGrid::SlotSaveData saved;
    Slot slot;
    // Handed to the card by address, so a test can change it and the next Show() sees the new
    // amount.
    BigInt gold = BigInt(1000);
    engine::ui::Canvas canvas;
    // Declared last and so destroyed first, while the canvas and the records it was given are
    // still alive. The card and the slot hold addresses of other members, so a bench must not be
    // copied or moved.
    UIMergeCard card;

    CardBench() {
        saved.id = 4;
        slot.saved = &saved;
        slot.type = Slot::Type::Regular;
        slot.isUnlocked = true;
        canvas.SetScreenSize({540, 960});
        card.Bind(&grid, nullptr, &gold);
        card.BuildView(canvas);
    }

    // The order matters: the slot's data goes in first, then the animator moves on and sets the
    // pose, then the canvas places the nodes. The default step is short enough for a pop to be
    // still playing afterwards.
    void Show(float seconds = 0.05f) {
        card.UpdateFromSlot(&slot);
        card.Animate(seconds);
        canvas.Layout();
    }
    std::string StateName() const {
        return std::string(card.CardAnimator().GetCurrentStateInfo().name);
    }
};

// Leaves id, countdown and price as they are, so values from an earlier step of a test carry over
// unless it sets them itself.
void Set(Player::MergeGrid::SlotSaveData& s, ContentType content, int level, int hp = 0,
         int maxHp = 0) {
    s.content = content;
    s.level = level;
    s.currentHp = BigInt(hp);
    s.maxHp = BigInt(maxHp);
}

// Each row gives one record and everything the card should show for it. The rows come in pairs
// around a limit, such as a countdown at 1 of 4 and at 4 of 4.
TEST(UIMergeCard, EveryCardStateHasItsAnimationStateAndParts) {
    struct Case {
        const char* name;
        ContentType content;
        int level;
        int hp;
        int maxHp;
        bool spawn;
        bool unlocked;
        // Counts up towards countdownDuration. At 1 of 4 the card is still counting down; at 4 of
        // 4 the button is for sale.
        float countdownTime;
        float countdownDuration;
        int goldCost;
        const char* state;
        // None means that no picture may be visible, as on an empty or a locked slot.
        ArtImage::Kind icon;
        bool levelShown;
        // Shown for a Jelly on a spawn slot even at full health, but in reserve only when it is
        // hurt: 100 of 200 shows the bar, while 995 of 1000 is near enough to full to hide it.
        bool healthBar;
        bool buyButton;
        bool countdown;
        // No value means the gradient must be off. A Jelly in the fight, a dead one and a potion
        // each have their own colour.
        std::optional<engine::Color> gradient;
    };
    // Built only to read the default gradient colours, so the table follows them if they change.
    UIMergeCard defaults;
    const Case cases[] = {
        {"reserve Jelly", ContentType::Jelly, 3, 400, 400, false, true, 0, 0, 0, "Idle",
         ArtImage::Kind::Jelly, true, false, false, false, std::nullopt},
        {"fighting Jelly", ContentType::Jelly, 2, 200, 200, true, true, 0, 0, 0, "Idle",
         ArtImage::Kind::Jelly, true, true, false, false, defaults.SpawnedGradientColor},
        {"hurt reserve Jelly", ContentType::Jelly, 2, 100, 200, false, true, 0, 0, 0, "Idle",
         ArtImage::Kind::Jelly, true, true, false, false, std::nullopt},
        {"Jelly at 99.5 percent", ContentType::Jelly, 2, 995, 1000, false, true, 0, 0, 0, "Idle",
         ArtImage::Kind::Jelly, true, false, false, false, std::nullopt},
        {"dead Jelly", ContentType::Jelly, 5, 0, 900, true, true, 0, 0, 0, "Idle",
         ArtImage::Kind::Jelly, true, true, false, false, defaults.DeadGradientColor},
        {"buy button counting down", ContentType::BuyButton, 2, 0, 0, false, true, 1, 4, 50,
         "BuyCountdown", ArtImage::Kind::Gift, false, false, false, true, std::nullopt},
        {"buy button for sale", ContentType::BuyButton, 2, 0, 0, false, true, 4, 4, 1500,
         "BuyReady", ArtImage::Kind::Gift, false, false, true, false, std::nullopt},
        {"potion counting down", ContentType::HealthPotion, 1, 0, 0, false, true, 0, 2, 0,
         "BuyCountdown", ArtImage::Kind::Potion, false, false, false, true,
         defaults.PotionGradientColor},
        {"potion ready", ContentType::HealthPotion, 1, 0, 0, false, true, 2, 2, 0, "Idle",
         ArtImage::Kind::Potion, false, false, false, false, defaults.PotionGradientColor},
        {"time reward card", ContentType::InstantTimeReward, 0, 0, 0, false, true, 0, 0, 0,
         "TimeReward", ArtImage::Kind::TimeReward, false, false, false, false, std::nullopt},
        {"empty slot", ContentType::Empty, 0, 0, 0, false, true, 0, 0, 0, "Empty",
         ArtImage::Kind::None, false, false, false, false, std::nullopt},
        {"locked slot", ContentType::Empty, 0, 0, 0, false, false, 0, 0, 0, "Locked",
         ArtImage::Kind::None, false, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBench b;
        Set(b.saved, c.content, c.level, c.hp, c.maxHp);
        // Set() doesn't cover these, so each row writes them itself. The bench is new for each
        // row, so no pop or state carries over from the row before.
        b.saved.countdownTime = c.countdownTime;
        b.saved.countdownDuration = c.countdownDuration;
        b.saved.goldCost = BigInt(c.goldCost);
        b.slot.type = c.spawn ? Slot::Type::Spawn : Slot::Type::Regular;
        b.slot.isUnlocked = c.unlocked;
        b.Show();
        EXPECT_EQ(b.StateName(), c.state);
        // The pose can hide the content while its nodes stay active, so the picture counts as
        // visible only when both agree.
        const bool content = b.card.Pose().showContent;
        EXPECT_EQ(content && b.card.IconImage->ActiveInHierarchy(), c.icon != ArtImage::Kind::None);
        EXPECT_EQ(b.card.IconImage->kind, c.icon);
        EXPECT_EQ(b.card.LevelBadge->ActiveInHierarchy(), c.levelShown);
        if (c.levelShown) {
            EXPECT_EQ(b.card.LevelNumber->text, std::to_string(c.level));
        }
        EXPECT_EQ(b.card.HealthBar->ActiveInHierarchy(), c.healthBar);
        EXPECT_EQ(b.card.BuyButton->ActiveInHierarchy(), c.buyButton);
        EXPECT_EQ(b.card.BuyCountdownProgressImage->ActiveInHierarchy(), c.countdown);
        EXPECT_EQ(b.card.LockImage->ActiveInHierarchy(), !c.unlocked);
        EXPECT_EQ(b.card.GradientImage->active, c.gradient.has_value());
        // The colour is compared at one corner, and only in rows that expect a gradient.
        if (c.gradient && b.card.GradientImage->gradient) {
            EXPECT_EQ(b.card.GradientImage->gradient->bottomLeft, *c.gradient);
        }
        // No health at all counts as dead, but a potion never does.
        EXPECT_EQ(b.card.Current().isDead, c.hp == 0 && c.content != ContentType::HealthPotion);
    }
}

// One button goes from counting down to for sale, then too dear, affordable and free, each step on
// the same card.
TEST(UIMergeCard, CountdownFillsAndThePriceShowsWithSuffixFreeAndAffordability) {
    CardBench b;
    Set(b.saved, ContentType::BuyButton, 1);
    b.saved.countdownDuration = 4.0f;
    b.saved.countdownTime = 1.0f;
    b.Show();
    // 1 s of 4 s gives a fill of 0.25, and the card is drawn slightly smaller while it waits.
    EXPECT_FLOAT_EQ(b.card.BuyCountdownProgressImage->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(b.card.Pose().scale, 0.9f);

    b.saved.countdownTime = 4.0f;
    b.saved.goldCost = BigInt(1500);
    b.Show();
    EXPECT_EQ(b.card.BuyPriceText->text, "1.50 k");
    // 1500 gold asked, 1000 owned: the price turns pale and the button grey.
    EXPECT_NE(b.card.BuyPriceText->style.color, engine::Color::White());
    // The record is unchanged; only the bound gold rises above the price, and that alone must turn
    // the text white again.
    b.gold = BigInt(2000);
    b.Show();
    EXPECT_EQ(b.card.BuyPriceText->style.color, engine::Color::White());

    b.saved.goldCost = BigInt(0);
    b.Show();
    // A price of zero shows a word in place of a number.
    EXPECT_EQ(b.card.BuyPriceText->text, "FREE");
    EXPECT_EQ(UIMergeCard::PriceText(BigInt(2, 2, 500000000)), BigInt(2, 2, 500000000).ToString());
}

// The card compares each update with the one before. A new mergedFromId starts the merge pop, and
// a buy button turning into a Jelly starts the buy pop.
TEST(UIMergeCard, MergeAndBuyPlayOneShortPopEach) {
    CardBench b;
    Set(b.saved, ContentType::Jelly, 2, 100, 100);
    b.Show();
    ASSERT_EQ(b.StateName(), "Idle");

    // Level and merge id change together before the next Show(), so the card sees the merge as a
    // single step.
    b.slot.mergedFromId = 9;
    b.saved.level = 3;
    b.Show();
    EXPECT_EQ(b.StateName(), "Merged");
    EXPECT_GT(b.card.Pose().scale, 1.0f);
    EXPECT_GT(b.card.Pose().burst, 0.0f);
    // The same merge id seen again is no new merge; the pop ends on its own.
    b.Show(UIMergeCardAnimation::kPopSeconds);
    EXPECT_EQ(b.StateName(), "Idle");
    EXPECT_EQ(b.card.Pose().burst, 0.0f);

    // mergedFromId is still 9 from the merge above; being unchanged it starts nothing, so the
    // states below come from the content alone.
    Set(b.saved, ContentType::BuyButton, 1);
    b.saved.countdownDuration = 1.0f;
    b.saved.countdownTime = 1.0f;
    b.Show();
    // The card must have been seen as a button for sale first, or the change to a Jelly would not
    // count as a purchase.
    ASSERT_EQ(b.StateName(), "BuyReady");
    Set(b.saved, ContentType::Jelly, 1, 50, 50);
    b.Show();
    EXPECT_EQ(b.StateName(), "Bought");
    // This pop starts smaller than normal size, while the merge pop above starts larger.
    EXPECT_LT(b.card.Pose().scale, 1.0f);
}

// The glow follows isMergeableWithDragged, and hovering adds the larger size of 1.1. Clearing both
// flags must bring the card back to rest, or a card would go on glowing after the drag.
TEST(UIMergeCard, MergeTargetGlowsAndGrowsWhenHovered) {
    CardBench b;
    Set(b.saved, ContentType::Jelly, 2, 100, 100);
    b.slot.isMergeableWithDragged = true;
    b.Show();
    EXPECT_EQ(b.StateName(), "MergeTarget");
    EXPECT_GT(b.card.Pose().glow, 0.0f);
    EXPECT_TRUE(b.card.Glow->active);
    b.slot.isHovered = true;
    b.Show();
    EXPECT_FLOAT_EQ(b.card.Pose().scale, 1.1f);
    b.slot.isMergeableWithDragged = false;
    b.slot.isHovered = false;
    b.Show();
    EXPECT_EQ(b.StateName(), "Idle");
    EXPECT_FALSE(b.card.Glow->active);
}

TEST(UIMergeCard, DragViewHidesWhileNothingIsDraggedAndPopsOncePerMerge) {
    CardBench b;
    // No dragged slot is set, which is how the drag view is told that nothing is being dragged.
    State::MergeGrid::DragItem drag;
    b.card.UpdateFromDragItem(drag);
    b.card.Animate(0.05f);
    EXPECT_EQ(b.StateName(), "Hidden");
    EXPECT_EQ(b.card.Pose().alpha, 0.0f);
    EXPECT_TRUE(b.card.Current().isHidden);
    EXPECT_FALSE(b.card.Current().wasMerged);

    Set(b.saved, ContentType::Jelly, 4, 10, 10);
    // The slot dragged from is a spawn slot, and the pointer is over a spawn slot as well.
    b.slot.type = Slot::Type::Spawn;
    drag.draggedSlot = &b.slot;
    drag.isHoveringSpawnSlot = true;
    b.card.UpdateFromDragItem(drag);
    b.card.Animate(0.05f);
    EXPECT_EQ(b.StateName(), "Dragged");
    EXPECT_EQ(b.card.Current().level, 4);
    // A Jelly already on a spawn slot is of no use on another one.
    EXPECT_FALSE(b.card.Current().isUsable);
    // The level is known to the card, as checked above, but the drag view leaves the badge out.
    EXPECT_FALSE(b.card.LevelBadge->ActiveInHierarchy());

    // wasMerged is true for the single update in which the id changes. A second update with the
    // same id reads false, so one merge can't pop twice.
    drag.mergedWithId = 7;
    b.card.UpdateFromDragItem(drag);
    EXPECT_TRUE(b.card.Current().wasMerged);
    b.card.UpdateFromDragItem(drag);
    EXPECT_FALSE(b.card.Current().wasMerged);
}

// An empty list of frame looks must not be indexed. The card leaves the frame's colour alone and
// warns once, although it is shown twice.
TEST(UIMergeCard, NoFrameLooksSkipsTheFrameWithOneWarning) {
    engine::LogCapture log;
    CardBench b;
    b.card.RarityFrames.clear();
    // Remembered before the first Show(), so the check below proves the frame was left untouched.
    engine::Color before = b.card.FrameImage->color;
    Set(b.saved, ContentType::Jelly, 1, 10, 10);
    b.Show();
    b.Show();
    EXPECT_EQ(b.card.FrameImage->color, before);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "UIMergeCard::ApplyData > RarityFrames is empty, frame image skipped."));

    // Filling the list again is enough for the frame to return, and a level 1 card takes the first
    // entry.
    b.card.RarityFrames = {engine::Color::FromHex(0x112233FF), engine::Color::FromHex(0x445566FF)};
    b.Show();
    EXPECT_EQ(b.card.FrameImage->color, engine::Color::FromHex(0x112233FF));
}

TEST(UIMergeCard, SlotButtonsRaiseTheSlotsEvents) {
    CardBench b;
    MergeGridSlot view;
    // The view only points at the card, and it is bound to the slot before Start(), so the events
    // can carry that slot.
    view.UIMergeCard = &b.card;
    view.BindData(&b.slot);
    view.Start();
    int buys = 0;
    int rewards = 0;
    // A wrong slot adds 100 instead of being skipped, so the expected 1 proves both a single call
    // and the right slot.
    view.OnBuyButtonPressed.Add(MergeGridSlot::SlotEvent::Action::WithToken(
        &buys, [&](Slot* const& s) { buys += s == &b.slot ? 1 : 100; }));
    view.OnTimeRewardButtonPressed.Add(MergeGridSlot::SlotEvent::Action::WithToken(
        &rewards, [&](Slot* const& s) { rewards += s == &b.slot ? 1 : 100; }));
    // Called directly, without showing the card, so this checks the wiring and not whether the
    // buttons can be seen.
    b.card.BuyButton->onClick();
    b.card.TimeRewardButton->onClick();
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(rewards, 1);
}

// Without a camera the pointer position can't be turned into a place on the canvas, so the view
// has to stay put. The same object then gets its camera and must start to follow.
TEST(MergeGridDragItem, WithoutAUICameraTheDragViewStaysWithAWarning) {
    engine::LogCapture log;
    CardBench b;
    MergeGridDragItem drag;
    drag.Bind(&b.grid, nullptr);
    drag.BuildView(b.canvas, {100, 100});
    Set(b.saved, ContentType::Jelly, 1, 10, 10);
    // The shared grid state names the dragged slot, as it would during a real drag.
    b.grid.dragItem.draggedSlot = &b.slot;
    engine::ui::PointerEvent e;
    e.screenPosition = {200, 300};
    drag.DragStart(&b.slot, e);
    engine::FrameClock clock;
    // A fixed step makes the update independent of real time.
    clock.SetFixedStep(0.1f);
    clock.BeginFrame();
    drag.DragUpdate(&b.slot, e);
    drag.Update(clock);
    EXPECT_EQ(drag.View()->anchoredPosition, (engine::ui::Vec2{0, 0}));
    // Start, drag update and frame update all ran without a camera, and still there is one warning
    // between them.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, MergeGridDragItem::kNoCameraWarning));

    drag.UICamera = &b.canvas;
    drag.DragUpdate(&b.slot, e);
    // DragUpdate alone moves the view to the pointer; no Update() is needed in between.
    EXPECT_EQ(drag.View()->anchoredPosition, (engine::ui::Vec2{200, 300}));
    // A move of another slot's drag does not move it.
    Slot other;
    e.screenPosition = {10, 10};
    drag.DragUpdate(&other, e);
    EXPECT_EQ(drag.View()->anchoredPosition, (engine::ui::Vec2{200, 300}));
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// The merge pop also starts an effect, a node called Sparks placed under the card's picture. It is
// made once and then used again for later merges.
TEST(MergeGridVFXAnimationBehavior, MergePopThrowsSparksUnderTheCardsPictureOnTheGridOnly) {
    CardBench b;
    Set(b.saved, ContentType::Jelly, 2, 100, 100);
    b.Show();
    // The card was shown once without this id, so the change counts as a merge.
    b.slot.mergedFromId = 3;
    b.Show();
    ASSERT_EQ(b.StateName(), "Merged");
    engine::ui::Node* sparks = b.card.IconImage->Find("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->active);
    // The cast relies on the effect being an ArtImage; a burst above zero means that it is playing
    // and not merely present.
    EXPECT_GT(static_cast<ArtImage*>(sparks)->burst, 0.0f);
    // The next merge plays the same effect again rather than making a second one.
    b.Show(UIMergeCardAnimation::kPopSeconds);
    // The first pop has run out by now, so a new id enters the merge state a second time. Still
    // one child under the picture means that no second node was added.
    b.slot.mergedFromId = 8;
    b.Show();
    EXPECT_EQ(b.card.IconImage->ChildCount(), 1);

    // The drag view is not on the grid: its pop has no sparks.
    CardBench d;
    State::MergeGrid::DragItem drag;
    drag.draggedSlot = &d.slot;
    Set(d.saved, ContentType::Jelly, 2, 100, 100);
    d.card.UpdateFromDragItem(drag);
    d.card.Animate(0.05f);
    EXPECT_EQ(d.card.IconImage->Find("Sparks"), nullptr);
}

// Uses a small controller with two states in place of the card's own, so entering and leaving the
// state with the effect can be set off by hand.
TEST(MergeGridVFXAnimationBehavior, MissingParentNodeWarnsAndUsesTheCardItself) {
    engine::LogCapture log;
    auto controller = std::make_shared<engine::AnimatorController>("Test");
    controller->AddBool("go");
    controller->AddState("Rest", 1.0f, true);
    auto vfx = std::make_shared<MergeGridVFXAnimationBehavior>();
    vfx->Vfx = std::make_shared<ArtImage>("Effect");
    vfx->VfxParentName = "NoSuchNode";
    // Decides what leaving the state does to the effect; with this value it is switched off, as
    // the last check expects.
    vfx->ParticleSystemStopBehavior =
        MergeGridVFXAnimationBehavior::StopBehavior::StopEmittingAndClear;
    controller->AddState("Play", 0.5f).Behaviour(vfx);
    // Play starts when go is set and ends after its full length of 0.5 s.
    controller->AddTransition("Rest", "Play").If("go");
    controller->AddTransition("Play", "Rest").ExitTime(1.0f);

    engine::ui::Node root("Root");
    engine::Animator animator(controller);
    // Tells the behaviour which node to search in. The same node takes the effect when the named
    // parent can't be found.
    MergeGridVFXAnimationBehavior::Attach(animator, &root);
    animator.Update(0.1f);
    animator.Update(0.1f);
    // Two updates have passed in Rest, so the effect must not appear before its state is entered.
    EXPECT_EQ(root.Find("Effect"), nullptr);
    animator.SetBool("go", true);
    animator.Update(0.1f);
    ASSERT_NE(root.Find("Effect"), nullptr);
    EXPECT_EQ(root.Find("Effect")->Parent(), &root);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "VFXAnimationBehavior::OnStateEnter > could not find transform "
                             "'NoSuchNode'."));
    // Cleared first, or Rest would lead straight back to Play. The step of 0.6 s is longer than
    // the 0.5 s state, so it is certain to end.
    animator.SetBool("go", false);
    animator.Update(0.6f);
    // Cleared on leaving the state.
    EXPECT_FALSE(root.Find("Effect")->active);
    // Done while both the animator and the node are still alive.
    MergeGridVFXAnimationBehavior::Detach(animator);
}

}  // namespace
}  // namespace VorlApp
