#pragma once

namespace engine {
class Scene;
class SceneObject;
class WallClock;
}  // namespace engine

namespace VorlApp {

class AdManager;
class GameData;
class GameEvent;
class PopupController;
class PopupSwitcher;

// The popup flow's part of the main scene: one object carrying the ad manager, the app
// connector, the popup controller and the popup switcher, joined by the shared confirm and
// cancel game events. The popup views come with the client and are handed to the switcher
// (PopupSwitcher::SetView).
struct PopupScene {
    static constexpr const char* kObjectName = "Popups";

    struct Parts {
        engine::SceneObject* object = nullptr;
        AdManager* adManager = nullptr;
        PopupController* controller = nullptr;
        PopupSwitcher* switcher = nullptr;
    };

    // The two event assets every popup button leads to; they live as long as the program.
    static GameEvent& ConfirmEvent();
    static GameEvent& CancelEvent();

    // `gameData` none: the shared instance. `clock` none: the application's. The ad manager is
    // the desktop one (no video is ever ready).
    static Parts Build(engine::Scene& scene, GameData* gameData = nullptr,
                       const engine::WallClock* clock = nullptr);
};

}  // namespace VorlApp
