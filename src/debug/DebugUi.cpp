/*
 * Sets up the overlay on the first frame after the app is ready, then reacts only to its two
 * handlers. OnGameSpeedSliderChanged keeps slider, label and battle speed equal by writing one
 * cleaned value to all three.
 */
#include "debug/DebugUi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameData.h"
#include "presentation/CameraSwitcher.h"

namespace VorlApp {

void DebugUi::Update(const engine::FrameClock& clock) {
    (void)clock;
    if (_started) {
        return;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return;
    }
    _started = true;
    _battleState = &data.state.battle;
    CameraSwitcher::RefreshActiveCamera();
    CameraTypeText = CameraSwitcher::ActiveCameraName();
    // Running the battle's current speed through the handler fills the slider and label at start.
    OnGameSpeedSliderChanged(_battleState->gameSpeed);
}

void DebugUi::OnGameSpeedSliderChanged(float value) {
    // A value that is no number (a broken slider) means normal speed.
    value = std::isfinite(value)
                ? std::clamp(value, GameSpeedSlider.minValue, GameSpeedSlider.maxValue)
                : 1.0f;
    // Both bounds are exclusive: 0.95 becomes 1, while kSnapLow and kSnapHigh themselves are kept.
    if (value > kSnapLow && value < kSnapHigh) {
        value = 1.0f;
    }
    GameSpeedSlider.value = value;
    GameSpeedText = GameSpeedLabel(value);
    if (_battleState != nullptr) {
        _battleState->gameSpeed = value;
    }
}

void DebugUi::OnCameraButton() {
    CameraTypeText = CameraSwitcher::ToggleCamera();
}

std::string DebugUi::GameSpeedLabel(float speed) {
    char text[48];
    std::snprintf(text, sizeof text, "Game Speed x%.2f", static_cast<double>(speed));
    return text;
}

}  // namespace VorlApp
