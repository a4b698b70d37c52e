#pragma once

#include <memory>

namespace engine {
class AnimatorController;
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

    // Registers "Main", "UILoadingScreen", "UIFirstStart", "GrubbBattle",
    // "UIBattleHUD", "UIPauseScreen" and "UIOverlay". `gameData` none: the
    // components bind to GameData::Instance(). `random` draws the grid's
    // chances; none: the battle scene opens without its grid.
    static void Register(engine::SceneRegistry& registry, GameData* gameData = nullptr,
                         engine::Random* random = nullptr);

    // The cover's animation: "Hidden" -> "Cover" (ends with
    // AnimationEvent_ScreenCovered) -> "Covered" -> "Uncover" (ends with
    // AnimationEvent_LoadingScreenHidden) -> "Hidden", driven by "IsLoading".
    static std::shared_ptr<const engine::AnimatorController> LoadingScreenAnimation();
};

}  // namespace VorlApp
