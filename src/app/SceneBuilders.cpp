#include "app/SceneBuilders.h"

#include "app/Application.h"
#include "app/LoadingScreen.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SceneRegistry.h"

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

void SceneBuilders::Register(engine::SceneRegistry& registry, GameData* gameData) {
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

    // The battle flow comes with the battle; today the battle scene is its
    // root only, so it neither opens the HUD nor winds down by itself.
    registry.Register(Application::s_battleSceneName,
                      [](engine::Scene& scene) { scene.CreateObject("BattleRoot"); });

    // HUD, pause screen and overlay views come with the user interface.
    registry.Register("UIBattleHUD", [](engine::Scene& scene) { scene.CreateObject("HUDRoot"); });
    registry.Register("UIPauseScreen",
                      [](engine::Scene& scene) { scene.CreateObject("PauseScreenRoot"); });
    registry.Register("UIOverlay", [](engine::Scene& scene) { scene.CreateObject("OverlayRoot"); });
}

}  // namespace VorlApp
