#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "presentation/VfxController.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// The airport's baggage scanner: a suitcase rides the belt from one point to the other over and
// over, one trip per 1 / `speed` seconds; while it is inside the scanner (the middle of the
// trip) the red light blinks and the green one is off, otherwise the other way round; the belt
// and the screen scroll with the suitcase.
class VFX_Env_Airport_baggageScanner : public engine::Component {
public:
    // The share of a trip the suitcase spends inside the scanner.
    static constexpr float kScanFrom = 0.35f;
    static constexpr float kScanTo = 0.6f;

    engine::Vector3 fromPosition{};
    engine::Vector3 toPosition{};
    // Where along the way the suitcase is at each point of the trip (0..1 each); none: evenly.
    std::function<float(float)> curve;
    engine::SceneRef<engine::SceneObject> luggage;
    engine::SceneRef<VfxController> blinkGreen;
    engine::SceneRef<VfxController> blinkRed;
    float speed = 0.25f;
    float scrollStrength = 1.0f;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_Env_Airport_baggageScanner>(*this);
    }
    void Update(const engine::FrameClock& clock) override;

    float Timer() const { return _timer; }
    bool IsScanning() const { return _timer >= kScanFrom && _timer <= kScanTo; }
    // How far the belt and the screen have scrolled (sideways, in picture widths).
    float BeltOffset() const { return _beltOffset; }

private:
    float _timer = 0.0f;
    float _beltOffset = 0.0f;
};

}  // namespace VorlApp
