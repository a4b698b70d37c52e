/*
 * Registers the scene builders with a bare frame runner and loads scenes from them without
 * starting a whole game. LoadSceneAsync requests a load and the runner is stepped before the scene
 * is looked up. The checks then go over the objects, components and references that the builders
 * wired together, down to the effects and talents the battle controller needs. GameData is passed
 * by address and declared before the runner, so it outlives the scenes built on it.
 */
#include "game/SceneBuilders.h"

#include <gtest/gtest.h>

#include "app/AppConnector.h"
#include "app/GameEvent.h"
#include "app/LoadingScreen.h"
#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "balancing/StageBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleController.h"
#include "battle/BattleSceneAttributes.h"
#include "battle/UnitPositionProvider.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/FrameRunner.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "presentation/VfxPool.h"

namespace {

TEST(SceneBuilders, EverySceneTheGameOpensHasABuilder) {
    VorlApp::GameData data;
    engine::FrameRunner runner;
    VorlApp::SceneBuilders::Register(runner.Scenes().Registry(), &data);
    const std::vector<std::string> names{"Main",        "UILoadingScreen", "UIFirstStart",
                                         "GrubbBattle", "UIBattleHUD",     "UIPauseScreen",
                                         "UIOverlay"};
    // All seven loads are requested first and a single step then has to complete them, so the
    // scenes are also shown to stand side by side.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(runner.Scenes().LoadSceneAsync(name), nullptr);
    }
    runner.Step();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::Scene* scene = runner.Scenes().GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->RootObjects().empty());
    }
    // Both covers live in this one scene and are found by object name, so renaming either object
    // breaks the lookup.
    engine::Scene* covers = runner.Scenes().GetSceneByName("UILoadingScreen");
    ASSERT_NE(covers->FindObject("LoadingScreen"), nullptr);
    ASSERT_NE(covers->FindObject("SmallLoadingScreen"), nullptr);
    EXPECT_NE(covers->FindObject("LoadingScreen")->GetComponent<VorlApp::LoadingScreen>(), nullptr);
}

}  // namespace

namespace {

TEST(SceneBuilders, EveryStageEnvironmentHasASceneWithItsAttributesAndCamera) {
    VorlApp::GameData data;
    engine::FrameRunner runner;
    VorlApp::SceneBuilders::Register(runner.Scenes().Registry(), &data);
    for (VorlApp::Environment environment : VorlApp::kAllEnvironments) {
        const std::string name(VorlApp::StageBalancing::GetEnvironmentSceneName(environment));
        SCOPED_TRACE(name);
        ASSERT_NE(runner.Scenes().LoadSceneAsync(name), nullptr);
        runner.Step();
        engine::Scene* scene = runner.Scenes().GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        auto* attributes =
            scene->FindObject("Environment")->GetComponent<VorlApp::BattleSceneAttributes>();
        ASSERT_NE(attributes, nullptr);
        EXPECT_NE(attributes->EncounterReferencePosition, nullptr);
        EXPECT_NE(attributes->EnvironmentLight, nullptr);
        EXPECT_NE(attributes->UnitLight, nullptr);
        // Loading the scene also publishes its camera in the shared state, which has to be the
        // very one the attributes refer to.
        EXPECT_EQ(data.state.currentEnvironmentCamera, attributes->EnvironmentCamera);
        // Unloading gets its own step as well, so that one environment has gone before the next is
        // loaded and sets the current camera.
        ASSERT_NE(runner.Scenes().UnloadSceneAsync(name), nullptr);
        runner.Step();
    }
}

TEST(SceneBuilders, TheBattleSceneBringsItsFlowWithEverySettingItNeeds) {
    // Declared first so that it also catches errors from loading the balancing; the count at the
    // end covers the whole test.
    engine::LogCapture log;
    VorlApp::GameData data;
    data.AdoptBalancing(VorlApp::LoadBalancing(engine::ResourceFolder()).balancing);
    engine::FrameRunner runner;
    engine::Random random(3);
    // Unlike the tests above, this one also hands over a random source and the runner's clock. The
    // fixed seed gives the source the same start on each run.
    VorlApp::SceneBuilders::Register(runner.Scenes().Registry(), &data, &random, &runner.Clock());
    ASSERT_NE(runner.Scenes().LoadSceneAsync("GrubbBattle"), nullptr);
    runner.Step();
    auto* controller = runner.Scenes().FindObjectOfType<VorlApp::BattleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->Owner()->GetComponent<VorlApp::AppConnector>(), nullptr);
    EXPECT_NE(controller->ObjectRoot, nullptr);
    EXPECT_NE(controller->PositionProvider, nullptr);
    EXPECT_NE(controller->UnitCamera, nullptr);
    EXPECT_NE(controller->BenchmarkObjects, nullptr);
    EXPECT_NE(controller->Effects, nullptr);
    for (const VorlApp::GameEvent* event :
         {controller->EndBattleEvent, controller->PauseBattleEvent, controller->ContinueBattleEvent,
          controller->UnitPrimaryAttack, controller->UnitSecondaryAttack}) {
        EXPECT_NE(event, nullptr);
    }
    for (const VorlApp::TalentAttributes* talent :
         {controller->UnitDamageMultiplierTalent, controller->UnitMaxHpMultiplierTalent,
          controller->UnitAttackSpeedMultiplierTalent, controller->AutoZapTalent,
          controller->ZapTriggerRateTalent, controller->ZapRechargeRateTalent,
          controller->ZapMaxEnergyTalent}) {
        EXPECT_NE(talent, nullptr);
    }
    // A name left unset would be empty; a set one must also lead to a template carrying that same
    // name, so a mistyped effect shows up here rather than in a fight.
    for (const std::string* vfx :
         {&controller->Vfx_PlayerUnitSpawn, &controller->Vfx_PlayerUnitUpgrade,
          &controller->Vfx_PlayerUnitDisappear, &controller->Vfx_EnemyUnitSpawn,
          &controller->Vfx_EnemyUnitDisappear, &controller->Vfx_EnemyBossDisappear,
          &controller->Vfx_GoldDrop, &controller->Vfx_Zap, &controller->Vfx_AutoZap,
          &controller->Vfx_Heal}) {
        EXPECT_FALSE(vfx->empty());
        // Every effect the battle names has its timing registered.
        EXPECT_EQ(controller->Effects->FindTemplate(*vfx).name, *vfx);
    }
    EXPECT_EQ(controller->PositionProvider->GetNumEnemyPositions(), 0);  // Init runs per level
    // This call fills the enemy positions: their count is 0 before it and must be above 0 after
    // it.
    controller->PositionProvider->Init();
    EXPECT_GT(controller->PositionProvider->GetNumPlayerPositions(), 0);
    EXPECT_GT(controller->PositionProvider->GetNumEnemyPositions(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
