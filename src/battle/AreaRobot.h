#pragma once

#include <string>

#include "battle/EnemyUnit.h"

namespace VorlApp {

// A Bot whose second material glows up while it attacks.
class AreaRobot : public EnemyUnit {
public:
    static constexpr float kEmissiveIntensity = 50.0f;

    std::string IdleMaterial;
    std::string AttackMaterial;

    AreaRobot() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    using EnemyUnit::Init;
    void Init() override;
    void Act(const UpdateContext& context) override;

    // The material the second slot shows, and the glow of the attack material in [0, 1].
    const std::string& SecondMaterial() const { return _secondMaterial; }
    float EmissiveTimer() const { return _animAttackMaterialTimer; }
    float EmissiveIntensity() const;

protected:
    AreaRobot(const AreaRobot& other);

private:
    std::string _secondMaterial;
    float _animAttackMaterialTimer = 0.0f;
};

}  // namespace VorlApp
