/*
 * Changes the quality level of a running battle and checks that the battle view moves to the
 * matching pair of render textures, one for the scenery and one for the units. The quality
 * override is set in the state data, frames are run so that the UI root can pick it up, and the
 * result is read in three places: the root's switch counter, the textures on the battle area's
 * images, and the targets named in the draw commands. The screens are built on the running game,
 * so the battle must be started first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/BattleAreaView.h"
#include "battle/HeadlessBattle.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/PlayScreens.h"
#include "ui/BattleScreen.h"
#include "ui/UIController.h"

namespace {

using Quality = VorlApp::State::QualitySettings::Quality;

// The running battle of a whole game with the desktop's screens: the UI root shows the battle
// view's scenery and units through the render textures of the quality level.
struct BattleViewQuality : battle_test::HeadlessBattle {
    std::unique_ptr<VorlApp::PlayScreens> screens;

    // The order is that of a drawn frame: the game steps, the screens are dressed from its new
    // state, then they draw. The draw list is thrown away, as only the effects on the views matter
    // here.
    void Frame() {
        game->Step();
        screens->Dress();
        engine::DrawList list;
        screens->Draw(list, {540.0f, 960.0f}, 0.0f);
    }

    VorlApp::UIController* Root() {
        engine::Scene* main =
            game->Runner().Scenes().GetSceneByName(VorlApp::Application::s_mainSceneName);
        engine::SceneObject* root = main != nullptr ? main->FindObject("UIRoot") : nullptr;
        return root != nullptr ? root->GetComponent<VorlApp::UIController>() : nullptr;
    }

    // The render targets the battle area's own drawing went into, with their scales.
    std::string DrawnTargets() {
        engine::DrawList list;
        screens->Battle()->Canvas().Draw(list);
        std::string seen;
        for (const engine::DrawCommand& c : list.Commands()) {
            const std::string entry = c.renderTarget + "@" + std::to_string(c.renderScale) + " ";
            if (!c.renderTarget.empty() && seen.find(entry) == std::string::npos) {
                seen += entry;
            }
        }
        return seen;
    }
};

TEST_F(BattleViewQuality, EachQualityChangeSwapsTheBattleViewsTexturesOnce) {
    Start();
    screens = std::make_unique<VorlApp::PlayScreens>(*game);
    Frame();
    Frame();
    VorlApp::UIController* root = Root();
    ASSERT_NE(root, nullptr);
    VorlApp::BattleAreaView* area = screens->Battle()->BattleArea();
    ASSERT_NE(area, nullptr);
    // Before any benchmark the level is the highest.
    ASSERT_EQ(root->CurrentQuality(), Quality::Ultra);
    EXPECT_EQ(area->environmentImage->texture, &root->EnvironmentRenderT[3]);
    EXPECT_EQ(area->unitsImage->texture, &root->UnitRenderT[3]);

    struct Case {
        Quality quality;
        const char* environment;
        const char* units;
        std::string drawn;
    };
    const Case cases[] = {
        {Quality::Low, "EnvironmentRenderT_Low", "UnitRenderT_Low",
         "EnvironmentRenderT_Low@0.500000 UnitRenderT_Low@0.600000 "},
        {Quality::Middle, "EnvironmentRenderT_Mid", "UnitRenderT_Mid",
         "EnvironmentRenderT_Mid@0.700000 UnitRenderT_Mid@0.800000 "},
        {Quality::High, "EnvironmentRenderT_High", "UnitRenderT_High",
         "EnvironmentRenderT_High@1.000000 UnitRenderT_High@1.000000 "},
        {Quality::Ultra, "EnvironmentRenderT_Ultra", "UnitRenderT_Ultra",
         "EnvironmentRenderT_Ultra@1.000000 UnitRenderT_Ultra@1.000000 "},
        {Quality::Low, "EnvironmentRenderT_Low", "UnitRenderT_Low",
         "EnvironmentRenderT_Low@0.500000 UnitRenderT_Low@0.600000 "},
    };
    // The cases run on one game, so each row must differ from the row before it, or the count
    // would not rise by one. The last row goes from Ultra back to Low, a level already used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const int before = root->TextureSwitches();
        StateData().qualitySettings.qualityOverride = c.quality;
        // Ten frames leave room for a repeated swap to show up in the counter.
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
        EXPECT_EQ(root->TextureSwitches(), before + 1) << "the swap happens once per change";
        EXPECT_EQ(root->CurrentQuality(), c.quality);
        ASSERT_NE(area->environmentImage->texture, nullptr);
        ASSERT_NE(area->unitsImage->texture, nullptr);
        EXPECT_EQ(area->environmentImage->texture->name, c.environment);
        EXPECT_EQ(area->unitsImage->texture->name, c.units);
        EXPECT_EQ(DrawnTargets(), c.drawn);
    }
}

}  // namespace
