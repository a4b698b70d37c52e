#include "ui/UIZapEnergy.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Player.h"
#include "core/UI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace VorlApp {
namespace {

// A battle area on a canvas with the Zap meter over it; the viewport point of a touch is the
// area's share (y up), as the battle screen maps it when the battle's camera shows the area.
struct ZapBench {
    engine::ui::Canvas canvas;
    engine::ui::EventSystem events;
    engine::ui::Image* area = nullptr;
    Player player;
    UI ui;
    UIZapEnergy zap;
    std::vector<engine::Vector2> zaps;

    ZapBench() {
        canvas.SetScreenSize({540, 960});
        area = canvas.CreateChild<engine::ui::Image>("BattleArea");
        area->SetFixed({0.0f, 0.0f}, {0, 0}, {540, 400});
        area->pivot = {0.0f, 0.0f};
        zap.Build(*area, *area);
        zap.ToViewport = [this](engine::ui::Vec2 p) {
            const engine::ui::Rect& r = area->WorldRect();
            return engine::Vector2{(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height};
        };
        events.AddCanvas(&canvas);
        canvas.Layout();
        player.unlockedFeatures = Player::UnlockedFeatures::Zap;
        ui.zapData.triggerRate = 0.25f;
        ui.zapData.canBeUsed = true;
        ui.zapData.currentZapEnergy = 5.0f;
        ui.zapData.maxZapEnergy = 10.0f;
        ui.zapData.ExecuteZap->Add(EventWithData<engine::Vector2>::Action::WithToken(
            &zaps, [this](const engine::Vector2& at) { zaps.push_back(at); }));
    }

    // Frames of 1/8 s (exact in binary, so the timer's steps add up exactly).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            zap.Update(player, ui, 0.125f);
        }
    }
};

TEST(UIZapEnergy, HoldingOnTheBattleZapsAtTheTouchPointAtTheTriggerRate) {
    ZapBench b;
    b.Frames(1);
    EXPECT_TRUE(b.zap.IsVisible());
    EXPECT_FLOAT_EQ(b.zap.Progress(), 0.5f);

    // The first press after the start waits one trigger rate; holding repeats every 0.25 s.
    b.events.PointerDown(0, {135, 300});
    b.Frames(8);  // one second
    ASSERT_EQ(b.zaps.size(), 3u);
    EXPECT_FLOAT_EQ(b.zaps[0].x, 0.25f);
    EXPECT_FLOAT_EQ(b.zaps[0].y, 0.25f);
    EXPECT_EQ(b.zap.Triggers(), 3);

    // Letting go makes the next press zap at once.
    b.events.PointerUp(0, {135, 300});
    b.Frames(4);
    EXPECT_EQ(b.zaps.size(), 3u);
    b.events.PointerDown(0, {405, 100});
    b.Frames(1);
    ASSERT_EQ(b.zaps.size(), 4u);
    EXPECT_FLOAT_EQ(b.zaps[3].x, 0.75f);
    EXPECT_FLOAT_EQ(b.zaps[3].y, 0.75f);
    b.events.PointerUp(0, {405, 100});
}

TEST(UIZapEnergy, NoZapWithoutTheFeatureOrWhileItCannotBeUsed) {
    struct Case {
        const char* name;
        bool unlocked;
        bool canBeUsed;
        float energy;
        size_t zaps;
        int insufficient;
    };
    const Case cases[] = {
        {"locked feature", false, true, 5.0f, 0, 0},
        {"no Bots to hit", true, false, 5.0f, 0, 0},
        // Raised all the same: the battle decides; the meter flashes that energy was lacking.
        {"no energy", true, true, 0.5f, 2, 2},
    };
    for (const Case& c : cases) {
        ZapBench b;
        b.player.unlockedFeatures =
            c.unlocked ? Player::UnlockedFeatures::Zap : Player::UnlockedFeatures::None;
        b.ui.zapData.canBeUsed = c.canBeUsed;
        b.ui.zapData.currentZapEnergy = c.energy;
        b.Frames(1);
        EXPECT_EQ(b.zap.IsVisible(), c.unlocked) << c.name;
        b.events.PointerDown(0, {270, 200});
        b.Frames(6);
        EXPECT_EQ(b.zaps.size(), c.zaps) << c.name;
        EXPECT_EQ(b.zap.Insufficient(), c.insufficient) << c.name;
        b.events.PointerUp(0, {270, 200});
    }
}

}  // namespace
}  // namespace VorlApp
