/*
 * Tests the bar's two values, the target that a set writes at once and the shown value that Update
 * moves towards it, and the three layers drawn from both. Sets clamp, compare with the current
 * target and report whether it moved, which also decides whether an attached text is written. Most
 * tests run a table of cases, either with a fresh bar per row or with one bar whose state carries
 * from step to step. The rest covers the event sent on arrival at full, the segment dividers, the
 * placement in a canvas and cloning.
 */
#include "ui/FancyBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/GameEvent.h"
#include "engine/ui/Canvas.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

// Where a layer ends along the bar: its right anchor, or how far up from the bottom it reaches
// when the bar fills upwards.
float End(const FancyBar& bar, const engine::ui::Node& layer) {
    // Y grows downwards, so a bar filling from the bottom lowers the top edge of its layer. A
    // layer 0.2 long has anchorMin.y 0.8, and 1 - 0.8 gives 0.2 again, comparable with anchorMax.x
    // of a horizontal bar.
    return bar.IsVertical ? 1.0f - layer.anchorMin.y : layer.anchorMax.x;
}

// Expected ends as shares of the bar's length, 0 to 1, the same for both directions because End()
// converts them.
struct Layers {
    float fill;
    float cutaway;
    float grow;
};

// Non-fatal checks, so one failure still reports the other two layers. The tolerance absorbs the
// float error of shown values built up over several frames.
void ExpectLayers(const FancyBar& bar, Layers want, const std::string& what) {
    EXPECT_NEAR(End(bar, *bar.Fill()), want.fill, 1e-5f) << what;
    EXPECT_NEAR(End(bar, *bar.Cutaway()), want.cutaway, 1e-5f) << what;
    EXPECT_NEAR(End(bar, *bar.Grow()), want.grow, 1e-5f) << what;
}

TEST(FancyBar, SetValueClampsAndReportsChangesAndTouchesTheTextOnlyOnAChange) {
    struct Case {
        const char* what;
        float first;  // NaN: the bar was never set
        float value;
        bool updateText;
        bool changed;
        float target;
        const char* text;  // the text after the call; the first set writes it too
    };
    // NaN equals nothing, not even itself, so the rows marked with it have to be recognised with
    // std::isnan below.
    const float never = std::nanf("");
    const Case cases[] = {
        {"first value", never, 0.25f, true, true, 0.25f, "25%"},
        {"the current value", 0.25f, 0.25f, true, false, 0.25f, "25%"},
        {"above full is full", 0.5f, 1.5f, true, true, 1.0f, "100%"},
        {"full again after clamping", 1.0f, 7.0f, true, false, 1.0f, "100%"},
        {"below empty is empty", 0.5f, -3.0f, true, true, 0.0f, "0%"},
        {"not a number is empty", 0.5f, std::nanf(""), true, true, 0.0f, "0%"},
        {"without a text update", 0.5f, 0.75f, false, true, 0.75f, "50%"},
    };
    for (const Case& c : cases) {
        // A new bar and text per row, since "changed" depends on the value set before and must not
        // leak from one row into the next.
        FancyBar bar;
        FancyText text;
        bar.AttachText(&text, NumberFormat::Percentage, Rounding::None, 0);
        // This set writes the text as well. That is why the row "without a text update" expects
        // "50%" from its first value 0.5 although the target has moved on to 0.75.
        if (!std::isnan(c.first)) {
            ASSERT_TRUE(bar.SetValue(c.first)) << c.what;
        }
        // Read after the first set, so that the write made there is not counted against the call
        // under test.
        const int changesBefore = text.TextChanges();
        // Clamping comes before the comparison: 7.0 on a full bar becomes 1.0, equals the current
        // target and reports no change. NaN becomes 0, so on a bar at 0.5 it is a change.
        EXPECT_EQ(bar.SetValue(c.value, c.updateText), c.changed) << c.what;
        EXPECT_FLOAT_EQ(bar.Value(), c.target) << c.what;
        EXPECT_EQ(text.text, c.text) << c.what;
        if (!c.changed || !c.updateText) {
            EXPECT_EQ(text.TextChanges(), changesBefore) << c.what << ": the text was touched";
        }
    }
}

