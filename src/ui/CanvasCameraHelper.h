#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui

namespace VorlApp {

class GameData;

// For scenes loaded after the main scene: once the application is ready, the canvases of the
// scene's screens take the game's UI camera (`UI.uiCamera`), the one the main scene publishes.
class CanvasCameraHelper : public engine::Component {
public:
    // `gameData` none: the shared GameData::Instance().
    explicit CanvasCameraHelper(GameData* gameData = nullptr);

    // Settings (set in the scene): the canvases below this object.
    std::vector<engine::ui::Canvas*> Canvases;

    void Update(const engine::FrameClock& clock) override;

    bool IsDone() const { return _done; }

private:
    GameData* _gameData = nullptr;
    bool _done = false;
};

}  // namespace VorlApp
