#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneRef.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// Holds back the pieces of an effect or a decoration: at start every active direct child is
// switched off, and switched on again `delay` seconds (scaled time) later.
class VFX_ActivateDelayed : public engine::Component {
public:
    float delay = 0.0f;

    VFX_ActivateDelayed() = default;
    VFX_ActivateDelayed(const VFX_ActivateDelayed& other)
        : engine::Component(), delay(other.delay) {}
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_ActivateDelayed>(*this);
    }
    void Start() override;
    void Update(const engine::FrameClock& clock) override;

    bool IsWaiting() const { return _waiting; }

private:
    std::vector<engine::SceneObject*> _held;
    float _elapsed = 0.0f;
    bool _waiting = false;
};

}  // namespace VorlApp