TEST(FancyBar, PairFormsShowTheRatioAndThePairAndLeaveASameRatioAlone) {
    FancyBar bar;
    FancyText text;
    text.SetCustomFormat("Lv. {0}");
    bar.AttachText(&text, NumberFormat::Number, Rounding::None, 0);
    EXPECT_TRUE(bar.SetValue(3.0f, 4.0f));
    // 3 / 4 gives the target 0.75, while the text gets the two numbers themselves, wrapped by the
    // custom format.
    EXPECT_FLOAT_EQ(bar.Value(), 0.75f);
    EXPECT_EQ(text.text, "Lv. 3 / 4");
    // The same ratio is no change: the text keeps the old pair.
    EXPECT_FALSE(bar.SetValue(6.0f, 8.0f));
    EXPECT_EQ(text.text, "Lv. 3 / 4");
    // The immediate form moves the shown value together with the target, so GetLerpValue() reads 5
    // / 10 = 0.5 with no Update in between. The next call, 1 / 2, is again 0.5 and so reports no
    // change.
    EXPECT_TRUE(bar.SetValueImmediate(5.0f, 10.0f));
    EXPECT_FLOAT_EQ(bar.GetLerpValue(), 0.5f);
    EXPECT_EQ(text.text, "Lv. 5 / 10");
    EXPECT_FALSE(bar.SetValueImmediate(1.0f, 2.0f));
    // An empty pair is an empty bar; a changed ratio without text update keeps the text.
    EXPECT_TRUE(bar.SetValue(0.0f, 0.0f, false));
    // A plain division of 0 by 0 would give NaN; the pair has to end as a real 0, which differs
    // from the 0.5 before it and therefore counts as a change.
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    EXPECT_EQ(text.text, "Lv. 5 / 10");
    // Without a text the bar still moves.
    FancyBar plain;
    EXPECT_TRUE(plain.SetValue(1.0f, 3.0f));
    EXPECT_FLOAT_EQ(plain.Value(), 1.0f / 3.0f);
}

TEST(FancyBar, FrameStepMovesTheShownValueByTheSpeedOfItsDirection) {
    struct Case {
        const char* what;
        float growSpeed;
        float cutawaySpeed;
        float from;  // shown and target value before
        float to;
        float dt;
        std::vector<float> shown;  // after each frame
    };
    const Case cases[] = {
        {"rises by growSpeed", 0.5f, 4.0f, 0.0f, 1.0f, 0.5f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"falls by cutawaySpeed", 4.0f, 0.5f, 1.0f, 0.0f, 0.5f, {0.75f, 0.5f, 0.25f, 0.0f}},
        {"stops at the target", 2.0f, 2.0f, 0.2f, 0.3f, 0.5f, {0.3f, 0.3f}},
        {"growSpeed 0 jumps up", 0.0f, 0.5f, 0.2f, 0.9f, 0.1f, {0.9f}},
        {"and still animates down", 0.0f, 0.5f, 0.9f, 0.2f, 0.2f, {0.8f, 0.7f}},
        {"negative cutaway jumps down", 1.0f, -1.0f, 0.9f, 0.2f, 0.1f, {0.2f}},
        {"a negative frame time stands still", 1.0f, 1.0f, 0.0f, 1.0f, -1.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        FancyBar bar;
        bar.growSpeed = c.growSpeed;
        bar.cutawaySpeed = c.cutawaySpeed;
        // The immediate set puts shown value and target both at `from`. The plain set after it
        // moves the target alone, which leaves the gap that the frames then close.
        bar.SetValueImmediate(c.from);
        bar.SetValue(c.to);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            bar.Update(c.dt);
            // Checked after each frame, not just at the end, so a wrong step size shows even when
            // the bar finally arrives.
            EXPECT_NEAR(bar.GetLerpValue(), c.shown[i], 1e-6f) << c.what << ", frame " << i;
        }
    }
}

