#include "ui/EventSystemDragThreshold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/ScreenDensity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace VorlApp {
namespace {

// The threshold set in hundredths of an inch becomes as many hundredths of an inch of the
// display, whatever its density; a display that cannot tell is taken for a common monitor.
TEST(EventSystemDragThreshold, TheThresholdFollowsTheScreenDensityAndSaysSo) {
    struct Case {
        std::optional<float> dpi;
        float configured;  // hundredths of an inch
        int pixels;
        const char* log;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {std::nullopt, 10, 10, "Screen DPI = 96\nDrag Threshold = 10 -> 10"},
        {96.0f, 10, 10, "Screen DPI = 96\nDrag Threshold = 10 -> 10"},
        {160.0f, 10, 16, "Screen DPI = 160\nDrag Threshold = 10 -> 16"},
        {326.0f, 10, 33, "Screen DPI = 326\nDrag Threshold = 10 -> 33"},
        {480.0f, 5, 24, "Screen DPI = 480\nDrag Threshold = 5 -> 24"},
        {144.5f, 8, 12, "Screen DPI = 144.5\nDrag Threshold = 8 -> 12"},
        {72.0f, 0, 0, "Screen DPI = 72\nDrag Threshold = 0 -> 0"},
        // Densities no display has: the fallback.
        {0.0f, 10, 10, "Screen DPI = 96\nDrag Threshold = 10 -> 10"},
        {-50.0f, 10, 10, "Screen DPI = 96\nDrag Threshold = 10 -> 10"},
        {nan, 10, 10, "Screen DPI = 96\nDrag Threshold = 10 -> 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        engine::LogCapture capture;
        engine::ui::EventSystem events;
        events.SetDragThreshold(c.configured);
        const engine::FixedScreenDensity density(c.dpi);
        EventSystemDragThreshold threshold(events, &density);
        threshold.Apply();
        EXPECT_TRUE(events.DragThresholdInPixels());
        EXPECT_EQ(events.DragThreshold(), static_cast<float>(c.pixels));
        EXPECT_EQ(capture.Texts(engine::LogLevel::Info), std::vector<std::string>{c.log});
        // Once in pixels it stays: a second screen of the same kind does not convert it again.
        EventSystemDragThreshold again(events, &density);
        again.Apply();
        EXPECT_EQ(events.DragThreshold(), static_cast<float>(c.pixels));
        EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1u);
    }
}

// In pixels, the threshold no longer grows with the canvas's scale: a big window on a dense
// display drags after the same fraction of an inch as a small one.
TEST(EventSystemDragThreshold, APixelThresholdIgnoresTheCanvasScale) {
    struct Case {
        float screenWidth;  // 540 = 1 pixel per canvas unit, 1080 = 2
        float moved;        // pixels
        bool drags;
    };
    for (const Case c : {Case{540, 15.9f, false}, Case{540, 16.0f, true}, Case{1080, 15.9f, false},
                         Case{1080, 16.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " " + std::to_string(c.moved));
        engine::ui::Canvas canvas;
        canvas.SetScreenSize({c.screenWidth, c.screenWidth * 960.0f / 540.0f});
        auto* card = canvas.CreateChild<engine::ui::Image>("Card");
        card->SetFixed({0, 0}, {0, 0}, {200, 200});
        card->onBeginDrag = [](const engine::ui::PointerEvent&) {};
        engine::ui::EventSystem events;
        events.AddCanvas(&canvas);
        events.SetDragThreshold(10);
        const engine::FixedScreenDensity density(160.0f);
        engine::LogCapture quiet;
        EventSystemDragThreshold(events, &density).Apply();
        events.PointerDown(0, {100, 100});
        events.PointerMove(0, {100 + c.moved, 100});
        EXPECT_EQ(events.IsDragging(0), c.drags);
    }
}

TEST(EventSystemDragThreshold, PixelsAreRoundedToTheNearestAndBounded) {
    struct Case {
        float hundredths;
        float dpi;
        int pixels;
    };
    for (const Case c : {Case{10, 125, 12}, Case{10, 126, 13}, Case{10, 135, 14}, Case{3, 50, 2},
                         Case{1e30f, 1e30f, 100000}, Case{-10, 96, 0}}) {
        EXPECT_EQ(EventSystemDragThreshold::PixelsFor(c.hundredths, c.dpi), c.pixels)
            << c.hundredths << " at " << c.dpi;
    }
}

}  // namespace
}  // namespace VorlApp
