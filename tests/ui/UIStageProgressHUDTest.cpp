/*
 * Moves a player's record through two small stages and checks the text and the bar of the HUD.
 * Both indices count from 0 and the text from 1, and the bar aims at (encounterIndex + 1) /
 * NumEncounters: index 2 of 4 reads 1-3 and 0.75. The bar glides within a stage and jumps at a new
 * one.
 */
#include "ui/UIStageProgressHUD.h"

#include <gtest/gtest.h>

#include "balancing/StageBalancing.h"
#include "core/Player.h"
#include "core/UI.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace VorlApp {
namespace {

// Two stages of four encounters.
struct HudBench {
    engine::ui::Canvas canvas;
    StageBalancing stages;
    Player player;
    UI ui;
    UIStageProgressHUD hud;

    HudBench() {
        stages.StageAttributes.resize(2);
        for (auto& s : stages.StageAttributes) {
            s.NumEncounters = 4;
        }
        hud.Build(canvas, {-14, 14}, {150, 46});
    }
    void At(int stageIndex, int encounterIndex) {
        player.battle.stage.stageIndex = stageIndex;
        player.battle.stage.encounterIndex = encounterIndex;
    }
    void Frame(float seconds = 0.1f) { hud.Update(player, &stages, ui, seconds); }
};

TEST(UIStageProgressHUD, CountsEncountersAnimatesWithinAStageAndJumpsToANewOne) {
    HudBench b;
    b.At(0, 0);
    b.Frame();
    EXPECT_EQ(b.hud.Text()->text, "1-1");
    EXPECT_FLOAT_EQ(b.hud.Bar(), 0.25f) << "the first showing jumps";

    b.At(0, 2);
    b.Frame(0.1f);
    EXPECT_EQ(b.hud.Text()->text, "1-3");
    EXPECT_FLOAT_EQ(b.hud.BarTarget(), 0.75f);
    EXPECT_NEAR(b.hud.Bar(), 0.25f + UIStageProgressHUD::kBarSpeed * 0.1f, 1e-5f) << "animates";
    // Ten more frames add up to 1 s, enough to get from there to 0.75.
    for (int i = 0; i < 10; ++i) {
        b.Frame();
    }
    EXPECT_FLOAT_EQ(b.hud.Bar(), 0.75f);

    // Frozen while the stage complete popup is up, whatever the record says meanwhile.
    b.ui.currentPopUp = UI::PopupID::StageCompleted;
    b.At(1, 0);
    b.Frame();
    EXPECT_EQ(b.hud.Text()->text, "1-3");
    EXPECT_FLOAT_EQ(b.hud.Bar(), 0.75f);

    b.ui.currentPopUp = UI::PopupID::None;
    // With the popup gone the HUD takes up the held back change in one frame, from 0.75 straight
    // to 0.25.
    b.Frame();
    EXPECT_EQ(b.hud.Text()->text, "2-1");
    EXPECT_FLOAT_EQ(b.hud.Bar(), 0.25f) << "a new stage jumps";

    // An encounter past the stage's count changes nothing.
    b.At(1, 7);
    b.Frame();
    // Index 7 would be the eighth of four encounters, so the last valid text stays.
    EXPECT_EQ(b.hud.Text()->text, "2-1");
}

}  // namespace
}  // namespace VorlApp