TEST(FancyBar, LayersShowTheTargetAheadWhenRisingAndTheCutawayBehindWhenFalling) {
    for (bool vertical : {false, true}) {
        const std::string way = vertical ? "vertical: " : "horizontal: ";
        FancyBar bar;
        bar.IsVertical = vertical;
        bar.growSpeed = 1.0f;
        bar.cutawaySpeed = 1.0f;
        // Never set: a frame leaves the bar as it is.
        bar.Update(1.0f);
        EXPECT_FLOAT_EQ(bar.GetLerpValue(), 0.0f);
        // Minus infinity marks a bar without a value. No set can produce it, because sets clamp to
        // 0..1, while the shown value already reads 0 so that the layers have a place to end.
        EXPECT_EQ(bar.Value(), -std::numeric_limits<float>::infinity());
        ExpectLayers(bar, {0.0f, 0.0f, 0.0f}, way + "never set");

        bar.SetValueImmediate(0.2f);
        ExpectLayers(bar, {0.2f, 0.2f, 0.2f}, way + "immediate");
        bar.SetValue(0.8f);
        bar.Update(0.25f);  // shown 0.45
        // While rising, fill and cutaway both end at the shown value, 0.2 + 1.0 * 0.25 = 0.45, and
        // grow alone reaches ahead to the target 0.8.
        ExpectLayers(bar, {0.45f, 0.45f, 0.8f}, way + "rising");
        // A step of 1.0 is longer than the remaining 0.35, so the bar settles exactly on 0.8 and
        // the three ends meet.
        bar.Update(1.0f);
        ExpectLayers(bar, {0.8f, 0.8f, 0.8f}, way + "settled");
        bar.SetValue(0.3f);
        bar.Update(0.25f);  // shown 0.55
        // While falling, the fill drops to the target 0.3 at once and the cutaway trails at the
        // shown value, 0.8 - 0.25 = 0.55. Grow stays at the target in both directions.
        ExpectLayers(bar, {0.3f, 0.55f, 0.3f}, way + "falling");
        // Within the last hundredth of a fall the bar counts as settling, not falling.
        bar.Update(0.245f);  // shown 0.305
        // The gap left is 0.305 - 0.3 = 0.005, below the hundredth, so the fill goes back from the
        // target to the shown value.
        ExpectLayers(bar, {0.305f, 0.305f, 0.3f}, way + "nearly settled");
    }
    // The layers cover the bar from its start: the left edge, or the bottom when vertical.
    engine::ui::Canvas canvas;
    canvas.SetScreenSize({540, 960});
    auto* bar = canvas.CreateChild<FancyBar>("Bar");
    bar->SetFixed({0.0f, 0.0f}, {100.0f, 200.0f}, {200.0f, 20.0f});
    // With the pivot in the top left corner, the position given above is that corner, which keeps
    // the expected rectangles easy to work out.
    bar->pivot = {0.0f, 0.0f};
    bar->SetValueImmediate(0.25f);
    canvas.Layout();
    // A quarter of the 200 wide bar is 50, measured from its left edge at x 100.
    EXPECT_EQ(bar->Fill()->WorldRect(), (engine::ui::Rect{100.0f, 200.0f, 50.0f, 20.0f}));
    bar->IsVertical = true;
    // The long side has to turn with the direction, as the fill now runs along the height.
    bar->sizeDelta = {20.0f, 200.0f};
    bar->SetValueImmediate(0.5f);
    canvas.Layout();
    // The bar spans y 200 to 400. Half of it, measured from the bottom, begins at y 300 and is 100
    // high.
    EXPECT_EQ(bar->Fill()->WorldRect(), (engine::ui::Rect{100.0f, 300.0f, 20.0f, 100.0f}));
}

