#pragma once

#include "engine/Vector.h"

namespace VorlApp {

// A ballistic arc from a source to a target under gravity: the smallest launch speed that
// reaches the target (at least the speed constraint), then the high or the low angle for it.
// x and z blend linearly over the flight; y follows the parabola.
class Trajectory {
public:
    struct Calculation {
        float a = 0.0f;  // launch angle, radians
        float aSin = 0.0f;
        float v = 0.0f;
        float g_half = 0.0f;
        float v_mul_aSin = 0.0f;
        float duration = 0.0f;
    };
    struct Constraints {
        float aMin = -6.2831853f;
        float vMin = 1.0f;
    };

    Calculation calculation;
    Constraints constraints;
    float g = 9.81f;
    float time = 0.0f;
    engine::Vector3 source{};
    engine::Vector3 target{};

    void startTrajectory(engine::Vector3 source, engine::Vector3 target, bool highElevation,
                         float g);
    // Takes the solution and end points of `other` and starts from time 0.
    void InitFrom(const Trajectory& other);
    void Update(float timeStep) { time += timeStep; }
    // t < 0: the current time.
    engine::Vector3 getPosition(float t) const;
    engine::Vector3 getClampedPosition(float t) const;
    // By progress p in [0, 1] of the flight time.
    engine::Vector3 GetPositionLinear(float p) const;
    float getProgress() const;
    bool isDone() const;
    void setConstraints(float aMin, float vMin);
};

}  // namespace VorlApp
