#pragma once

#include "battle/Unit.h"

namespace VorlApp {

// A Jelly. It reports ready to be upgraded (replaced by its merged successor) only once it may
// leave its running attack, and takes no effects while upgrading or briefly invulnerable.
class PlayerUnit : public Unit {
public:
    PlayerUnit() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    using Unit::Init;
    void Init() override;
    void Act(const UpdateContext& context) override;
    void ApplyEffects() override;
    bool IsReadyToUpgrade() const override { return _isReadyToUpgrade; }
    void SetInvulnerability() override;

    float InvulnerabilityTime() const { return _invulnerabilityTime; }
    const PlayerUnitBalancing* PlayerBalancing() const { return _playerBalancing; }

protected:
    PlayerUnit(const PlayerUnit& other) : Unit(other) {}

private:
    const PlayerUnitBalancing* _playerBalancing = nullptr;
    float _invulnerabilityTime = 0.0f;
    bool _isReadyToUpgrade = false;
};

}  // namespace VorlApp
