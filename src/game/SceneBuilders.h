#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class FrameClock;
class Random;
class SceneRegistry;
}  // namespace engine

namespace VorlApp {

class GameData;

// The game's scenes by name, each with the builder that fills it. Scenes
// whose controllers are not part of the game yet are registered with what
// exists of them today (their root object), so that the application's flows
// open and close them like the finished ones.
struct SceneBuilders {
    // Seconds the cover takes to come in, and to go.
    static constexpr float kCoverSeconds = 0.25f;

    // Object of the battle scene that carries the merge grid's controller.
    static constexpr const char* kMergeGridObjectName = "MergeGrid";
    // The first-start scene's object with the consent popup and its controller.
    static constexpr const char* kFirstStartScreenObjectName = "FirstStartScreen";
    // Object of the battle scene that carries the battle flow (BattleController, and the
    // BattleManager of the running level), and the parent of everything a level creates.
    static constexpr const char* kBattleObjectName = "Battle";
    static constexpr const char* kObjectRootName = "ObjectRoot";
    // The pause screen's scene, opened by the battle flow, and the object of its PauseScreen.
    static constexpr const char* kPauseSceneName = "UIPauseScreen";
    static constexpr const char* kPauseScreenObjectName = "PauseScreen";
    // The main scene's object of the CheatsController, and the battle scene's of the DebugUi.
    static constexpr const char* kCheatsObjectName = "Cheats";
    static constexpr const char* kDebugUiObjectName = "DebugUi";
    // The overlay scene and its objects with the tutorials' advisor and pointer.
    static constexpr const char* kOverlaySceneName = "UIOverlay";
    static constexpr const char* kAdvisorObjectName = "Advisor";
    static constexpr const char* kTutorialPointerObjectName = "TutorialPointer";

    // The battle's visual effect templates.
    static constexpr const char* kVfxPlayerUnitSpawn = "Vfx_PlayerUnitSpawn";
    static constexpr const char* kVfxPlayerUnitUpgrade = "Vfx_PlayerUnitUpgrade";
    static constexpr const char* kVfxPlayerUnitDisappear = "Vfx_PlayerUnitDisappear";
    static constexpr const char* kVfxEnemyUnitSpawn = "Vfx_EnemyUnitSpawn";
    static constexpr const char* kVfxEnemyUnitDisappear = "Vfx_EnemyUnitDisappear";
    static constexpr const char* kVfxEnemyBossDisappear = "Vfx_EnemyBossDisappear";
    static constexpr const char* kVfxGoldDrop = "Vfx_GoldDrop";
    static constexpr const char* kVfxZap = "Vfx_Zap";
    static constexpr const char* kVfxAutoZap = "Vfx_AutoZap";
    static constexpr const char* kVfxHeal = "Vfx_Heal";

    // Registers "Main", "UILoadingScreen", "UIFirstStart", "GrubbBattle",
    // "UIBattleHUD", "UIPauseScreen", "UIOverlay" and the stages' environment
    // scenes. `gameData` none: the components bind to GameData::Instance().
    // `random` draws the grid's chances and the battle's; none: the battle
    // scene opens without its grid and its fight. `clock` is the frame clock
    // whose time scale the battle eases; none leaves the time scale alone.
    static void Register(engine::SceneRegistry& registry, GameData* gameData = nullptr,
                         engine::Random* random = nullptr, engine::FrameClock* clock = nullptr);

    // The cover's animation: "Hidden" -> "Cover" (ends with
    // AnimationEvent_ScreenCovered) -> "Covered" -> "Uncover" (ends with
    // AnimationEvent_LoadingScreenHidden) -> "Hidden", driven by "IsLoading".
    static std::shared_ptr<const engine::AnimatorController> LoadingScreenAnimation();
};

}  // namespace VorlApp
