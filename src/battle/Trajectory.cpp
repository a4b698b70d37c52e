/*
 * Solves a ballistic shot once and then answers where it is at a given time. startTrajectory fills
 * in launch speed, angle and duration, which the position and progress methods read, so it or
 * InitFrom must run first. Update moves the clock that getProgress and isDone compare with the
 * duration.
 */
#include "battle/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VorlApp {

void Trajectory::startTrajectory(engine::Vector3 from, engine::Vector3 to, bool highElevation,
                                 float gravity) {
    source = from;
    target = to;
    g = gravity;
    time = 0.0f;
    calculation = Calculation{};
    const float dy = to.y - from.y;
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float vMin = constraints.vMin;
    // Without gravity no arc exists: the shot flies straight at the constraint's speed.
    const float gSafe = g > 1e-6f ? g : 1e-6f;
    float a = 0.0f;
    float v = 0.0f;
    float duration = 0.0f;
    if (d > 0.0f) {
        const float slope = dy / d;
        // The least speed that reaches the target. For d = 10, dy = 0 and g = 10 it is 10; then x
        // = 1, q = 0, the angle is 45 degrees and the flight lasts about 1.41 s.
        v = std::max(std::sqrt(d * gSafe * (slope + std::sqrt(slope * slope + 1.0f))), vMin);
        const float x = v * v / (d * gSafe);
        // At the least speed q is zero, and rounding could push it below, where the square root is
        // not a number.
        const float q = std::max(0.0f, x * x - (v * v * 2.0f * dy / (d * d * gSafe) + 1.0f));
        const float tanA = highElevation ? x + std::sqrt(q) : x - std::sqrt(q);
        a = std::atan(tanA);
        duration = d / (v * std::cos(a));
    } else if (dy <= 0.0f) {
        v = vMin;
        a = -std::numbers::pi_v<float> / 2.0f;
        const float vg = v / gSafe;
        // Straight down: with v = 10, g = 10 and dy = -15 this gives -1 + 2 = 1 s.
        duration = -vg + std::sqrt(vg * vg - 2.0f * dy / gSafe);
    } else {
        v = std::sqrt(2.0f * gSafe * dy);
        a = std::numbers::pi_v<float> / 2.0f;
        if (v < vMin) {
            v = vMin;
            const float vg = v / gSafe;
            // A faster shot than needed passes the target height twice; this is the first, rising
            // pass.
            duration = vg - std::sqrt(std::max(0.0f, vg * vg - 2.0f * dy / gSafe));
        } else {
            duration = v / gSafe;
        }
    }
    calculation.a = a;
    calculation.aSin = std::sin(a);
    calculation.v = v;
    calculation.g_half = g / 2.0f;
    calculation.v_mul_aSin = v * calculation.aSin;
    calculation.duration = duration;
}

void Trajectory::InitFrom(const Trajectory& other) {
    calculation = other.calculation;
    constraints = other.constraints;
    g = other.g;
    source = other.source;
    target = other.target;
    time = 0.0f;
}

engine::Vector3 Trajectory::getPosition(float t) const {
    if (t < 0.0f) {
        t = time;
    }
    // The blend stops at the target but y does not: past the duration the height keeps falling.
    const float blend =
        calculation.duration > 0.0f ? std::clamp(t / calculation.duration, 0.0f, 1.0f) : 1.0f;
    return {source.x + (target.x - source.x) * blend,
            source.y + t * (calculation.v_mul_aSin - t * calculation.g_half),
            source.z + (target.z - source.z) * blend};
}

engine::Vector3 Trajectory::getClampedPosition(float t) const {
    // Replaced before the clamp, which would turn a negative t into 0, the source.
    if (t < 0.0f) {
        t = time;
    }
    return getPosition(std::clamp(t, 0.0f, std::max(calculation.duration, 0.0f)));
}

engine::Vector3 Trajectory::GetPositionLinear(float p) const {
    // A negative time would mean the current time to getPosition.
    return getPosition(std::max(0.0f, p * calculation.duration));
}

float Trajectory::getProgress() const {
    // A flight of no length (source on target) is over at once.
    if (!(calculation.duration > 0.0f)) {
        return 1.0f;
    }
    return std::clamp(time / calculation.duration, 0.0f, 1.0f);
}

bool Trajectory::isDone() const {
    return getProgress() == 1.0f;
}

void Trajectory::setConstraints(float aMin, float vMin) {
    constraints.aMin = aMin;
    constraints.vMin = vMin;
}

}  // namespace VorlApp