TEST(FancyBar, BarFullEventIsSentOncePerArrivalAtFull) {
    GameEvent full;
    int raised = 0;
    int connectorSaw = 0;
    full.Event.Add(Event::Action::WithToken(&raised, [&] { ++raised; }));
    FancyBar bar;
    bar.barFullEvent = &full;
    bar.growSpeed = 1.0f;
    bar.cutawaySpeed = 1.0f;
    // Compares the pointer handed over, so a send that carried some other event would leave the
    // count behind `raised`.
    bar.Connector().Event.Add(EventWithData<GameEvent*>::Action::WithToken(
        &connectorSaw, [&](GameEvent* const& sent) { connectorSaw += sent == &full ? 1 : 0; }));
    struct Step {
        float target;  // negative: keep the target
        float dt;
        // The running total after the step, not the number of sends within it.
        int raised;
    };
    // At speed 1 the shown value runs 0.5, 0.75, 1.0 (sent), 1.0, 0.9, 0.95, 1.0 (sent again),
    // 1.0. What counts is the shown value reaching full, not the target: setting 1.0 while 0.95 is
    // shown sends nothing, and the bar must have left full before it can send again.
    const Step steps[] = {
        {0.5f, 1.0f, 0},   // half
        {1.0f, 0.25f, 0},  // on the way
        {-1, 0.25f, 1},    // arrives
        {-1, 1.0f, 1},     // stays full: no second send
        {0.9f, 0.1f, 1},   // falls a little
        {1.0f, 0.05f, 1},  // full target again, shown still below: nothing
        {-1, 0.1f, 2},     // arrives again
        {1.0f, 1.0f, 2},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].target >= 0.0f) {
            bar.SetValue(steps[i].target);
        }
        bar.Update(steps[i].dt);
        EXPECT_EQ(raised, steps[i].raised) << "step " << i;
    }
    // Compared before the next bar raises the same event. The lambda listens on the connector of
    // `bar` only, so the two counts part from there on.
    EXPECT_EQ(connectorSaw, raised) << "sent through the bar's event connector";
    // A bar set full at once sends on its next frame; without an event nothing is sent.
    FancyBar immediate;
    immediate.barFullEvent = &full;
    immediate.SetValueImmediate(1.0f);
    EXPECT_EQ(raised, 2);
    // A frame time of zero moves nothing and still sends: the arrival is noticed in Update, not in
    // the setter.
    immediate.Update(0.0f);
    EXPECT_EQ(raised, 3);
    FancyBar silent;
    silent.SetValueImmediate(1.0f);
    silent.Update(0.1f);
    EXPECT_EQ(raised, 3);
}

// n segments need n - 1 dividers between them, so 250 is capped at 100 and makes 99. Dividers are
// switched off rather than removed when the number drops: after 4 then 2 segments, 3 exist and 1
// is active. Zero and negative numbers give 0 segments and no active divider.
TEST(FancyBar, SegmentsCapAtAHundredAndReuseTheirDividers) {
    struct Step {
        int n;
        int segments;
        int children;  // dividers made so far
        int active;
    };
    const Step steps[] = {
        {1, 1, 0, 0},  {4, 4, 3, 3},  {2, 2, 3, 1},   {250, 100, 99, 99}, {100, 100, 99, 99},
        {3, 3, 99, 2}, {0, 0, 99, 0}, {-5, 0, 99, 0}, {5, 5, 99, 4},
    };
    // One bar for the whole table, because reuse only shows across successive calls.
    FancyBar bar;
    for (const Step& s : steps) {
        bar.SetNumberOfSegments(s.n);
        EXPECT_EQ(bar.NumberOfSegments(), s.segments) << s.n;
        EXPECT_EQ(bar.SegmentContainer()->ChildCount(), s.children) << s.n;
        int active = 0;
        for (const auto& child : bar.SegmentContainer()->Children()) {
            active += child->active ? 1 : 0;
        }
        EXPECT_EQ(active, s.active) << s.n;
        for (int k = 0; k < s.children; ++k) {
            // The active dividers have to be the first ones without gaps, not merely the right
            // number of them.
            EXPECT_EQ(bar.SegmentContainer()->Child(k)->active, k < s.active) << s.n << " " << k;
        }
    }
}

