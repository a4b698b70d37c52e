/*
 * Checks how a talent row turns its data into texts, bars, a button and effects. UpdateData fills
 * the row and Update moves its animations on. Flash, burst, glint and milestone sound come from
 * the difference between one fill and the next, so the order of the fills matters and a first fill
 * starts none of them. The last test drives a UIBurst by itself.
 */
#include "ui/UITalent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AudioSink.h"
#include "balancing/AudioEvent.h"
#include "balancing/TalentAttributes.h"
#include "core/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/Blink.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/FancyUnlockBar.h"
#include "ui/UIBurst.h"

namespace VorlApp {
namespace {

using Status = TalentsController::Talent::Status;

// Holds a row together with all that its talent refers to. The talent points at `attributes` and
// `saved` in the same object, so a Row must not be copied or moved.
struct Row {
    engine::ui::Node parent;
    UITalent row;
    TalentAttributes attributes;
    Player::TalentSaveData saved;
    TalentsController::Talent talent;

    // A maxLevel of 0 means that the talent has no top level.
    Row(int maxLevel, std::vector<int> milestones) {
        attributes.Name = "Sharp Jellys";
        attributes.MaxLevel = maxLevel;
        attributes.Milestones = std::move(milestones);
        attributes.MilestoneEffectText = "x2";
        talent.Attributes = &attributes;
        talent.stateData.saved = &saved;
        // The price of 10 is well below the 100 Bolts that Show() passes by default, so a lack of
        // Bolts never decides whether the talent can be bought.
        talent.stateData.cost = VorlLib::BigInt(10);
        talent.status = Status::Unlocked;
        row.Build(parent, [] {});
    }

