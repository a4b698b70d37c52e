#pragma once

#include <string>
#include <vector>

#include "battle/Projectile.h"

namespace VorlApp {

struct AudioEvent;
struct SkillAttributes;

// A projectile with one skill: on impact it starts the skill's effect at the impact point,
// plays its impact effects, waits for them and hands itself back.
class VfxController;

class SimpleProjectile : public Projectile {
public:
    // Its own Start below takes other arguments; the component's stays callable.
    using engine::Component::Start;
    enum class SimpleState : int {
        Sleep = 0,
        Flying = 1,
        RunEffect = 2,
        WaitForVfx = 3,
        WaitForDestruction = 4,
    };

    // Seconds an impact or flying effect takes to fade out after it stops emitting.
    static constexpr float kVfxFadeTime = 0.5f;

    // --- settings --------------------------------------------------------------
    // None: the projectile only flies, hits and plays its impact (the shooter's skill
    // already delivered the damage).
    const SkillAttributes* Skill = nullptr;
    std::string FlyingVfx;
    std::string ImpactVfx;
    std::string RunningVfx;
    std::string CameraShake;
    bool Mesh = true;  // whether the projectile's mesh shows
    const AudioEvent* Sfx_Shoot = nullptr;
    const AudioEvent* Sfx_HitObstacle = nullptr;
    const AudioEvent* Sfx_HitUnit = nullptr;

    SimpleProjectile() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    void RunState() override;
    virtual bool IsDone() const;

    SimpleState GetSimpleState() const { return _simpleState; }
    bool HitUnit() const { return _hitUnit; }
    bool IsEffectDone() const { return _effectDone; }
    bool IsMeshVisible() const { return _meshVisible; }
    // The sounds the projectile asked for, in order (what the audio manager would play).
    const std::vector<const AudioEvent*>& RequestedAudio() const { return _requestedAudio; }
    // Where the impact happened (the projectile's position when it hit).
    engine::Vector3 ImpactPosition() const { return _impactPosition; }
    int CameraImpulses() const { return _cameraImpulses; }

protected:
    SimpleProjectile(const SimpleProjectile& other);

    void CallChildInit() override;
    bool HandleCollision(Unit& unit) override;
    void OnSuspend() override;

private:
    // One visual effect of the projectile, by template name: it plays until stopped, then
    // fades (its instance from the battle's pool says when; without one, kVfxFadeTime).
    struct Vfx {
        std::string name;
        VfxController* instance = nullptr;
        bool playing = false;
        bool stopping = false;
        bool stopped = false;
        float fade = 0.0f;
        float scale = 1.0f;
        std::optional<engine::Color> color;
    };

    void StartImpact();
    void Start(Vfx& vfx);
    void StopCounted(Vfx& vfx);
    void Make(Vfx& vfx, const std::string& name);
    void AdvanceVfx(float timeStep);
    void PlaySound(const AudioEvent* sound);

    Vfx _flyingVfx;
    std::vector<Vfx> _impactVfx;
    Vfx _runningVfx;
    bool _effectDone = false;
    int _numStoppingVfx = 0;
    int _numStoppedVfx = 0;
    bool _hitUnit = false;
    bool _meshVisible = true;
    SimpleState _simpleState = SimpleState::Sleep;
    std::vector<const AudioEvent*> _requestedAudio;
    engine::Vector3 _impactPosition{};
    int _cameraImpulses = 0;
};

}  // namespace VorlApp
