/*
 * Runs one effect through three states: Play sets Playing, a stop or the end of the emit time sets
 * Stopping, and the end of the fade returns it to Idle. Update feeds frame time to Step, which
 * does both countdowns. Finish is the one way to Idle that calls whoever waits in _onStopped;
 * ApplyTemplate also goes to Idle but drops them uncalled.
 */
#include "presentation/VfxController.h"

#include <algorithm>
#include <utility>

#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {

// Template is declared before _emitSeconds and so is filled first, which lets the second read from
// it after the argument was moved away.
VfxController::VfxController(VfxTemplate effect)
    : Template(std::move(effect)), _emitSeconds(Template.emitSeconds) {}

// _initialized stays false in the copy, so its own Init still adds the offsets, and _onStopped
// stays empty, so a waiter of the original is not called twice.
VfxController::VfxController(const VfxController& other)
    : engine::Component(other),
      Template(other.Template),
      LocalOffset(other.LocalOffset),
      WorldOffset(other.WorldOffset),
      ExcludeFromColorTinting(other.ExcludeFromColorTinting),
      _emitSeconds(other._emitSeconds),
      _scale(other._scale),
      _color(other._color),
      _seed(other._seed),
      _hasTint(other._hasTint) {}

std::unique_ptr<engine::Component> VfxController::Clone() const {
    return std::make_unique<VfxController>(*this);
}

VfxController* VfxController::Instantiate(const VfxController* effectTemplate,
                                          engine::SceneObject* parent) {
    if (effectTemplate == nullptr || effectTemplate->Owner() == nullptr) {
        return nullptr;
    }
    engine::SceneObject* source = effectTemplate->Owner();
    VfxController* effect = nullptr;
    if (source->GetScene() == nullptr) {
        // A stored template: the copy goes below the parent, into the parent's scene.
        engine::SceneManager* manager = parent != nullptr ? parent->Manager() : nullptr;
        if (manager == nullptr) {
            return nullptr;
        }
        engine::SceneObject* copy = manager->Instantiate(*source, parent);
        effect = copy != nullptr ? copy->GetComponent<VfxController>() : nullptr;
    } else {
        // Already placed in a scene: used as it is.
        effect = const_cast<VfxController*>(effectTemplate);
    }
    if (effect == nullptr) {
        return nullptr;
    }
    effect->Init();
    effect->Owner()->SetActive(false);
    return effect;
}

void VfxController::ApplyTemplate(const VfxTemplate& effect) {
    Template = effect;
    // Also undoes SetLifetime: VfxPool::Release passes the effect's own Template to get here.
    _emitSeconds = effect.emitSeconds > 0.0f ? effect.emitSeconds : 0.0f;
    _state = State::Idle;
    _age = 0.0f;
    _fadeLeft = 0.0f;
    _onStopped = nullptr;
    // A reused instance must not show the tint of its last use.
    _hasTint = false;
    _color = engine::Color{0, 0, 0, 0};
}

void VfxController::Awake() {
    Init();
}

void VfxController::Init() {
    if (_initialized || Owner() == nullptr) {
        return;
    }
    _initialized = true;
    engine::Transform& transform = Owner()->GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + LocalOffset);
    transform.SetPosition(transform.Position() + WorldOffset);
}

void VfxController::Play() {
    if (Owner() != nullptr) {
        Owner()->SetActive(true);
    }
    _state = State::Playing;
    _age = 0.0f;
    _fadeLeft = 0.0f;
    // Waiters of an earlier run are dropped uncalled, so WaitForEnd has to follow Play, not
    // precede it.
    _onStopped = nullptr;
}

void VfxController::Stop(StopBehavior behavior) {
    if (_state == State::Idle) {
        return;
    }
    // Without fade time the end comes inside this call, callback included.
    if (behavior == StopBehavior::StopEmittingAndClear || Template.fadeSeconds <= 0.0f) {
        Finish();
        return;
    }
    // A second soft stop must not refill _fadeLeft, or repeated calls would keep the effect alive.
    if (_state == State::Stopping) {
        return;  // already fading
    }
    _state = State::Stopping;
    _fadeLeft = Template.fadeSeconds;
}

