#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Vector.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

// How a floating battle text moves. Each type is also the name of the text's animation
// ("Alert", "Hit", "Crit", "OverTime", "Collect", "Zap"). The numbers are fixed: scenes and
// recorded plays refer to them.
enum class BattleTextType : int32_t {
    Alert = 0,
    Hit = 1,
    Crit = 2,
    OverTime = 3,
    Collect = 4,
    Zap = 5
};

// The colours of a battle text, by what it tells: the element that hit a Bot, a hurt Jelly, a
// heal, gold. The numbers are fixed as above.
enum class BattleTextTint : int32_t {
    Physical = 0,
    Fire = 1,
    Poison = 2,
    HurtHero = 3,
    Heal = 4,
    Gold = 5,
    Ice = 6,
    Zap = 7,
};

// The battle's side of the floating texts: the battle shows a number over a unit (a hit, a
// heal, the gold a Bot dropped); the HUD, which floats and fades the texts, implements it.
class BattleTextSink {
public:
    virtual ~BattleTextSink() = default;
    // `text` at `worldPosition` (taken now: the text does not follow `worldObject`, which only
    // tells whose number it is).
    virtual void Show(BattleTextType type, BattleTextTint tint, std::string_view text,
                      const engine::SceneObject* worldObject, engine::Vector3 worldPosition) = 0;
};

}  // namespace VorlApp
