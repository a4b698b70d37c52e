#include "app/SceneBuilders.h"

#include "app/Application.h"
#include "app/LoadingScreen.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SceneRegistry.h"
#include "mergegrid/MergeGridController.h"

namespace VorlApp {

namespace {

void BuildLoadingCover(engine::Scene& scene, const char* name, bool isBattleScreen,
                       GameData* gameData) {
    engine::SceneObject* cover = scene.CreateObject(name);
    // The cover's own step comes before its animation's in every frame, so a
    // request seen by the application starts the animation in the same frame.
    cover->AddComponent<LoadingScreen>(isBattleScreen, gameData);
    auto* animator = cover->AddComponent<engine::Animator>(SceneBuilders::LoadingScreenAnimation());
    // The cover plays on while the battle's time scale stands still.
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    engine::SceneObject* canvas = scene.CreateObject(LoadingScreen::kCanvasObjectName, cover);
    canvas->SetActive(false);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> SceneBuilders::LoadingScreenAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("LoadingScreen");
        c->AddBool(LoadingScreen::kIsLoadingParameter);
        c->AddState("Hidden", 1.0f, true);
        c->AddState("Cover", kCoverSeconds).Event(1.0f, LoadingScreen::kScreenCoveredEvent);
        c->AddState("Covered", 1.0f, true);
        c->AddState("Uncover", kCoverSeconds).Event(1.0f, LoadingScreen::kHiddenEvent);
        c->AddTransition("Hidden", "Cover").If(LoadingScreen::kIsLoadingParameter);
        c->AddTransition("Cover", "Covered").ExitTime(1.0f);
        c->AddTransition("Covered", "Uncover").IfNot(LoadingScreen::kIsLoadingParameter);
        c->AddTransition("Uncover", "Hidden").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void SceneBuilders::Register(engine::SceneRegistry& registry, GameData* gameData,
                             engine::Random* random) {
    // The UI root and its pages come with the user interface; today the main
    // scene holds only its root.
    registry.Register(Application::s_mainSceneName,
                      [](engine::Scene& scene) { scene.CreateObject("UIRoot"); });

    registry.Register(Application::s_loadingSceneName, [gameData](engine::Scene& scene) {
        BuildLoadingCover(scene, "LoadingScreen", false, gameData);
        BuildLoadingCover(scene, "SmallLoadingScreen", true, gameData);
    });

    // The consent controller comes with the platform services; until then
    // the first-start scene is its root only, and whoever plays the player's
    // part accepts through the application's requests.
    registry.Register(Application::s_gdprSceneName,
                      [](engine::Scene& scene) { scene.CreateObject("GDPRRoot"); });

    // The battle scene: the merge grid below the battle area. The battle flow
    // comes with the battle; until then the scene neither opens the HUD nor
    // winds down by itself, and the grid's spawn-slot Jellies wait unfought.
    registry.Register(Application::s_battleSceneName, [gameData, random](engine::Scene& scene) {
        engine::SceneObject* root = scene.CreateObject("BattleRoot");
        if (random == nullptr) {
            return;
        }
        engine::SceneObject* gridObject = scene.CreateObject(kMergeGridObjectName, root);
        auto* grid = gridObject->AddComponent<MergeGridController>(*random, gameData);
        GameData& data = gameData != nullptr ? *gameData : GameData::Instance();
        if (data.Balancing != nullptr) {
            grid->BindTalents(*data.Balancing);
        }
    });

    // HUD, pause screen and overlay views come with the user interface.
    registry.Register("UIBattleHUD", [](engine::Scene& scene) { scene.CreateObject("HUDRoot"); });
    registry.Register("UIPauseScreen",
                      [](engine::Scene& scene) { scene.CreateObject("PauseScreenRoot"); });
    registry.Register("UIOverlay", [](engine::Scene& scene) { scene.CreateObject("OverlayRoot"); });
}

}  // namespace VorlApp
