/*
 * Steps a projectile through flight, impact, effect and fade-out, and then hands it back. RunState
 * drives this: the base class does the flying and sets _hasCollided, StartImpact launches the
 * skill's effect, and its callback sets _effectDone, which lets the impact visuals stop.
 * StopCounted and AdvanceVfx keep two counters, effects told to stop and effects that have
 * stopped, and Suspend is called once the second has caught up with the first. Visual instances
 * come from the battle's pool in CallChildInit and go back to it in OnSuspend.
 */
#include "battle/SimpleProjectile.h"

#include "app/AudioSink.h"
#include "balancing/SkillAttributes.h"
#include "battle/Unit.h"
#include "effects/EffectHandler.h"
#include "engine/SceneObject.h"
#include "presentation/VfxController.h"
#include "presentation/VfxPool.h"

namespace VorlApp {

// Copies the settings only. States, counters and visual records keep their defaults, so a clone
// starts in Sleep with no pool instance shared with its template.
SimpleProjectile::SimpleProjectile(const SimpleProjectile& other)
    : Projectile(other),
      Skill(other.Skill),
      FlyingVfx(other.FlyingVfx),
      ImpactVfx(other.ImpactVfx),
      RunningVfx(other.RunningVfx),
      CameraShake(other.CameraShake),
      Mesh(other.Mesh),
      Sfx_Shoot(other.Sfx_Shoot),
      Sfx_HitObstacle(other.Sfx_HitObstacle),
      Sfx_HitUnit(other.Sfx_HitUnit) {}

std::unique_ptr<engine::Component> SimpleProjectile::Clone() const {
    // Plain new, because the copy constructor is protected and std::make_unique could not reach
    // it.
    return std::unique_ptr<engine::Component>(new SimpleProjectile(*this));
}

void SimpleProjectile::Make(Vfx& vfx, const std::string& name) {
    // Clears the flags of an earlier use too. Without a pool or a name the instance stays null,
    // and AdvanceVfx then times the fade itself.
    vfx = Vfx{};
    vfx.name = name;
    if (VfxPool* pool = Pool(); pool != nullptr && !name.empty()) {
        vfx.instance = pool->Acquire(name, Owner());
    }
}

void SimpleProjectile::CallChildInit() {
    Make(_flyingVfx, FlyingVfx);
    Make(_runningVfx, RunningVfx);
    _impactVfx.clear();
    if (!ImpactVfx.empty()) {
        Make(_impactVfx.emplace_back(), ImpactVfx);
    }
    _meshVisible = Mesh;
    SetFactionLayer(Skill);
}

bool SimpleProjectile::HandleCollision(Unit& unit) {
    (void)unit;
    // Only a unit contact comes through here, so a collision without this flag gets the obstacle
    // sound in StartImpact.
    _hitUnit = true;
    return true;
}

bool SimpleProjectile::IsDone() const {
    return _simpleState == SimpleState::WaitForDestruction;
}

void SimpleProjectile::PlaySound(const AudioEvent* sound) {
    if (sound != nullptr) {
        _requestedAudio.push_back(sound);
        const engine::Vector3 at =
            Owner() != nullptr ? Owner()->GetTransform().Position() : engine::Vector3{};
        AudioSink::Shared().Play(sound, AudioSink::PlayMode::PlayOneShot, 0.0f, at);
    }
}

void SimpleProjectile::OnSuspend() {
    VfxPool* pool = Pool();
    auto release = [pool](Vfx& vfx) {
        if (vfx.instance != nullptr && pool != nullptr) {
            pool->Release(vfx.instance);
        }
        // Cleared so that a second call cannot release the same instance twice.
        vfx.instance = nullptr;
    };
    release(_flyingVfx);
    release(_runningVfx);
    for (Vfx& vfx : _impactVfx) {
        release(vfx);
    }
}

void SimpleProjectile::Start(Vfx& vfx) {
    if (vfx.name.empty()) {
        return;
    }
    vfx.playing = true;
    if (vfx.instance != nullptr) {
        if (vfx.color) {
            vfx.instance->SetColor(*vfx.color);
        }
        vfx.instance->SetScale(vfx.scale);
        vfx.instance->SetPosition(CurrentPosition());
        vfx.instance->Play();
    }
}

void SimpleProjectile::StopCounted(Vfx& vfx) {
    // Each effect is counted once at most; counting one twice would leave WaitForVfx waiting for a
    // stop that does not come.
    if (vfx.name.empty() || vfx.stopping || vfx.stopped) {
        return;
    }
    ++_numStoppingVfx;
    // An effect that was not playing has nothing to fade, so it raises both counters at once and
    // holds nothing up.
    if (!vfx.playing) {
        vfx.stopped = true;
        ++_numStoppedVfx;
        return;
    }
    vfx.playing = false;
    vfx.stopping = true;
    vfx.fade = kVfxFadeTime;
    if (vfx.instance != nullptr) {
        vfx.instance->Stop();
    }
}

void SimpleProjectile::AdvanceVfx(float timeStep) {
    auto advance = [&](Vfx& vfx) {
        if (!vfx.stopping) {
            return;
        }
        vfx.fade -= timeStep;
        // A pool instance decides for itself when it is over. Without one the timer does: 0.5 s in
        // steps of 0.25 s ends on the second step.
        const bool over = vfx.instance != nullptr ? vfx.instance->IsStopped() : vfx.fade <= 0.0f;
        if (over) {
            vfx.stopping = false;
            vfx.stopped = true;
            ++_numStoppedVfx;
        }
    };
    advance(_flyingVfx);
    advance(_runningVfx);
    for (Vfx& vfx : _impactVfx) {
        advance(vfx);
    }
}

void SimpleProjectile::StartImpact() {
    _impactPosition = CurrentPosition();
    const UnitFilter* filter = SkillAttributes::GetEffectFilter(Skill);
    if (Skill != nullptr && _context != nullptr && _context->effects != nullptr) {
        Unit* affected = filter == nullptr || filter->filterType == UnitFilter::FilterType::None
                             ? _collidedUnit
                             : nullptr;
        const VorlLib::EffectModifiers modifiers = ShooterModifiers();
        const UnitType sourceType = ShooterType();
        // The callback holds `this`, so the projectile must outlive the effect. RunEffect keeps it
        // from being suspended until _effectDone is set.
        _context->effects->StartEffect(*Skill, modifiers, Owner(), _faction, sourceType, affected,
                                       [this] { _effectDone = true; });
    } else {
        _effectDone = true;
    }
    StopCounted(_flyingVfx);
    _meshVisible = false;
    // The visuals grow with the reach of the effect: a filter Max of 2.5 gives scale 2.5, while no
    // filter or a Max of 0 gives 1.
    const float scale = filter != nullptr && filter->distanceAttributes.Max > 0.0f
                            ? filter->distanceAttributes.Max
                            : 1.0f;
    for (Vfx& vfx : _impactVfx) {
        vfx.scale = scale;
        Start(vfx);
    }
    _runningVfx.scale = scale;
    Start(_runningVfx);
    if (!CameraShake.empty()) {
        ++_cameraImpulses;
    }
    PlaySound(_hitUnit ? Sfx_HitUnit : Sfx_HitObstacle);
}

void SimpleProjectile::RunState() {
    // The base step comes first, so a collision it records is already seen by the Flying case
    // below.
    Projectile::RunState();
    AdvanceVfx(DeltaTime());
    switch (_simpleState) {
        case SimpleState::Sleep:
            if (_tintColor) {
                _flyingVfx.color = _tintColor;
            }
            Start(_flyingVfx);
            PlaySound(Sfx_Shoot);
            _simpleState = SimpleState::Flying;
            break;
        case SimpleState::Flying:
            if (_tintColor) {
                _runningVfx.color = _tintColor;
                for (Vfx& vfx : _impactVfx) {
                    vfx.color = _tintColor;
                }
            }
            if (!_hasCollided) {
                break;
            }
            StartImpact();
            _simpleState = SimpleState::RunEffect;
            break;
        case SimpleState::RunEffect:
            if (!_effectDone) {
                break;
            }
            for (Vfx& vfx : _impactVfx) {
                StopCounted(vfx);
            }
            StopCounted(_runningVfx);
            _simpleState = SimpleState::WaitForVfx;
            break;
        case SimpleState::WaitForVfx:
            // With no named effects both counters are 0 and the projectile is handed back on its
            // first step here.
            if (_numStoppedVfx >= _numStoppingVfx) {
                Suspend();
                _simpleState = SimpleState::WaitForDestruction;
            }
            break;
        case SimpleState::WaitForDestruction:
            break;
    }
}

}  // namespace VorlApp
