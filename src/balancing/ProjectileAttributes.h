#pragma once

#include <string>

namespace VorlApp {

struct AudioEvent;

// A projectile kind: its template, how it flies and how fast.
enum class ProjectileMovementType : int { Straight = 0, Trajectory = 1 };

struct ProjectileAttributes {
    std::string name;
    std::string Prefab;  // projectile template resource
    ProjectileMovementType MovementType = ProjectileMovementType::Straight;
    float Speed = 0.0f;
    bool AutoRotate = false;
    // Sounds of its template, each optional.
    const AudioEvent* Sfx_Shoot = nullptr;
    const AudioEvent* Sfx_HitObstacle = nullptr;
    const AudioEvent* Sfx_HitUnit = nullptr;
};

}  // namespace VorlApp
