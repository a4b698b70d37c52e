#include "battle/SimpleProjectile.h"

#include "balancing/SkillAttributes.h"
#include "battle/Unit.h"
#include "effects/EffectHandler.h"
#include "engine/SceneObject.h"

namespace VorlApp {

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
    return std::unique_ptr<engine::Component>(new SimpleProjectile(*this));
}

void SimpleProjectile::CallChildInit() {
    _flyingVfx = Vfx{};
    _flyingVfx.name = FlyingVfx;
    _runningVfx = Vfx{};
    _runningVfx.name = RunningVfx;
    _impactVfx.clear();
    if (!ImpactVfx.empty()) {
        _impactVfx.emplace_back().name = ImpactVfx;
    }
    _meshVisible = Mesh;
    SetFactionLayer(Skill);
}

bool SimpleProjectile::HandleCollision(Unit& unit) {
    (void)unit;
    _hitUnit = true;
    return true;
}

bool SimpleProjectile::IsDone() const {
    return _simpleState == SimpleState::WaitForDestruction;
}

void SimpleProjectile::PlaySound(const AudioEvent* sound) {
    // No audio manager exists yet: the request is only remembered.
    if (sound != nullptr) {
        _requestedAudio.push_back(sound);
    }
}

void SimpleProjectile::StopCounted(Vfx& vfx) {
    if (vfx.name.empty() || vfx.stopping || vfx.stopped) {
        return;
    }
    ++_numStoppingVfx;
    if (!vfx.playing) {
        vfx.stopped = true;
        ++_numStoppedVfx;
        return;
    }
    vfx.playing = false;
    vfx.stopping = true;
    vfx.fade = kVfxFadeTime;
}

void SimpleProjectile::AdvanceVfx(float timeStep) {
    auto advance = [&](Vfx& vfx) {
        if (!vfx.stopping) {
            return;
        }
        vfx.fade -= timeStep;
        if (vfx.fade <= 0.0f) {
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
        const VorlLib::EffectModifiers modifiers =
            _sourceUnit != nullptr ? _sourceUnit->GetEffectModifiers() : VorlLib::EffectModifiers{};
        const UnitType sourceType = _sourceUnit != nullptr ? _sourceUnit->type() : UnitType::Jelly;
        _context->effects->StartEffect(*Skill, modifiers, Owner(), _faction, sourceType, affected,
                                       [this] { _effectDone = true; });
    } else {
        _effectDone = true;
    }
    StopCounted(_flyingVfx);
    _meshVisible = false;
    const float scale = filter != nullptr && filter->distanceAttributes.Max > 0.0f
                            ? filter->distanceAttributes.Max
                            : 1.0f;
    for (Vfx& vfx : _impactVfx) {
        vfx.playing = true;
        vfx.scale = scale;
    }
    if (!_runningVfx.name.empty()) {
        _runningVfx.playing = true;
        _runningVfx.scale = scale;
    }
    if (!CameraShake.empty()) {
        ++_cameraImpulses;
    }
    PlaySound(_hitUnit ? Sfx_HitUnit : Sfx_HitObstacle);
}

void SimpleProjectile::RunState() {
    Projectile::RunState();
    AdvanceVfx(DeltaTime());
    switch (_simpleState) {
        case SimpleState::Sleep:
            if (_tintColor) {
                _flyingVfx.color = _tintColor;
            }
            _flyingVfx.playing = !_flyingVfx.name.empty();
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
