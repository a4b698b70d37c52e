#pragma once

#include "battle/Unit.h"

namespace VorlApp {

// A test fighter configured directly in the scene: its own skills, projectiles and patterns
// replace the balancing's every frame.
class UniversalSoldier : public Unit {
public:
    const SkillAttributes* PrimarySkill = nullptr;
    const SkillAttributes* SecondarySkill = nullptr;
    const ProjectileAttributes* PrimaryProjectile = nullptr;
    const ProjectileAttributes* SecondaryProjectile = nullptr;
    const BulletPattern* PrimaryPattern = nullptr;
    const BulletPattern* SecondaryPattern = nullptr;

    UniversalSoldier() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    void Act(const UpdateContext& context) override;

protected:
    UniversalSoldier(const UniversalSoldier& other) = default;
};

}  // namespace VorlApp
