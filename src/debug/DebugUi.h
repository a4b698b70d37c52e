#pragma once

#include <string>

#include "app/MonoController.h"
#include "core/State.h"

namespace VorlApp {

class GameData;

// The small debug overlay of the battle: the game-speed slider with its text, and the camera
// switch with the name of the live camera. The widgets are plain values here; the window's
// panel shows them and reports the player's changes through the two handlers.
class DebugUi : public MonoController {
public:
    // The slider's range and value.
    struct Slider {
        float minValue = 0.0f;
        float maxValue = 10.0f;
        float value = 1.0f;
    };

    // Speeds this close to normal snap to exactly 1, so the slider can be put back by hand.
    static constexpr float kSnapLow = 0.9f;
    static constexpr float kSnapHigh = 1.1f;

    std::string CameraTypeText;
    Slider GameSpeedSlider;
    std::string GameSpeedText;

    // None: the shared GameData.
    explicit DebugUi(GameData* gameData = nullptr) : _gameData(gameData) {}

    void Update(const engine::FrameClock& clock) override;

    // The slider moved to `value` (clamped to its range): near 1 it snaps to 1; the text and the
    // battle's game speed follow.
    void OnGameSpeedSliderChanged(float value);
    // Switches to the next camera and shows its name.
    void OnCameraButton();

    bool IsStarted() const { return _started; }
    // "Game Speed x" and the speed with two decimals.
    static std::string GameSpeedLabel(float speed);

private:
    GameData* _gameData = nullptr;
    State::Battle* _battleState = nullptr;
    bool _started = false;
};

}  // namespace VorlApp
