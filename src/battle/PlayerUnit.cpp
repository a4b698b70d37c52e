/*
 * Runs a unit that can be upgraded and be invulnerable for a while. Init needs a
 * PlayerUnitBalancing, and Act does nothing without one. Act counts the invulnerability down and
 * asks for upgrade readiness before the base step; ApplyEffects either passes on to the base or
 * clears the pending effects.
 */
#include "battle/PlayerUnit.h"

#include "engine/Animator.h"

namespace VorlApp {

std::unique_ptr<engine::Component> PlayerUnit::Clone() const {
    return std::unique_ptr<engine::Component>(new PlayerUnit(*this));
}

void PlayerUnit::Init() {
    // The cast gives null both for a missing balancing and for one of another type.
    _playerBalancing = dynamic_cast<const PlayerUnitBalancing*>(_balancing.get());
    if (_playerBalancing == nullptr) {
        return;  // stays inert
    }
    Unit::Init();
    _stateData.TakeSkillsOf(*_playerBalancing);
    _hasFirstMaterial = true;
    _animColor = _firstRimColor;
}

void PlayerUnit::Act(const UpdateContext& context) {
    if (_playerBalancing == nullptr || _unitSaveData == nullptr) {
        return;
    }
    // Unscaled time keeps the countdown independent of the time scale. It may run below 0, as
    // ApplyEffects tests for 0 or less.
    const float unscaled = UnscaledDeltaTime(context);
    _invulnerabilityTime -= unscaled;
    AnimateHit(unscaled);
    if (_unitSaveData->isUpgrading) {
        // Asked again on each Act while upgrading; setting the flag repeatedly changes nothing.
        auto ready = [this] { _isReadyToUpgrade = true; };
        TryStartCustomBehaviour(ready, ready, false);
    }
    if (HasAnimationController() && _animator->ParameterId("Speed") >= 0) {
        _animator->SetFloat("Speed", _attributes->core.attackSpeedFactor);
    }
    Unit::Act(context);
}

void PlayerUnit::ApplyEffects() {
    const bool upgrading = _unitSaveData != nullptr && _unitSaveData->isUpgrading;
    if (!upgrading && _invulnerabilityTime <= 0.0f) {
        Unit::ApplyEffects();
        return;
    }
    // What the Jelly would have taken meanwhile is lost, not deferred.
    if (_attributes != nullptr) {
        VorlLib::EffectState& state = _attributes->effectState;
        state.hasNewDamageEffect = false;
        state.hasJellyDamage = false;
        state.heal = VorlLib::BigInt::zero;
        state.revive = VorlLib::BigInt::zero;
        state.shield = VorlLib::BigInt::zero;
        state.damage = VorlLib::BigInt::zero;
    }
}

void PlayerUnit::SetInvulnerability() {
    _invulnerabilityTime =
        _playerBalancing != nullptr ? _playerBalancing->InvulnerabilityTime : 0.0f;
}

}  // namespace VorlApp
