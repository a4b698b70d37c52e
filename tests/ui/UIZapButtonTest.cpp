#include "ui/UIZapButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/UI.h"
#include "engine/FrameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace VorlApp {
namespace {

// The Zap button on a canvas, pressed through the pointer, stepped by a fixed-step frame clock
// of 1/8 s (exact in binary, so the hold timer's steps add up exactly).
struct ZapButtonBench {
    engine::ui::Canvas canvas;
    engine::ui::EventSystem events;
    engine::FrameClock clock;
    UI ui;
    UIZapButton button;
    std::vector<engine::Vector2> zaps;
    bool locked = false;

    ZapButtonBench() {
        canvas.SetScreenSize({540, 960});
        button.Build(canvas, {0, 0}, {20, 300}, {64, 64});
        events.AddCanvas(&canvas);
        clock.SetFixedStep(0.125f);
        ui.zapData.triggerRate = 0.25f;
        ui.zapData.currentZapEnergy = 5.0f;
        ui.zapData.maxZapEnergy = 10.0f;
        ui.zapData.ExecuteZap->Add(EventWithData<engine::Vector2>::Action::WithToken(
            &zaps, [this](const engine::Vector2& at) { zaps.push_back(at); }));
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.BeginFrame();
            button.Update(locked, ui, clock);
            canvas.Layout();
        }
    }
    engine::ui::Vec2 Centre() { return {52, 332}; }
    void Down() { events.PointerDown(0, Centre()); }
    void Up() { events.PointerUp(0, Centre()); }
};

TEST(UIZapButton, HoldingFiresAtOnceThenEveryTriggerRateOfFrameTime) {
    struct Case {
        int heldFrames;
        float timeScale;
        size_t zaps;
    };
    const Case cases[] = {
        {1, 1.0f, 1},                // a tap zaps once, at once
        {2, 1.0f, 1},                // 0.25 s: the second is due on the next frame
        {3, 1.0f, 2}, {8, 1.0f, 4},  // one second of holding: every quarter second
        {8, 0.5f, 2},                // slowed battle time: the button follows the frame time
        {8, 0.0f, 1},                // a paused battle: the first press only
    };
    for (const Case& c : cases) {
        ZapButtonBench b;
        b.clock.SetTimeScale(c.timeScale);
        b.Down();
        b.Frames(c.heldFrames);
        b.Up();
        b.Frames(4);
        EXPECT_EQ(b.zaps.size(), c.zaps) << c.heldFrames << " frames at scale " << c.timeScale;
        // The button aims at no Bot: the Zap picks its own target.
        for (const engine::Vector2& at : b.zaps) {
            EXPECT_FLOAT_EQ(at.x, UIZapButton::kNoAim.x);
            EXPECT_FLOAT_EQ(at.y, UIZapButton::kNoAim.y);
        }
    }
}

TEST(UIZapButton, LettingGoMakesTheNextPressFireAtOnce) {
    ZapButtonBench b;
    b.Down();
    b.Frames(1);
    ASSERT_EQ(b.zaps.size(), 1u);
    // Let go half way through the wait: the timer does not carry over.
    b.Up();
    b.Down();
    b.Frames(1);
    EXPECT_EQ(b.zaps.size(), 2u);
    EXPECT_TRUE(b.button.IsHeld());
    b.Up();
    EXPECT_FALSE(b.button.IsHeld());
}

TEST(UIZapButton, IsOffWhileTheZapIsLockedAndShowsTheEnergy) {
    ZapButtonBench b;
    EXPECT_FLOAT_EQ(b.button.Progress(), 0.5f);
    b.ui.zapData.maxZapEnergy = 0.0f;
    b.ui.zapData.currentZapEnergy = 0.0f;
    b.Frames(1);
    EXPECT_FLOAT_EQ(b.button.Progress(), 0.0f) << "no energy pool yet: an empty ring";

    // Held when the Zap locks (a progress reset): the finger lets go, the button goes away and a
    // press on its place does nothing.
    b.Down();
    b.locked = true;
    b.Frames(2);
    const size_t before = b.zaps.size();
    EXPECT_FALSE(b.button.IsEnabled());
    EXPECT_FALSE(b.button.IsHeld());
    b.Up();
    b.Down();
    b.Frames(4);
    b.Up();
    EXPECT_EQ(b.zaps.size(), before);
    EXPECT_NE(b.events.HitTest(b.Centre()), b.button.Button());

    b.locked = false;
    b.Frames(1);
    EXPECT_TRUE(b.button.IsEnabled());
    b.Down();
    b.Frames(1);
    b.Up();
    EXPECT_EQ(b.zaps.size(), before + 1);
}

}  // namespace
}  // namespace VorlApp
