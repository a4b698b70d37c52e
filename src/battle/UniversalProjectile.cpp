/*
 * Lets a projectile play out a timed list of skills after its hit and then suspend itself.
 * CallChildInit turns the Skills settings into runtime slots, and RunState moves the state on by
 * at most one step per call, from flight through effects and fading to the end. StartSlot hands a
 * slot's skill to the effect handler, whose callback marks that slot as done. The slots share one
 * clock, _effectTimer, while two counters and a single fade timer decide when the visuals are
 * over.
 */
#include "battle/UniversalProjectile.h"

#include <algorithm>

#include "balancing/SkillAttributes.h"
#include "battle/Unit.h"
#include "effects/EffectHandler.h"

namespace VorlApp {

// Of this class only the settings are copied: a clone starts asleep with zero timers and no slots
// until CallChildInit builds them.
UniversalProjectile::UniversalProjectile(const UniversalProjectile& other)
    : Projectile(other),
      Skills(other.Skills),
      FlyingVfx(other.FlyingVfx),
      CameraShake(other.CameraShake),
      FlyingSfx(other.FlyingSfx) {}

// The copy constructor is protected, so std::make_unique could not call it.
std::unique_ptr<engine::Component> UniversalProjectile::Clone() const {
    return std::unique_ptr<engine::Component>(new UniversalProjectile(*this));
}

void UniversalProjectile::CallChildInit() {
    // Cleared first, so a repeated init does not append the list a second time.
    _slots.clear();
    for (const SkillSlot& entry : Skills) {
        Slot slot;
        slot.delay = entry.Delay;
        slot.minDuration = entry.Duration;
        slot.skill = entry.Skill;
        slot.onStartVfx = entry.OnStartVfx;
        slot.runningVfx = entry.RunningVfx;
        slot.onStartSfx = entry.OnStartSfx;
        slot.runningSfx = entry.RunningSfx;
        _slots.push_back(std::move(slot));
    }
    // A projectile without skills only flies and hits.
    SetFactionLayer(Skills.empty() ? nullptr : Skills.front().Skill);
}

void UniversalProjectile::StartSlot(Slot& slot, int index) {
    slot.started = true;
    if (slot.skill != nullptr && _context != nullptr && _context->effects != nullptr) {
        const UnitFilter* filter = slot.skill->GetEffectFilter();
        // Without a filter, or with filter type None, the effect gets the unit that was hit; with
        // another filter it gets no unit.
        Unit* affected = filter == nullptr || filter->filterType == UnitFilter::FilterType::None
                             ? _collidedUnit
                             : nullptr;
        const VorlLib::EffectModifiers modifiers = ShooterModifiers();
        const UnitType sourceType = ShooterType();
        // The callback looks the slot up by index when it fires, so this projectile and its list
        // must still exist then.
        _context->effects->StartEffect(
            *slot.skill, modifiers, Owner(), _faction, sourceType, affected,
            [this, index] { _slots[static_cast<size_t>(index)].effectDone = true; });
    } else {
        // Nothing to wait for, but the slot still lasts its minimum duration.
        slot.effectDone = true;
    }
}

void UniversalProjectile::RunState() {
    Projectile::RunState();
    const float dt = DeltaTime();
    // Each new batch of stopping visuals restarts this one timer, so its end covers them all: 1
    // for the flight plus 2 from a slot makes 3, all counted as stopped together.
    if (_vfxFadeTimer > 0.0f) {
        _vfxFadeTimer -= dt;
        if (_vfxFadeTimer <= 0.0f) {
            _numStoppedVfx = _numStoppingVfx;
        }
    }
    switch (_universalState) {
        case UniversalState::Sleep:
            _flyingSoundPlaying = FlyingSfx != nullptr;
            _universalState = UniversalState::Flying;
            break;
        case UniversalState::Flying:
            if (!_hasCollided) {
                break;
            }
            _flyingSoundPlaying = false;
            if (!FlyingVfx.empty()) {
                ++_numStoppingVfx;
                _vfxFadeTimer = kVfxFadeTime;
            }
            _universalState = UniversalState::RunEffects;
            break;
        case UniversalState::RunEffects: {
            const float t = _effectTimer;
            bool allStopped = true;
            // With delay 0.1, minimum duration 0.2 and steps of 0.04, a slot starts in the pass at
            // t = 0.08 (0.12 is past 0.1) and can stop at t = 0.32, the first pass not below 0.3.
            for (size_t i = 0; i < _slots.size(); ++i) {
                Slot& slot = _slots[i];
                // A slot whose start time has passed (also one set before the impact) starts now.
                if (!slot.started && slot.delay < t + dt) {
                    StartSlot(slot, static_cast<int>(i));
                }
                if (slot.started && slot.effectDone && !slot.slotStopped &&
                    t >= slot.delay + slot.minDuration) {
                    slot.slotStopped = true;
                    const int stopping =
                        (slot.onStartVfx.empty() ? 0 : 1) + (slot.runningVfx.empty() ? 0 : 1);
                    if (stopping > 0) {
                        _numStoppingVfx += stopping;
                        _vfxFadeTimer = kVfxFadeTime;
                    }
                }
                allStopped &= slot.slotStopped;
            }
            _effectTimer += dt;
            // An empty list gets here on its first pass.
            if (allStopped) {
                _universalState = UniversalState::WaitForVfx;
            }
            break;
        }
        case UniversalState::WaitForVfx:
            // Without any visuals both counts are 0, so the projectile suspends on its first step
            // in this state.
            if (_numStoppedVfx >= _numStoppingVfx) {
                Suspend();
                _universalState = UniversalState::WaitForDestruction;
            }
            break;
        case UniversalState::WaitForDestruction:
            break;
    }
}

}  // namespace VorlApp
