/*
 * Checks that a particle effect is a pure function of emitter, seed and age: nothing is stepped,
 * and each test draws one moment directly. The tests read either the particle count that Draw
 * returns or the commands it recorded, and rely on the emitter's default of 12 particles with
 * halos.
 */
#include "art/EffectParticles.h"

#include <gtest/gtest.h>

namespace VorlApp {
namespace {

using Emitter = EffectParticles::Emitter;

// Returns the number of particles, not of commands, as one particle can take several. The list is
// copied out only when the caller passes one.
int Drawn(const Emitter& e, uint32_t seed, float age, engine::DrawList* out = nullptr) {
    engine::DrawList list;
    const int n = EffectParticles::Draw(list, {100.0f, 100.0f}, e, seed, age, 1.0f);
    if (out != nullptr) {
        *out = list;
    }
    return n;
}

TEST(EffectParticles, TheSameSeedAndAgeThrowTheSameParticlesAnotherSeedOthers) {
    Emitter e;
    engine::DrawList a;
    engine::DrawList b;
    engine::DrawList c;
    Drawn(e, 7, 0.2f, &a);
    Drawn(e, 7, 0.2f, &b);
    Drawn(e, 8, 0.2f, &c);
    // Must hold before the loop, which indexes both lists by the size of the first.
    ASSERT_EQ(a.Commands().size(), b.Commands().size());
    for (size_t i = 0; i < a.Commands().size(); ++i) {
        EXPECT_EQ(a.Commands()[i].rect, b.Commands()[i].rect);
    }
    bool differs = false;
    // Another seed may draw a different number of commands, so the loop stops at the shorter list.
    // One differing rectangle is enough.
    for (size_t i = 0; i < a.Commands().size() && i < c.Commands().size(); ++i) {
        differs = differs || !(a.Commands()[i].rect == c.Commands()[i].rect);
    }
    EXPECT_TRUE(differs);
}

TEST(EffectParticles, ParticlesAreBornOverTheEmissionAndDieWithinTheirLifetime) {
    const struct {
        const char* name;
        float emitSeconds;
        float age;
        int expected;  // -1: some but not all
    } cases[] = {
        {"burst at once", 0.0f, 0.01f, 12},     {"burst after every life", 0.0f, 0.61f, 0},
        {"stream just begun", 1.2f, 0.05f, -1}, {"not yet begun", 0.0f, -0.5f, 0},
        {"stream long over", 1.2f, 2.0f, 0},
    };
    for (const auto& c : cases) {
        Emitter e;
        e.emitSeconds = c.emitSeconds;
        const int n = Drawn(e, 3, c.age);
        if (c.expected < 0) {
            // A stream 0.05 into its 1.2 seconds has released some of its particles but not all,
            // so only the bounds are checked and not an exact count.
            EXPECT_GT(n, 0) << c.name;
            EXPECT_LT(n, e.count) << c.name;
        } else {
            EXPECT_EQ(n, c.expected) << c.name;
        }
    }
}

TEST(EffectParticles, HalosAndTrailsAreDrawnOnlyWhenAsked) {
    Emitter plain;
    plain.halo = false;
    Emitter soft;
    Emitter streaked;
    streaked.trails = true;
    engine::DrawList a;
    engine::DrawList b;
    engine::DrawList c;
    Drawn(plain, 5, 0.1f, &a);
    Drawn(soft, 5, 0.1f, &b);
    Drawn(streaked, 5, 0.1f, &c);
    // One command for each of the 12 particles. The default halo adds a second, giving 24, and
    // trails add a third on top of it, giving 36.
    EXPECT_EQ(a.Commands().size(), 12u);
    EXPECT_EQ(b.Commands().size(), 24u);
    EXPECT_EQ(c.Commands().size(), 36u);
}

TEST(EffectParticles, RisingParticlesRiseAndFallingOnesFall) {
    for (float gravity : {-400.0f, 400.0f}) {
        Emitter e;
        // Without a starting speed only gravity moves the particles, so the side of the origin
        // they end on shows its direction. Y grows downwards: gravity -400 must leave them at or
        // above 0, and 400 below it.
        e.minSpeed = e.maxSpeed = 0.0f;
        e.halo = false;
        e.gravity = gravity;
        engine::DrawList list;
        EffectParticles::Draw(list, {0.0f, 0.0f}, e, 1, 0.3f, 1.0f);
        for (const auto& c : list.Commands()) {
            EXPECT_EQ(c.rect.Center().y > 0.0f, gravity > 0.0f);
        }
    }
}

}  // namespace
}  // namespace VorlApp
