#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "balancing/UnitType.h"
#include "engine/Color.h"
#include "engine/Vector.h"

namespace VorlApp {

// What the battle area draws of the running fight in one frame, in battlefield units (x to the
// right, y up, z into the screen), read from the battle by BattleSnapshotReader. A plain record,
// so the drawing can be tested without a battle and a battle without the drawing.
struct BattleSnapshot {
    struct Fighter {
        UnitType type = UnitType::Jelly;
        int level = 1;
        // Where the unit's body is centred (its pelvis).
        engine::Vector3 position;
        // The body's radius (the Zap hits inside it).
        float radius = 0.5f;
        // Health over max health, 0..1.
        float health = 1.0f;
        bool enemy = false;
        bool boss = false;
        // A Jelly knocked out (health 0, still on its slot).
        bool knockedOut = false;
        // 1 standing; falls to 0 while the unit's dying sequence runs.
        float fade = 1.0f;
        // 0..1 just after a hit.
        float hitFlash = 0.0f;
        // The width (against a unit's usual one) of the patch of shade under the unit; 0:
        // none, the picture's own shadow is drawn.
        float groundBlob = 0.0f;
        // Keeps a unit's idle bounce steady from frame to frame.
        int seed = 0;
        // The unit's own health gauge (HealthSlider), when its object carries one and it shows.
        bool slider = false;
        float sliderValue = 1.0f;
        engine::Color sliderColor = engine::Color::White();
    };

    struct Shot {
        engine::Vector3 position;
        engine::Vector3 from;
        bool enemy = false;
        engine::Color color = engine::Color::White();
    };

    // A visual effect of the battle: spawn, upgrade, death, gold drop, Zap, heal.
    struct Glow {
        enum class Kind { Spawn, Upgrade, Death, GoldDrop, Zap, Heal, Hit, Other };
        Kind kind = Kind::Other;
        engine::Vector3 position;
        // 1 while it plays; falls to 0 as it dies out.
        float strength = 1.0f;
        // Seconds since it started, for the rings that grow.
        float age = 0.0f;
        engine::Color color = engine::Color::White();
        // The effect's particle seed: the same effect throws the same particles every frame.
        uint32_t seed = 0;
    };

    // How the formations stand: each front is `frontX` from the middle (x = 0), a formation is
    // `formationDepth` deep, its rows `rowDepth` apart in z, and the Bot line starts its march
    // `marchDistance` further right.
    float frontX = 9.0f;
    float formationDepth = 1.4f;
    float rowDepth = 1.2f;
    float marchDistance = 14.0f;

    // How the battle camera frames the fight: the framed centre (battlefield x and y; the
    // resting frame looks at (0, 0)), the zoom against the resting frame (1 or more, so the
    // scenery always fills the area) and the shake (battlefield units). The picture never
    // moves further than the zoom leaves room for.
    struct View {
        engine::Vector2 center;
        float zoom = 1.0f;
        engine::Vector2 shake;
    };
    View view;

    std::vector<Fighter> fighters;
    std::vector<Shot> shots;
    std::vector<Glow> glows;
    // A coin a Bot dropped: lying where it fell (bouncing up by `lift` battlefield units) or,
    // with `flight` above 0, on its way to the gold counter (1: arrived).
    struct Coin {
        engine::Vector3 position;
        float lift = 0.0f;
        float flight = 0.0f;
        float age = 0.0f;
        int seed = 0;
    };
    std::vector<Coin> coins;
    // Where the Jellies' formation places stand, front first: a Jelly joining the fight takes
    // the first one no Jelly stands on.
    std::vector<engine::Vector3> jellyPlaces;
};

}  // namespace VorlApp
