#pragma once

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

// The talents' own pictures: one for every talent the game ships, and a plain one for any
// talent added later. Each is a picture of what the talent acts on (a Jelly, a coin, a card,
// the Zap) with a badge of how it changes it.
enum class TalentIcon {
    Generic,
    JellyDamage,
    JellyHealth,
    JellyAttackSpeed,
    Restock,
    GoldPerCoin,
    CardCost,
    CardForFree,
    LevelPlus1,
    LevelPlus2,
    InitialCardLevel,
    ZapMaxEnergy,
    ZapRecharge,
    ZapTriggerRate,
    AutoZap,
};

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
    static void Talent(engine::DrawList& list, const engine::ui::Rect& box, TalentIcon icon,
                       float alpha = 1.0f);
    // `progress` 0..1: the ring grows and fades.
    static void Burst(engine::DrawList& list, const engine::ui::Rect& box, float progress,
                      engine::Color color);
    // Two Jellies becoming one: a flash, a ring of goo, droplets thrown out that fall back, and
    // stars, over `progress` 0..1 (nothing outside it).
    static void MergeBurst(engine::DrawList& list, const engine::ui::Rect& box, float progress,
                           engine::Color color);
};

}  // namespace VorlApp