TEST(FancyBar, DividersSitAtEqualSharesOfTheLengthCentredOnTheirPoint) {
    for (bool vertical : {false, true}) {
        engine::ui::Canvas canvas;
        canvas.SetScreenSize({540, 960});
        auto* bar = canvas.CreateChild<FancyBar>("Bar");
        bar->IsVertical = vertical;
        // Direction and thickness are both set before the segments, so the dividers are made with
        // them in place.
        bar->segmentDividerThickness = 4.0f;
        bar->SetFixed({0.0f, 0.0f}, {100.0f, 100.0f},
                      vertical ? engine::ui::Vec2{30.0f, 200.0f} : engine::ui::Vec2{200.0f, 30.0f});
        bar->pivot = {0.0f, 0.0f};
        bar->SetNumberOfSegments(4);
        canvas.Layout();
        // Fatal, because the loop below indexes these children.
        ASSERT_EQ(bar->SegmentContainer()->ChildCount(), 3);
        for (int k = 1; k <= 3; ++k) {
            const engine::ui::Rect& r = bar->SegmentContainer()->Child(k - 1)->WorldRect();
            // Dividers count from 1 here and children from 0. For 4 segments on a length of 200
            // the points are 50, 100 and 150. The first divider, 4 thick, starts 2 before its
            // point, at x 100 + 50 - 2 = 148, or has its bottom edge at y 300 - 48 = 252 when
            // vertical.
            const float p = 200.0f / 4.0f * static_cast<float>(k);
            if (vertical) {
                // Inset from the bottom edge (y 300) by p - thickness / 2.
                EXPECT_FLOAT_EQ(r.Bottom(), 300.0f - (p - 2.0f)) << k;
                EXPECT_FLOAT_EQ(r.height, 4.0f);
                EXPECT_FLOAT_EQ(r.width, 30.0f);
            } else {
                EXPECT_FLOAT_EQ(r.Left(), 100.0f + p - 2.0f) << k;
                EXPECT_FLOAT_EQ(r.width, 4.0f);
                EXPECT_FLOAT_EQ(r.height, 30.0f);
            }
        }
    }
}

TEST(FancyBar, ShowHideAndACloneKeepTheirOwnParts) {
    FancyBar bar;
    bar.Hide();
    EXPECT_FLOAT_EQ(bar.alpha, 0.0f);
    bar.Show(true);
    EXPECT_FLOAT_EQ(bar.alpha, 1.0f);

    engine::ui::Node parent;
    auto* original = parent.CreateChild<FancyBar>("Bar");
    auto* text = original->CreateChild<FancyText>("Text");
    original->AttachText(text, NumberFormat::Number, Rounding::None, 0);
    original->SetNumberOfSegments(3);
    // `copy` owns the cloned tree; `clone` is a plain view into it and is valid only as long as
    // `copy` lives.
    std::unique_ptr<engine::ui::Node> copy = original->Clone();
    auto* clone = dynamic_cast<FancyBar*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->Fill(), original->Fill());
    // The layer pointers have to lead to the clone's own children. Pointers copied as they are
    // would make the clone move the original's layers.
    EXPECT_EQ(clone->Fill()->Parent(), clone);
    EXPECT_EQ(clone->SegmentContainer()->Parent(), clone);
    // Three segments mean two dividers. A larger number would show that the clone had built a
    // second set beside the copied ones.
    EXPECT_EQ(clone->SegmentContainer()->ChildCount(), 2);
    clone->SetValueImmediate(2.0f, 4.0f);
    // The attachment has to follow too: setting the clone writes into the text child of the clone,
    // found here by its name.
    EXPECT_EQ(static_cast<FancyText*>(clone->Find("Text"))->text, "2 / 4");
    EXPECT_EQ(text->text, "") << "the original's text belongs to the original";
}

}  // namespace
}  // namespace VorlApp
