#pragma once

namespace engine {
class FrameClock;
class Random;
}  // namespace engine
namespace VorlLib {
class EffectHandler;
}

namespace VorlApp {

class BattleManager;
class CoinPickups;
class GameData;
class BattleTextSink;
class GameEvent;
class UnitHealthBarSink;

// What the simulation step tells every unit each frame: the fight is on (RunEncounter), paused
// between waves (Idle) or the enemy line is marching in (Advance).
enum class BattleState : int { RunEncounter = 0, Idle = 1, Advance = 2 };

// Shared by the battle's manager, every unit and every projectile. Units and projectiles
// tolerate a missing manager (it clears itself here when it goes) and a missing random source
// (they then draw from a private fixed-seed one).
struct BattleContext {
    GameData* gameData = nullptr;
    BattleManager* manager = nullptr;
    VorlLib::EffectHandler* effects = nullptr;
    // The HUD's health bars and floating texts; none while no HUD shows this battle (the
    // headless simulator, most tests). The HUD binds itself here.
    UnitHealthBarSink* healthBars = nullptr;
    BattleTextSink* battleTexts = nullptr;
    // The coins the player sees of the gold that defeated Bots paid (none without a window).
    CoinPickups* coins = nullptr;
    GameEvent* PrimaryAttack = nullptr;
    GameEvent* SecondaryAttack = nullptr;
    // Every draw of the battle (units, effects, encounters, the Zap) comes from here, so a
    // seeded battle replays exactly.
    engine::Random* random = nullptr;
    // The frame clock of the battle: projectiles fly by its scaled time, hit flashes and
    // cooldowns that must run during pauses by its unscaled time. The manager sets it.
    const engine::FrameClock* clock = nullptr;
};

}  // namespace VorlApp