    // Changes the level and the status and fills the row again, but runs no frame: what a test
    // reads right after it is the state before any animation has moved.
    void Show(int level, Status status = Status::Unlocked, int bolts = 100) {
        saved.level = level;
        talent.status = status;
        row.UpdateData(talent, VorlLib::BigInt(bolts));
    }
    // What the upgrade button reads: its price while it has one, else its label.
    std::string Price() {
        const FancyButton& b = *row.UpgradeButton();
        return b.Currency() ? b.CurrencyText->text : b.Text->text;
    }
};

TEST(UITalent, TheLevelBarShowsTheWayToTheTopLevelOrToTheNextMilestone) {
    struct Case {
        const char* what;
        int maxLevel;
        std::vector<int> milestones;
        int level;
        bool barShown;
        // -1 stands for a hidden bar, whose value is not checked.
        float target;
        const char* text;
        const char* end;
        // The badge at the end of the bar goes with a milestone as the goal, not with a top level.
        bool badge;
        bool maxed;
    };
    // Towards a milestone the bar starts at the last one reached: level 15 between 10 and 25 gives
    // (15 - 10) / (25 - 10) = 5 / 15, and level 4 before the first gives 4 / 10. Once all
    // milestones are reached a top level takes over, and the bar counts from 0 again: 30 / 40 =
    // 0.75. With neither ahead there is no bar.
    const Case cases[] = {
        {"half way to the top", 10, {}, 5, true, 0.5f, "Lv. 5 / 10", "MAX", false, false},
        {"at the top", 10, {}, 10, true, 1.0f, "Lv. 10 / 10", "MAX", false, true},
        {"beyond the top (older data)", 10, {}, 12, true, 1.0f, "Lv. 12 / 10", "MAX", false, true},
        {"between milestones",
         0,
         {10, 25},
         15,
         true,
         5.0f / 15.0f,
         "Lv. 15 / 25",
         "x2",
         true,
         false},
        {"before the first milestone", 0, {10, 25}, 4, true, 0.4f, "Lv. 4 / 10", "x2", true, false},
        {"milestones win over a top level",
         40,
         {10, 25},
         15,
         true,
         5.0f / 15.0f,
         "Lv. 15 / 25",
         "x2",
         true,
         false},
        {"every milestone reached, a top level",
         40,
         {10, 25},
         30,
         true,
         0.75f,
         "Lv. 30 / 40",
         "MAX",
         false,
         false},
        {"every milestone reached, no top", 0, {10}, 12, false, -1.0f, "", "", false, false},
        {"no milestone and no top", 0, {}, 3, false, -1.0f, "", "", false, false},
    };
    for (const Case& c : cases) {
        Row r(c.maxLevel, c.milestones);
        r.Show(c.level);
        const UITalent::UIData& data = r.row.Data();
        EXPECT_EQ(data.isMaxed, c.maxed) << c.what;
        FancyBar* bar = r.row.ProgressBar();
        ASSERT_NE(bar, nullptr);
        // The bar and its texts are hidden by their alpha and stay active, so alpha is what has to
        // be checked.
        EXPECT_FLOAT_EQ(bar->alpha, c.barShown ? 1.0f : 0.0f) << c.what;
        if (c.barShown) {
            EXPECT_NEAR(bar->Value(), std::min(c.target, 1.0f), 1e-6f) << c.what;
            EXPECT_EQ(r.row.LevelText()->text, c.text) << c.what;
            EXPECT_EQ(r.row.ProgressBarEndText()->text, c.end) << c.what;
            EXPECT_FLOAT_EQ(r.row.LevelText()->alpha, 1.0f) << c.what;
        } else {
            EXPECT_FLOAT_EQ(r.row.LevelText()->alpha, 0.0f) << c.what;
            EXPECT_FLOAT_EQ(r.row.ProgressBarEndText()->alpha, 0.0f) << c.what;
        }
        EXPECT_EQ(r.row.ProgressBarEndBadge()->active, c.badge) << c.what;
        // A talent at its top cannot be bought any more, whatever the Bolts.
        EXPECT_EQ(r.row.CanUpgrade(), !c.maxed) << c.what;
        EXPECT_EQ(r.Price(), c.maxed ? "MAX" : "10") << c.what;
    }
}

TEST(UITalent, TheBarAnimatesToItsTargetAndALockedRowKeepsIt) {
    Row r(10, {});
    r.Show(4);
    FancyBar& bar = *r.row.ProgressBar();
    EXPECT_FLOAT_EQ(bar.GetLerpValue(), 0.0f) << "the bar grows, it does not jump";
    // 60 frames of 1/60 s give the bar one second to arrive.
    for (int i = 0; i < 60; ++i) {
        r.row.Update(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(bar.GetLerpValue(), 0.4f);
    // Locked again (a progress reset in the making): the bar is hidden and keeps its value,
    // the button gives way to the unlock text.
    r.Show(6, Status::Locked);
    EXPECT_FLOAT_EQ(bar.alpha, 0.0f);
    // Level 6 would make 0.6 and "Lv. 6 / 10". A locked fill writes neither, so both still show
    // level 4.
    EXPECT_FLOAT_EQ(bar.Value(), 0.4f);
    EXPECT_EQ(r.row.LevelText()->text, "Lv. 4 / 10");
    EXPECT_FALSE(r.row.UpgradeButton()->active);
    EXPECT_TRUE(r.row.UnlockText()->active);
}

TEST(UITalent, ALockedRowShowsItsUnlockStageAndTheCurrentStagesProgressWhileItIsNext) {
    struct Case {
        const char* what;
        int requiredStage;
        Status status;
        UITalent::StageProgress stage;
        const char* text;
        bool barShown;
        float progress;
        bool glow;
    };
    // Stages count from 0 in the data and from 1 in the text, so requiredStage 3 reads "stage 4".
    // The stage before it, index 2, has to be finished first: a record of {2, 3, 12} is 3 of its
    // 12 encounters, 3 / 12 = 0.25. A record of another stage gives 0, and so does one with 0
    // encounters, which could not be divided by. With requiredStage 1 there is no bar at all.
    const Case cases[] = {
        {"fighting the stage that unlocks it",
         3,
         Status::UnlockedNext,
         {2, 3, 12},
         "Unlocks at stage 4",
         true,
         0.25f,
         true},
        {"next, but the record is of another stage",
         3,
         Status::UnlockedNext,
         {4, 3, 12},
         "Unlocks at stage 4",
         true,
         0.0f,
         true},
        {"further away", 5, Status::Locked, {2, 6, 12}, "Unlocks at stage 6", true, 0.0f, false},
        {"the first stage's talent has no bar",
         1,
         Status::Locked,
         {0, 2, 6},
         "Unlocks at stage 2",
         false,
         0.0f,
         false},
        {"a stage without encounters",
         3,
         Status::UnlockedNext,
         {2, 3, 0},
         "Unlocks at stage 4",
         true,
         0.0f,
         true},
    };
    for (const Case& c : cases) {
        Row r(10, {});
        // Show() passes no stage progress, so the talent is filled in by hand here.
        r.talent.requiredStage = c.requiredStage;
        r.saved.level = 0;
        r.talent.status = c.status;
        r.row.UpdateData(r.talent, VorlLib::BigInt(100), c.stage);
        FancyUnlockBar& unlock = *r.row.UnlockBar();
        EXPECT_TRUE(unlock.active) << c.what;
        EXPECT_FALSE(r.row.UpgradeButton()->active) << c.what;
        EXPECT_EQ(r.row.UnlockText()->text, c.text) << c.what;
        EXPECT_EQ(unlock.IsBarShown(), c.barShown) << c.what;
        // A bar that was never set can hold a value below 0; the max lets it count as empty.
        EXPECT_FLOAT_EQ(std::max(0.0f, unlock.Bar->Value()), c.progress) << c.what;
        // The glow follows the status alone: UnlockedNext glows even where the progress is 0.
        EXPECT_EQ(r.row.UnlockGlow()->active, c.glow) << c.what;
    }

    // Once unlocked, the button takes the unlock bar's place.
    Row r(10, {});
    r.talent.requiredStage = 3;
    r.Show(1, Status::Unlocked);
    EXPECT_FALSE(r.row.UnlockBar()->active);
    EXPECT_TRUE(r.row.UpgradeButton()->active);
    // The unlock bar is left full although it is hidden now.
    EXPECT_FLOAT_EQ(r.row.UnlockBar()->Bar->Value(), 1.0f);
}

TEST(UITalent, WithoutATopLevelTheShareOfTheTopIsZeroAndNothingIsMaxed) {
    TalentAttributes open;  // MaxLevel 0: no limit
    for (int level : {0, 1, 7, 1000}) {
        // MakeUIData needs no row. A MaxLevel of 0 cannot serve as a divisor, so the share is a
        // plain 0, also at level 0, and level 0 does not count as having reached a top of 0.
        const UITalent::UIData data = UITalent::MakeUIData(open, level);
        EXPECT_FLOAT_EQ(data.maxLevelProgress, 0.0f) << level;
        EXPECT_FALSE(data.isMaxed) << level;
        EXPECT_FALSE(data.showMaxLevel) << level;
    }
}

TEST(UITalent, LongDescriptionsTakeTwoBalancedLinesShortOnesOne) {
    const std::string shortText = "More damage for every Jelly.";
    EXPECT_EQ(UITalent::WrapDescription(shortText), shortText);
    const std::string longText = "Chance that a bought card is two levels higher.";
    const std::string wrapped = UITalent::WrapDescription(longText);
    const size_t cut = wrapped.find('\n');
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(wrapped.find('\n', cut + 1), std::string::npos) << "two lines, not more";
    // Signed, since the difference of two size_t values would wrap around instead of going below
    // 0.
    const long first = static_cast<long>(cut);
    const long second = static_cast<long>(wrapped.size() - cut - 1);
    // The text has 47 characters. A break after "card" makes lines of 25 and 21, 4 apart, and one
    // word earlier 20 and 26, 6 apart. One word later it would be 28 and 18, 10 apart, which is
    // too uneven.
    EXPECT_LE(std::abs(first - second), 8) << wrapped;
    // One word too long for a line is left whole.
    const std::string word(60, 'x');
    EXPECT_EQ(UITalent::WrapDescription(word), word);
}

TEST(UITalent, ABoughtLevelFlashesTheRowAndAnUnlockDoesNot) {
    struct Step {
        int level;
        float dt;  // then one frame of this
        float flash;
    };
    const float half = UITalent::kUpgradeFlashSeconds / 2.0f;
    // A flash needs a rise from level 1 or more; the step from 0 to 1 is the unlock. It starts at
    // 1 and falls evenly to 0 over kUpgradeFlashSeconds, so half of that time leaves 0.5. Show()
    // passes Unlocked in each step, so only the level tells the unlock from a purchase here.
    const Step steps[] = {
        {0, 0.0f, 0.0f},  // first fill, locked
        {1, 0.0f, 0.0f},  // unlocked for free
        {2, 0.0f, 1.0f},  // bought
        {2, half, 0.5f},  // fading
        {2, half, 0.0f},  // gone
        {2, 1.0f, 0.0f},  // stays gone
        {5, 0.0f, 1.0f},  // several levels at once (cheats) flash once too
    };
    Row r(0, {10});
    for (const Step& s : steps) {
        r.Show(s.level);
        // A step of 0 s reads the flash at its start, before any of it has faded.
        r.row.Update(s.dt);
        EXPECT_NEAR(r.row.UpgradeFlash(), s.flash, 1e-5f) << s.level << " " << s.dt;
    }
    // A fresh row never flashes on its first fill, whatever the level.
    Row fresh(0, {10});
    fresh.Show(7);
    fresh.row.Update(0.0f);
    EXPECT_FLOAT_EQ(fresh.row.UpgradeFlash(), 0.0f);
}

TEST(UITalent, AnUnlockBurstsAndEachMilestoneGlintsWithItsSoundOnceButAFirstFillDoesNeither) {
    struct Step {
        int level;
        Status status;
        bool burst;
        bool glint;
    };
    // The burst belongs to the change of status to Unlocked. The glint needs a milestone above the
    // old level and not above the new one: 9 to 10 reaches 10, 11 to 30 passes 25, and 30 to 30
    // passes nothing.
    const Step steps[] = {
        {0, Status::Locked, false, false},        // first fill
        {0, Status::UnlockedNext, false, false},  // the stage that unlocks it is next
        {1, Status::Unlocked, true, false},       // unlocked: level 1, no milestone yet
        {9, Status::Unlocked, false, false},
        {10, Status::Unlocked, false, true},  // the first milestone
        {11, Status::Unlocked, false, false},
        {30, Status::Unlocked, false, true},  // two milestones at once (cheats) glint once
        {30, Status::Unlocked, false, false},
    };
    AudioEvent milestone{"Sfx_Milestone", {"milestone"}};
    RecordingAudioSink sink;
    // The row's sound goes to the shared sink, which is global. It has to be set back to null at
    // the end, since `sink` is gone after the test.
    AudioSink::SetShared(&sink);
    Row r(0, {10, 25});
    r.row.MilestoneSfx = &milestone;
    // The sink is not cleared between steps, so its size is compared with a running total. A
    // second sound for the same milestone would show up at once.
    size_t sounds = 0;
    for (const Step& s : steps) {
        r.Show(s.level, s.status);
        EXPECT_EQ(r.row.UnlockBurst()->IsPlaying(), s.burst) << s.level;
        EXPECT_EQ(r.row.MilestoneGlint().IsRunning(), s.glint) << s.level;
        sounds += s.glint ? 1 : 0;
        EXPECT_EQ(sink.requests.size(), sounds) << s.level;
        // Both effects are over within a second.
        r.row.Update(1.0f);
        EXPECT_FALSE(r.row.UnlockBurst()->IsPlaying());
        EXPECT_FALSE(r.row.MilestoneGlint().IsRunning());
    }
    ASSERT_FALSE(sink.requests.empty());
    EXPECT_EQ(sink.requests.front().audioEvent, &milestone);

    // A row filled for the first time past its milestones, unlocked, stays still.
    Row fresh(0, {10, 25});
    fresh.row.MilestoneSfx = &milestone;
    // Level 30 is past both milestones, yet there is no earlier fill to compare it with, so
    // nothing plays and the sound count stays.
    fresh.Show(30);
    EXPECT_FALSE(fresh.row.UnlockBurst()->IsPlaying());
    EXPECT_FALSE(fresh.row.MilestoneGlint().IsRunning());
    EXPECT_EQ(sink.requests.size(), sounds);
    AudioSink::SetShared(nullptr);
}

TEST(UIBurst, ItWidensAndFadesOverItsDurationThenHidesAndAReplayStartsOver) {
    engine::ui::Node parent;
    auto* burst = parent.CreateChild<UIBurst>("Burst", engine::Color::White());
    burst->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    // Lays the nodes out by hand, since there is no canvas here to do it.
    parent.UpdateLayout({0.0f, 0.0f, 400.0f, 400.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    EXPECT_FALSE(burst->active);
    burst->Play();
    EXPECT_TRUE(burst->active);
    EXPECT_FLOAT_EQ(burst->Ring()->alpha, 1.0f);
    float lastReach = 0.0f;
    float lastRing = burst->Ring()->scale.x;
    // Five steps of a sixth of the duration end at 5/6, so the burst is still playing at each
    // check.
    for (int frame = 0; frame < 5; ++frame) {
        burst->Update(burst->duration / 6.0f);
        ASSERT_TRUE(burst->IsPlaying());
        const engine::ui::Vec2 first = burst->Sparks().front()->anchoredPosition;
        // The spark's distance from the middle. One spark is enough to follow the growth; the loop
        // further down holds the others against its last value.
        const float reach = std::hypot(first.x, first.y);
        EXPECT_GT(reach, lastReach);
        EXPECT_GT(burst->Ring()->scale.x, lastRing);
        EXPECT_LT(burst->Ring()->alpha, 1.0f);
        lastReach = reach;
        lastRing = burst->Ring()->scale.x;
    }
    // The sparks fly out all round, each as far as the others.
    for (const engine::ui::Image* spark : burst->Sparks()) {
        EXPECT_NEAR(std::hypot(spark->anchoredPosition.x, spark->anchoredPosition.y), lastReach,
                    1e-3f);
    }
    // 5/6 and another whole duration go well past the end: the burst has to stop and hide, not
    // begin again.
    burst->Update(burst->duration);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_FALSE(burst->active);
    burst->Play();
    EXPECT_TRUE(burst->IsPlaying());
    // The replay starts at 0, with nothing carried over from the overshoot.
    EXPECT_FLOAT_EQ(burst->Progress(), 0.0f);
}

}  // namespace
}  // namespace VorlApp
