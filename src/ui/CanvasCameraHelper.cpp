/*
 * Checks each frame whether the application is ready, then gives the UI camera to the listed
 * canvases once and stays idle.
 */
#include "ui/CanvasCameraHelper.h"

#include "core/GameData.h"
#include "engine/ui/Canvas.h"
#include "presentation/Camera.h"

namespace VorlApp {

CanvasCameraHelper::CanvasCameraHelper(GameData* gameData) : _gameData(gameData) {}

void CanvasCameraHelper::Update(const engine::FrameClock& /*clock*/) {
    if (_done) {
        return;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return;
    }
    // Canvases added to the list after this point get no camera from here.
    _done = true;
    for (engine::ui::Canvas* canvas : Canvases) {
        if (canvas != nullptr) {
            canvas->worldCamera = data.ui.uiCamera;
        }
    }
}

}  // namespace VorlApp
