#pragma once

#include <string>

namespace VorlApp {

// A projectile kind: its template, how it flies and how fast.
struct ProjectileAttributes {
    enum class MovementType : int { Straight = 0, Trajectory = 1 };

    std::string name;
    std::string Prefab;  // projectile template resource
    MovementType Movement = MovementType::Straight;
    float Speed = 0.0f;
    bool AutoRotate = false;
};

}  // namespace VorlApp
