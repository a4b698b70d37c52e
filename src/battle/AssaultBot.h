#pragma once

#include <string>

#include "battle/EnemyUnit.h"

namespace VorlApp {

class VfxController;

// A Bot that fires a laser beam stretched to its target.
class AssaultBot : public EnemyUnit {
public:
    std::string LaserVFX;

    AssaultBot() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    using EnemyUnit::Init;
    void Init() override;
    void Act(const UpdateContext& context) override;

    // The beam as it was last fired: start, direction and length (z-scale).
    struct Laser {
        bool started = false;
        int shots = 0;
        engine::Vector3 position{};
        engine::Vector3 direction{};
        float length = 0.0f;
    };
    const Laser& GetLaser() const { return _laser; }

protected:
    AssaultBot(const AssaultBot& other);

private:
    Laser _laser;
    VfxController* _laserVfx = nullptr;
    float _laserLocalScale = 1.0f;
};

}  // namespace VorlApp
