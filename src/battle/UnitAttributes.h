#pragma once

#include <memory>

#include "balancing/UnitType.h"
#include "core/BigInt.h"
#include "effects/EffectState.h"
#include "engine/Component.h"

namespace VorlApp {

class Unit;

// Health, shield and the balancing factors of one unit.
struct CoreAttributes {
    UnitType type = UnitType::Jelly;
    // The initial faction (mind control changes only the unit's current faction).
    UnitFaction faction = UnitFaction::Player;
    bool wasCountedDead = false;
    VorlLib::BigInt maxHealth;
    VorlLib::BigInt health;
    VorlLib::BigInt healthDisplay;
    VorlLib::BigInt shield;
    VorlLib::BigInt maxShield;
    // Always finite and at least 0 (Unit::ApplyBalancingModifiers makes it so); in double
    // precision, since a high-level Jelly's factor passes the single-precision range.
    double damageFactor = 1.0;
    float attackSpeedFactor = 1.0f;
};

// The unit's numbers, added as a component at the unit's Init; the effects and the HUD read it.
class UnitAttributes : public engine::Component {
public:
    CoreAttributes core;
    VorlLib::EffectState effectState;
    // The unit these attributes belong to (null for attributes outside a battle unit).
    ::VorlApp::Unit* unit = nullptr;
};

}  // namespace VorlApp
