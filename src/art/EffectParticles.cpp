/*
 * Draws a burst of particles without storing any: in every frame each particle's birth, life,
 * direction, speed and size are worked out afresh from the seed, its number and the emitter. The
 * same arguments therefore give the same picture, and a caller animates by passing a growing age
 * with an unchanged seed.
 */
#include "art/EffectParticles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VorlApp {

namespace {

// A fixed scatter from the seed and the particle's number.
float Hash01(uint32_t seed, uint32_t n, uint32_t salt) {
    // The salt gives one particle several unrelated numbers: 1 for life, 2 angle, 3 speed, 4 size.
    uint32_t h = seed * 0x9E3779B1u ^ (n + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 inclusive.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace

int EffectParticles::Draw(engine::DrawList& list, engine::ui::Vec2 origin, const Emitter& e,
                          uint32_t seed, float age, float alpha) {
    // Written as negations so that NaN is refused too.
    if (!(alpha > 0.0f) || !(age >= 0.0f) || e.count <= 0 || !(e.lifetime > 0.0f)) {
        return 0;
    }
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    const int count = std::min(e.count, 256);
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<uint32_t>(i);
        // With 4 particles over 1 second the births are 0, 0.25, 0.5 and 0.75.
        const float birth = e.emitSeconds > 0.0f
                                ? e.emitSeconds * static_cast<float>(i) / static_cast<float>(count)
                                : 0.0f;
        const float life = e.lifetime * (0.6f + 0.4f * Hash01(seed, n, 1));
        const float t = age - birth;
        if (t < 0.0f || t >= life) {
            continue;
        }
        const float angle = (e.direction + (Hash01(seed, n, 2) - 0.5f) * e.spread) * kDegrees;
        const float speed = e.minSpeed + (e.maxSpeed - e.minSpeed) * Hash01(seed, n, 3);
        const engine::ui::Vec2 velocity{std::cos(angle) * speed, -std::sin(angle) * speed};
        const engine::ui::Vec2 at{origin.x + velocity.x * t,
                                  origin.y + velocity.y * t + 0.5f * e.gravity * t * t};
        const float left = 1.0f - t / life;
        const float radius = e.size * (0.6f + 0.4f * Hash01(seed, n, 4)) * (0.35f + 0.65f * left);
        // Full strength until 37.5 % of the life is gone, then a linear fade.
        const engine::Color color = e.color.Faded(alpha * std::min(1.0f, left * 1.6f));
        if (e.trails) {
            // The streak never reaches back past the birth.
            const float back = std::min(t, 0.06f);
            const engine::ui::Vec2 tail{at.x - velocity.x * back,
                                        at.y - (velocity.y + e.gravity * t) * back};
            list.Line(tail, at, color.Faded(0.5f), std::max(1.0f, radius));
        }
        if (e.halo) {
            list.FillCircle(at, radius * 2.4f, color.Faded(0.22f));
        }
        list.FillCircle(at, radius, color);
        ++drawn;
    }
    return drawn;
}

}  // namespace VorlApp
