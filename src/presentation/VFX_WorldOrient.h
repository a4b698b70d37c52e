#pragma once

#include <memory>

#include "engine/Component.h"

namespace VorlApp {

// Keeps a decoration upright whatever its parent does (a health cross over a tumbling Bot):
// its world turn is undone at start and, while `updateOrientation`, after every frame.
class VFX_WorldOrient : public engine::Component {
public:
    bool updateOrientation = true;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_WorldOrient>(*this);
    }
    void Start() override { Reset(); }
    void LateUpdate(const engine::FrameClock& clock) override;

private:
    void Reset();
};

}  // namespace VorlApp
