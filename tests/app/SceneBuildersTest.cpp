/*
 * Registers the game's scene builders and checks that each scene name listed here loads into a
 * scene with at least one root object. The test loads by name, runs one step, then looks the
 * scenes up, and finally inspects the loading screen scene for its two covers.
 */
#include "app/SceneBuilders.h"

#include <gtest/gtest.h>

#include "app/LoadingScreen.h"
#include "core/GameData.h"
#include "engine/FrameRunner.h"

namespace {

TEST(SceneBuilders, EverySceneTheGameOpensHasABuilder) {
    VorlApp::GameData data;
    engine::FrameRunner runner;
    VorlApp::SceneBuilders::Register(runner.Scenes().Registry(), &data);
    const std::vector<std::string> names{"Main",        "UILoadingScreen", "UIFirstStart",
                                         "GrubbBattle", "UIBattleHUD",     "UIPauseScreen",
                                         "UIOverlay"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(runner.Scenes().LoadSceneAsync(name), nullptr);
    }
    // LoadSceneAsync only starts a load. One step has to run before GetSceneByName can be expected
    // to find the scenes.
    runner.Step();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::Scene* scene = runner.Scenes().GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->RootObjects().empty());
    }
    engine::Scene* covers = runner.Scenes().GetSceneByName("UILoadingScreen");
    ASSERT_NE(covers->FindObject("LoadingScreen"), nullptr);
    ASSERT_NE(covers->FindObject("SmallLoadingScreen"), nullptr);
    EXPECT_NE(covers->FindObject("LoadingScreen")->GetComponent<VorlApp::LoadingScreen>(), nullptr);
}

}  // namespace