void VfxController::StopVfx(std::function<void()> onStopped, StopBehavior behavior) {
    if (_state == State::Idle) {
        if (onStopped) {
            onStopped();
        }
        return;
    }
    // Whoever already waits for the end (WaitForEnd, an earlier stop) still hears of it.
    if (onStopped) {
        if (_onStopped) {
            _onStopped = [first = std::move(_onStopped), then = std::move(onStopped)] {
                first();
                then();
            };
        } else {
            _onStopped = std::move(onStopped);
        }
    }
    // Comes last, because Stop may finish at once and then calls what was stored above.
    Stop(behavior);
}

void VfxController::WaitForEnd(std::function<void()> onStopped) {
    if (_state == State::Idle) {
        if (onStopped) {
            onStopped();
        }
        return;
    }
    if (_onStopped && onStopped) {
        _onStopped = [first = std::move(_onStopped), then = std::move(onStopped)] {
            first();
            then();
        };
    } else if (onStopped) {
        _onStopped = std::move(onStopped);
    }
}

void VfxController::Step(float seconds) {
    // Written as a negation so that a NaN time is turned away along with zero and negative ones.
    if (_state == State::Idle || !(seconds > 0.0f)) {
        return;
    }
    _age += seconds;
    if (_state == State::Playing) {
        if (_emitSeconds <= 0.0f || _age < _emitSeconds) {
            return;
        }
        // Emitted its time: the particles of the end fade from the moment it stopped.
        float over = _age - _emitSeconds;
        Stop();
        // A template without fade has already finished inside Stop, and its callback may even have
        // started the effect again.
        if (_state != State::Stopping) {
            return;
        }
        // The fade is charged for the time past the emit end: emitting 0.5 s with a 0.4 s fade, a
        // step to age 0.7 leaves 0.2 s of fade.
        seconds = over;
    }
    _fadeLeft -= seconds;
    if (_fadeLeft <= 0.0f) {
        Finish();
    }
}

void VfxController::Update(const engine::FrameClock& clock) {
    Step(clock.DeltaTime());
}

void VfxController::Finish() {
    _state = State::Idle;
    _fadeLeft = 0.0f;
    if (_onStopped) {
        // The state is Idle and the member empty before the call, so the callback can play this
        // effect again and register a new waiter without it being wiped afterwards.
        std::function<void()> callback = std::move(_onStopped);
        _onStopped = nullptr;
        callback();
    }
}

void VfxController::SetColor(engine::Color color) {
    // _hasTint is asked too because _color starts as all zeros: a first tint of that very colour
    // still has to count.
    if (ExcludeFromColorTinting || (_hasTint && color == _color)) {
        return;
    }
    _color = color;
    _hasTint = true;
    ++_tintChanges;
}

void VfxController::SetRandomSeed(engine::Random& random) {
    _seed = static_cast<uint32_t>(random.Range(0, 1000000));
}

void VfxController::SetPosition(engine::Vector3 position) {
    if (Owner() == nullptr) {
        return;
    }
    engine::Transform& transform = Owner()->GetTransform();
    // Starts from the given position each time, so the offsets do not pile up over repeated calls.
    transform.SetPosition(position + WorldOffset);
    transform.SetLocalPosition(transform.LocalPosition() + LocalOffset);
}

engine::Vector3 VfxController::Position() const {
    return Owner() != nullptr ? Owner()->GetTransform().Position() : engine::Vector3{};
}

void VfxController::SetScale(float scale) {
    _scale = scale;
    if (Owner() != nullptr) {
        Owner()->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

float VfxController::Intensity() const {
    switch (_state) {
        case State::Playing:
            return 1.0f;
        case State::Stopping:
            return Template.fadeSeconds > 0.0f
                       ? std::clamp(_fadeLeft / Template.fadeSeconds, 0.0f, 1.0f)
                       : 0.0f;
        default:
            return 0.0f;
    }
}

}  // namespace VorlApp
