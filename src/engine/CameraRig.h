#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Vector.h"

namespace engine {

// A small 2-D camera rig: virtual cameras that frame a point or a weighted group of targets
// with a lens size, a rig that blends from one camera to the next, axis locks, portrait
// adaptation and impulse shake that dies away. It only computes where the camera looks; the
// client turns that into a picture.

// What a camera frames: the centre of the view and half its height, in world units.
struct LensView {
    Vector2 center;
    float orthographicSize = 7.0f;
};

// Points the framing follows, each pulling by its weight; a radius keeps room around a point.
class TargetGroup {
public:
    struct Member {
        Vector2 position;
        float weight = 1.0f;
        float radius = 0.0f;
    };

    void Clear() { _members.clear(); }
    // Members with a non-finite position, weight or radius are refused (false).
    bool Add(Vector2 position, float weight, float radius);
    const std::vector<Member>& Members() const { return _members; }
    // The weighted centre; none when no member weighs anything.
    std::optional<Vector2> Center() const;
    // Half the width the weighted members span around `center`, radii included; 0 when empty.
    float HalfWidth(Vector2 center) const;

private:
    std::vector<Member> _members;
};

struct VirtualCamera {
    std::string name;
    // Where it looks when it follows nothing (or its group is empty).
    Vector2 position;
    // The lens: half the framed height. With `portraitSize` above 0 the lens follows the
    // screen instead: that size on wide screens, divided by the aspect on tall ones, so the
    // framed width stays the same.
    float orthographicSize = 7.0f;
    float portraitSize = 0.0f;
    // The framing body: the group it keeps in view, an offset from the group's centre, and how
    // many seconds it takes to close most (63 %) of the way to it (0: at once).
    const TargetGroup* follow = nullptr;
    Vector2 offset;
    float damping = 0.0f;
    // Axis locks, applied after the body: a locked axis stays at its fixed value.
    bool lockX = false;
    bool lockY = false;
    float lockedX = 0.0f;
    float lockedY = 0.0f;

    // Its own state from the last step; invalid cuts straight to the target.
    LensView state;
    bool stateValid = false;
};

// Shake made of impulses: each one swings the camera along its velocity and dies away.
class ImpulseShake {
public:
    // World units the camera swings per unit of impulse velocity.
    float gain = 1.0f;
    float frequencyHz = 11.0f;
    // Time constant of the decay, and when an impulse is dropped altogether.
    float decaySeconds = 0.12f;
    float durationSeconds = 0.6f;
    // Impulses at once; the oldest goes first.
    static constexpr std::size_t kMaxImpulses = 16;

    // Non-finite velocities are ignored.
    void Add(Vector2 velocity);
    void Step(float deltaSeconds);
    Vector2 Offset() const;
    bool Quiet() const { return _impulses.empty(); }
    void Clear() { _impulses.clear(); }

private:
    struct Impulse {
        Vector2 velocity;
        float age = 0.0f;
    };
    std::vector<Impulse> _impulses;
};

class CameraRig {
public:
    // Adds a camera (or replaces the one of that name); the first one added goes live.
    VirtualCamera& Add(VirtualCamera camera);
    VirtualCamera* Find(const std::string& name);
    // Makes the camera live, blending from the current view over `blendSeconds` (0 cuts).
    // False when there is no such camera.
    bool Activate(const std::string& name, float blendSeconds);
    // Every camera forgets its state: the next step cuts instead of easing.
    void ForceReset();

    // One frame for a screen of `aspect` (width over height): moves the cameras, the blend and
    // the shake, and returns the view, shake included. Never returns a non-finite value.
    LensView Step(float deltaSeconds, float aspect);

    const VirtualCamera* Active() const;
    bool IsBlending() const { return _blendDuration > 0.0f && _blendTime < _blendDuration; }
    ImpulseShake& Shake() { return _shake; }
    const LensView& View() const { return _view; }

    static LensView StepCamera(VirtualCamera& camera, float deltaSeconds, float aspect);

private:
    std::vector<VirtualCamera> _cameras;
    int _active = -1;
    LensView _blendFrom;
    float _blendTime = 0.0f;
    float _blendDuration = 0.0f;
    LensView _unshaken;
    LensView _view;
    bool _viewValid = false;
    ImpulseShake _shake;
};

}  // namespace engine
