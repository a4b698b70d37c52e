#pragma once

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// The small pictures of the game, drawn from shapes: coins, potions, the time reward ticket,
// the wrapped card of a buy button, a padlock, and the spark ring of a merge.
class IconArt {
public:
    static void Coin(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    static void Bolt(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    static void Gem(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    static void Potion(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    static void TimeReward(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    static void Gift(engine::DrawList& list, const engine::ui::Rect& box, int level,
                     float alpha = 1.0f);
    static void Lock(engine::DrawList& list, const engine::ui::Rect& box, float alpha = 1.0f);
    // `progress` 0..1: the ring grows and fades.
    static void Burst(engine::DrawList& list, const engine::ui::Rect& box, float progress,
                      engine::Color color);
};

}  // namespace VorlApp
