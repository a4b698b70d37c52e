#pragma once

#include "battle/Unit.h"

namespace VorlApp {

// A Bot. It fires its primary attack itself: it keeps shooting the same Jelly as long as that
// Jelly's saved record is there, then picks a new one at random.
class EnemyUnit : public Unit {
public:
    EnemyUnit() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    using Unit::Init;
    void Init() override;
    void Act(const UpdateContext& context) override;

    Unit* Target() const { return _target; }

protected:
    EnemyUnit(const EnemyUnit& other) : Unit(other) {}
    // Whether the unit is the live unit of one of the saved Jelly records.
    bool IsSavedJelly(const Unit* unit) const;

    bool _hasBalancing = false;
    Unit* _target = nullptr;
    Player::Battle* _battleData = nullptr;
};

}  // namespace VorlApp
