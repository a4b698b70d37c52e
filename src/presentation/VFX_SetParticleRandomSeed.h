#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneRef.h"
#include "presentation/VfxController.h"

namespace engine {
class Random;
}

namespace VorlApp {

// Gives several copies of one effect different particles: when it wakes, one seed drawn from
// [0, 1000000) goes to every listed effect, each stopped and cleared first and played again.
class VFX_SetParticleRandomSeed : public engine::Component {
public:
    std::vector<engine::SceneRef<VfxController>> particles;
    engine::Random* random = nullptr;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<VFX_SetParticleRandomSeed>(*this);
    }
    // Done in Awake, and again whenever asked (a pooled copy reused).
    void Reseed();
    uint32_t Seed() const { return _seed; }

protected:
    void Awake() override { Reseed(); }

private:
    uint32_t _seed = 0;
};

}  // namespace VorlApp
