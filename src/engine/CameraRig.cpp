/*
 * Computes one view per frame from several cameras. Step moves each camera through StepCamera,
 * takes the active one's state, mixes it with the view Activate saved while a blend runs, and adds
 * the shake last. The view before shake is kept apart, so that later blends start from it. Cameras
 * hold their target group by raw pointer, so a group must live as long as a camera that follows it
 * is stepped.
 */
#include "engine/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Smoothstep: the slope is zero at both ends, so a blend starts and stops gently; 0.25 becomes
// about 0.156 and 0.5 stays 0.5.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

LensView Lerp(const LensView& a, const LensView& b, float t) {
    return {a.center + (b.center - a.center) * t,
            a.orthographicSize + (b.orthographicSize - a.orthographicSize) * t};
}

}  // namespace

bool TargetGroup::Add(Vector2 position, float weight, float radius) {
    if (!Finite(position) || !std::isfinite(weight) || !std::isfinite(radius)) {
        return false;
    }
    // A negative weight or radius is stored as 0 and still counts as accepted; such a weight pulls
    // nothing.
    _members.push_back({position, std::max(weight, 0.0f), std::max(radius, 0.0f)});
    return true;
}

// Weighted mean: x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. The sums are
// doubles, so large float products do not overflow.
std::optional<Vector2> TargetGroup::Center() const {
    double sumX = 0.0;
    double sumY = 0.0;
    double total = 0.0;
    for (const Member& m : _members) {
        sumX += static_cast<double>(m.position.x) * m.weight;
        sumY += static_cast<double>(m.position.y) * m.weight;
        total += m.weight;
    }
    // Catches both an empty group and one whose weights are all 0, before the division.
    if (!(total > 0.0)) {
        return std::nullopt;
    }
    Vector2 center{static_cast<float>(sumX / total), static_cast<float>(sumY / total)};
    return Finite(center) ? std::optional<Vector2>(center) : std::nullopt;
}

// The farther side decides: around x = 3, a member at 0 with radius 1 needs 4, one at 4 with
// radius 1 only 2.
float TargetGroup::HalfWidth(Vector2 center) const {
    float half = 0.0f;
    for (const Member& m : _members) {
        if (m.weight > 0.0f) {
            half = std::max(half, std::fabs(m.position.x - center.x) + m.radius);
        }
    }
    return half;
}

void ImpulseShake::Add(Vector2 velocity) {
    if (!Finite(velocity) || (velocity.x == 0.0f && velocity.y == 0.0f)) {
        return;
    }
    // New impulses go to the back, so the front one is the oldest.
    if (_impulses.size() >= kMaxImpulses) {
        _impulses.erase(_impulses.begin());
    }
    _impulses.push_back({velocity, 0.0f});
}

void ImpulseShake::Step(float deltaSeconds) {
    const float dt = std::isfinite(deltaSeconds) ? std::max(deltaSeconds, 0.0f) : 0.0f;
    for (Impulse& impulse : _impulses) {
        impulse.age += dt;
    }
    // With the default settings an impulse leaves after five decay constants, at under 1 % of its
    // swing, so the removal does not show.
    std::erase_if(_impulses, [this](const Impulse& i) { return i.age >= durationSeconds; });
}

Vector2 ImpulseShake::Offset() const {
    Vector2 offset;
    // The floor keeps the division below away from zero.
    const float tau = std::max(decaySeconds, 1e-3f);
    for (const Impulse& impulse : _impulses) {
        // Starts at full swing along the velocity and rings down.
        const float swing = std::cos(2.0f * std::numbers::pi_v<float> * frequencyHz * impulse.age) *
                            std::exp(-impulse.age / tau);
        offset = offset + impulse.velocity * (gain * swing);
    }
    return Finite(offset) ? offset : Vector2{};
}

// Replacing keeps the camera's index, so the live camera stays live. A later Add can reallocate
// the vector and invalidate the returned reference.
VirtualCamera& CameraRig::Add(VirtualCamera camera) {
    for (VirtualCamera& existing : _cameras) {
        if (existing.name == camera.name) {
            existing = std::move(camera);
            return existing;
        }
    }
    _cameras.push_back(std::move(camera));
    if (_active < 0) {
        _active = 0;
    }
    return _cameras.back();
}

