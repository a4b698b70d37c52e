#pragma once

#include <string>

namespace VorlApp {

struct ProjectileAttributes;

// A volley: NumProjectiles shots of one projectile spread over TotalAngle degrees.
struct BulletPattern {
    std::string name;
    const ProjectileAttributes* Projectile = nullptr;
    bool Symmetrical = false;
    bool IgnoreUnitRotation = false;
    int NumProjectiles = 1;
    float TotalAngle = 0.0f;
};

}  // namespace VorlApp
