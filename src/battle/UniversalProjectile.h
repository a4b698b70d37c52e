/*
 * Declares a projectile whose settings (Skills and the flight's visuals and sounds) are kept apart
 * from its running state. Skills is copied into the private slot list at init, and RunState then
 * works on that list alone, so the settings stay as configured. The read-only accessors expose the
 * state, the slots and the effect clock.
 */
#pragma once

#include <string>
#include <vector>

#include "battle/Projectile.h"

namespace VorlApp {

struct AudioEvent;
struct SkillAttributes;

// A projectile with a timed list of skills: after the impact each slot starts its skill at its
// delay and stops once its effect is done and its minimum duration has passed.
class UniversalProjectile : public Projectile {
public:
    // Passed through in this order, without going back.
    enum class UniversalState : int {
        Sleep = 0,
        Flying = 1,
        RunEffects = 2,
        WaitForVfx = 3,
        WaitForDestruction = 4,
    };

    // In the unit of DeltaTime, counted from the latest visual told to stop.
    static constexpr float kVfxFadeTime = 0.5f;

    // One configured entry; Delay counts from the start of the effects, not from launch, and
    // Duration is a minimum that a longer effect may exceed.
    struct SkillSlot {
        float Delay = 0.0f;
        float Duration = 0.0f;
        const SkillAttributes* Skill = nullptr;
        std::string OnStartVfx;
        std::string RunningVfx;
        const AudioEvent* OnStartSfx = nullptr;
        const AudioEvent* RunningSfx = nullptr;
    };

    // The running copy of a SkillSlot. It stops only when started and effectDone are both set and
    // the clock has reached delay + minDuration.
    struct Slot {
        bool effectDone = false;
        bool slotStopped = false;
        bool started = false;
        float delay = 0.0f;
        float minDuration = 0.0f;
        const SkillAttributes* skill = nullptr;
        std::string onStartVfx;
        std::string runningVfx;
        const AudioEvent* onStartSfx = nullptr;
        const AudioEvent* runningSfx = nullptr;
    };

    // --- settings --------------------------------------------------------------
    std::vector<SkillSlot> Skills;
    std::string FlyingVfx;
    std::string CameraShake;
    const AudioEvent* FlyingSfx = nullptr;

    UniversalProjectile() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    void RunState() override;

    UniversalState GetUniversalState() const { return _universalState; }
    const std::vector<Slot>& Slots() const { return _slots; }
    float EffectTimer() const { return _effectTimer; }

protected:
    UniversalProjectile(const UniversalProjectile& other);

    void CallChildInit() override;

private:
    void StartSlot(Slot& slot, int index);

    std::vector<Slot> _slots;
    UniversalState _universalState = UniversalState::Sleep;
    // Visuals told to stop so far; the stopped count catches up when the fade timer runs out.
    int _numStoppingVfx = 0;
    int _numStoppedVfx = 0;
    float _effectTimer = 0.0f;
    float _vfxFadeTimer = 0.0f;
    bool _flyingSoundPlaying = false;
};

}  // namespace VorlApp
