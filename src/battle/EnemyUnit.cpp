/*
 * Drives a unit that chooses its own target and attacks it. Init takes the skills from the
 * balancing and keeps a pointer to the battle record. Act runs the base step and the hit
 * animation, then, only in the ExecutePrimary state, filters the neighbours into _storage, keeps
 * or redraws _target and fires at it.
 */
#include "battle/EnemyUnit.h"

#include "balancing/SkillAttributes.h"
#include "battle/FilterImpl.h"
#include "core/GameData.h"
#include "effects/EffectHandler.h"

namespace VorlApp {

std::unique_ptr<engine::Component> EnemyUnit::Clone() const {
    return std::unique_ptr<engine::Component>(new EnemyUnit(*this));
}

void EnemyUnit::Init() {
    _hasBalancing = _balancing != nullptr;
    if (_hasBalancing) {
        Unit::Init();
        _stateData.TakeSkillsOf(*_balancing);
    }
    // The Bot fires its primary attack itself.
    _stateData.mode |= OverridePrimary;
    _hasFirstMaterial = true;
    _hasSecondMaterial = true;
    _animColor = _firstRimColor;
    // Without a context or game data there are no records to match, so IsSavedJelly answers false
    // and the target is drawn anew each time.
    _battleData = _context != nullptr && _context->gameData != nullptr
                      ? &_context->gameData->player.battle
                      : nullptr;
}

// Compares addresses only and does not read through unit, so the caller can ask about a target
// before using it.
bool EnemyUnit::IsSavedJelly(const Unit* unit) const {
    if (unit == nullptr || _battleData == nullptr) {
        return false;
    }
    for (const Player::Battle::UnitSaveData& record : _battleData->playerUnits) {
        if (record.unit == unit) {
            return true;
        }
    }
    return false;
}

void EnemyUnit::Act(const UpdateContext& context) {
    if (!_hasBalancing || _unitSaveData == nullptr) {
        return;
    }
    Unit::Act(context);
    AnimateHit(UnscaledDeltaTime(context));
    if (_state != UnitState::ExecutePrimary) {
        return;
    }
    const SkillAttributes* skill = _stateData.primarySkill;
    // The filter also fills _storage, which the draw below reads.
    if (skill == nullptr || !skill->Attack ||
        !FilterImpl::Filter(*skill->Attack, Owner(), Enemies(), _storage)) {
        return;
    }
    if (!IsSavedJelly(_target)) {
        _target = nullptr;
        const int count = _storage.Length();
        if (count > 0) {
            int index = 0;
            // With 3 entries and chosen 1, the walk passes the first entry and stops at the
            // second.
            int chosen = GetRandom().Range(0, count);
            for (const SurroundingObjects::Entry& entry : _storage) {
                if (index++ == chosen) {
                    _target = entry.so != nullptr ? entry.so->Unit : nullptr;
                    break;
                }
            }
        }
    }
    // The target is settled before this test, so it is kept even when no shot is triggered yet.
    if ((_flags & TriggerPrimary) == 0 || _target == nullptr) {
        return;
    }
    if (skill->Effect.activeEffects != 0 && _context->effects != nullptr) {
        _context->effects->StartEffect(
            &skill->Effect, _effectModifiers, Owner(), CurrentFaction(), type(), nullptr,
            SkillAttributes::GetAffectedFaction(UnitFaction::Enemy, skill->Faction), _target);
    }
    if (_stateData.primaryProjectile != nullptr) {
        FireAt(_stateData.primaryProjectile, _stateData.primaryPattern, *_target);
    }
    StartPrimaryAttackTimer();
}

}  // namespace VorlApp
