#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "art/BattleSnapshot.h"

namespace VorlApp {

class BattleController;
class BattleManager;
struct Player;
class Unit;
class VfxController;
class VfxPool;

// Reads the running fight into a BattleSnapshot once per frame for the battle area: the live
// units with their health, the dying ones fading, the projectiles and the effects that play.
// (The floating numbers go from the battle straight to the HUD's texts.)
class BattleSnapshotReader {
public:
    // The effect template names of the battle scene, to tell a spawn glow from a gold drop.
    // Names not listed here are guessed from the words in them ("Zap", "Gold", ...).
    struct EffectNames {
        std::string playerSpawn, playerUpgrade, playerDestroy, enemySpawn, enemyDestroy,
            bossDestroy, goldDrop, zap, autoZap, heal;
    };

    // Fills `out` from the controller's current manager (and its scene's effect names and
    // effect pool). False, with `out` left alone, while no battle runs.
    bool Read(const BattleController* controller, float deltaSeconds, BattleSnapshot& out);
    // The same from a manager alone; `effects` is the pool the battle plays its effects from
    // (none: only those below the manager's effect root).
    void Read(const BattleManager& manager, const EffectNames& names, float deltaSeconds,
              BattleSnapshot& out, const VfxPool* effects = nullptr);
    // Forgets the units it knew (a new battle begins).
    void Reset();
    // Jellies knocked out on their battle slot have left the fight; they lie on the free
    // places of their formation until they are healed, so the battle does not look deserted.
    // Nothing while a Jelly is still going through its dying sequence.
    static void AddKnockedOutJellies(const BattleController& controller, const Player& player,
                                     BattleSnapshot& out);

    static BattleSnapshot::Glow::Kind KindOf(const std::string& templateName,
                                             const EffectNames& names);

private:
    struct Known {
        int level = 1;
        int seed = 0;
        bool seen = false;
    };

    void ReadEffects(const BattleManager& manager, const EffectNames& names, const VfxPool* effects,
                     BattleSnapshot& out);

    const BattleManager* _manager = nullptr;
    std::unordered_map<const Unit*, Known> _known;
    int _nextSeed = 1;
};

}  // namespace VorlApp