VirtualCamera* CameraRig::Find(const std::string& name) {
    for (VirtualCamera& camera : _cameras) {
        if (camera.name == name) {
            return &camera;
        }
    }
    return nullptr;
}

const VirtualCamera* CameraRig::Active() const {
    return _active >= 0 ? &_cameras[static_cast<std::size_t>(_active)] : nullptr;
}

bool CameraRig::Activate(const std::string& name, float blendSeconds) {
    for (std::size_t i = 0; i < _cameras.size(); ++i) {
        if (_cameras[i].name != name) {
            continue;
        }
        // Asking for the live camera again must not restart a blend under way.
        if (static_cast<int>(i) == _active) {
            return true;
        }
        _active = static_cast<int>(i);
        const bool blend = _viewValid && std::isfinite(blendSeconds) && blendSeconds > 0.0f;
        // Starting from the unshaken view keeps the shake from counting twice, and a switch in
        // mid-blend goes on from where the picture is.
        _blendFrom = _unshaken;
        _blendTime = 0.0f;
        _blendDuration = blend ? blendSeconds : 0.0f;
        return true;
    }
    return false;
}

void CameraRig::ForceReset() {
    for (VirtualCamera& camera : _cameras) {
        camera.stateValid = false;
    }
    // Also ends a running blend, and an Activate before the next Step cuts whatever its blend
    // time.
    _blendDuration = 0.0f;
    _viewValid = false;
}

LensView CameraRig::StepCamera(VirtualCamera& camera, float deltaSeconds, float aspect) {
    LensView target;
    target.center = camera.position;
    if (camera.follow != nullptr) {
        if (std::optional<Vector2> center = camera.follow->Center()) {
            target.center = *center + camera.offset;
        }
    }
    target.orthographicSize = camera.orthographicSize;
    if (camera.portraitSize > 0.0f) {
        target.orthographicSize = camera.portraitSize;
        if (std::isfinite(aspect) && aspect > 0.0f && aspect < 1.0f) {
            // Size 5 at aspect 0.5 becomes 10, whose half width is 10 * 0.5 = 5 again.
            target.orthographicSize = camera.portraitSize / aspect;
        }
    }
    LensView next = target;
    if (camera.stateValid && camera.damping > 0.0f && deltaSeconds > 0.0f) {
        // The exponential makes easing towards a fixed target independent of frame rate: two steps
        // of 0.25 s leave the same remainder as one of 0.5 s.
        const float t = 1.0f - std::exp(-deltaSeconds / camera.damping);
        next = Lerp(camera.state, target, t);
    } else if (camera.stateValid && deltaSeconds <= 0.0f) {
        next = camera.state;
    }
    if (camera.lockX) {
        next.center.x = camera.lockedX;
    }
    if (camera.lockY) {
        next.center.y = camera.lockedY;
    }
    // The state feeds the next step's easing, so a NaN stored here would persist; the previous
    // state is used instead, if there is one.
    if (!Finite(next.center) || !std::isfinite(next.orthographicSize) ||
        next.orthographicSize <= 0.0f) {
        next = camera.stateValid ? camera.state : LensView{camera.position, 7.0f};
    }
    camera.state = next;
    camera.stateValid = true;
    return next;
}

LensView CameraRig::Step(float deltaSeconds, float aspect) {
    const float dt = std::isfinite(deltaSeconds) ? std::max(deltaSeconds, 0.0f) : 0.0f;
    LensView live = _view;
    for (std::size_t i = 0; i < _cameras.size(); ++i) {
        // Cameras that are not live step too, so one activated later has already caught up with
        // its target.
        LensView state = StepCamera(_cameras[i], dt, aspect);
        if (static_cast<int>(i) == _active) {
            live = state;
        }
    }
    if (IsBlending()) {
        _blendTime += dt;
        // The blend heads for the live camera's current state, which may itself be moving; Ease
        // clamps, so the last step lands on it exactly.
        live = Lerp(_blendFrom, live, Ease(_blendTime / _blendDuration));
    }
    _unshaken = live;
    _shake.Step(dt);
    _view = live;
    _view.center = _view.center + _shake.Offset();
    _viewValid = true;
    return _view;
}

}  // namespace engine
