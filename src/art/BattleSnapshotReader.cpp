/*
 * Turns the live state of a running battle into the plain record the drawing works from. The
 * controller's Read copies the configured effect names, hands over to the manager's Read, which
 * refills fighters, shots and glows, and then replaces the default formation measures with ones
 * taken from the real slots. AddKnockedOutJellies works on the fighters already in the record, so
 * it has to come after a Read of the same frame. Between frames only the manager last read and a
 * small memory per unit, its seed and last level, are kept. That memory is keyed by unit address,
 * which is why it is pruned on every read and dropped when the manager changes.
 */
#include "art/BattleSnapshotReader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "balancing/UnitBalancing.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/GroundBlob.h"
#include "battle/HealthSlider.h"
#include "battle/Projectile.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "battle/UnitFormation.h"
#include "battle/UnitPositionProvider.h"
#include "core/Player.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "presentation/VfxController.h"
#include "presentation/VfxPool.h"

namespace VorlApp {

namespace {

using Glow = BattleSnapshot::Glow;

// Without a positive maximum there is nothing to divide by, so the bar is simply full for health
// above zero and empty otherwise. The clamp keeps health above the maximum at 1 and negative
// health at 0.
float Ratio(const VorlLib::BigInt& health, const VorlLib::BigInt& maxHealth) {
    if (!(maxHealth > VorlLib::BigInt(0))) {
        return health > VorlLib::BigInt(0) ? 1.0f : 0.0f;
    }
    double r = VorlLib::BigInt::Divide(health, maxHealth).ToDouble();
    return static_cast<float>(std::clamp(r, 0.0, 1.0));
}

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

}  // namespace

// The battle's configured names decide first; only a name that matches none of them is judged by
// the words in it, with case mattering. The word tests run in a fixed order and the first match
// wins, so "ZapHit" is a Zap and "CoinSpawn" a GoldDrop. Moving a test changes how such mixed
// names are drawn.
Glow::Kind BattleSnapshotReader::KindOf(const std::string& name, const EffectNames& names) {
    if (name.empty()) {
        return Glow::Kind::Other;
    }
    // If two roles are configured with the same effect name, the earlier entry here decides the
    // kind.
    const std::pair<const std::string*, Glow::Kind> exact[] = {
        {&names.zap, Glow::Kind::Zap},
        {&names.autoZap, Glow::Kind::Zap},
        {&names.goldDrop, Glow::Kind::GoldDrop},
        {&names.heal, Glow::Kind::Heal},
        {&names.playerUpgrade, Glow::Kind::Upgrade},
        {&names.playerSpawn, Glow::Kind::Spawn},
        {&names.enemySpawn, Glow::Kind::Spawn},
        {&names.playerDestroy, Glow::Kind::Death},
        {&names.enemyDestroy, Glow::Kind::Death},
        {&names.bossDestroy, Glow::Kind::Death},
    };
    for (const auto& [known, kind] : exact) {
        if (!known->empty() && *known == name) {
            return kind;
        }
    }
    if (Contains(name, "Zap")) {
        return Glow::Kind::Zap;
    }
    if (Contains(name, "Gold") || Contains(name, "Coin")) {
        return Glow::Kind::GoldDrop;
    }
    if (Contains(name, "Heal")) {
        return Glow::Kind::Heal;
    }
    if (Contains(name, "Upgrade")) {
        return Glow::Kind::Upgrade;
    }
    if (Contains(name, "Hit") || Contains(name, "Impact")) {
        return Glow::Kind::Hit;
    }
    if (Contains(name, "Spawn")) {
        return Glow::Kind::Spawn;
    }
    if (Contains(name, "Destroy") || Contains(name, "Disappear") || Contains(name, "Death") ||
        Contains(name, "Die")) {
        return Glow::Kind::Death;
    }
    return Glow::Kind::Other;
}

// The seed counter is left running, so units of the next battle don't start again from seeds
// already handed out.
void BattleSnapshotReader::Reset() {
    _manager = nullptr;
    _known.clear();
}

// Returns false and leaves `out` as it was when there is no battle to read. Losing the manager
// also clears the memory, so a later manager created at the same address is not mistaken for the
// old one.
bool BattleSnapshotReader::Read(const BattleController* controller, float deltaSeconds,
                                BattleSnapshot& out) {
    const BattleManager* manager = controller != nullptr ? controller->Manager() : nullptr;
    if (manager == nullptr) {
        if (_manager != nullptr) {
            Reset();
        }
        return false;
    }
    EffectNames names;
    names.playerSpawn = controller->Vfx_PlayerUnitSpawn;
    names.playerUpgrade = controller->Vfx_PlayerUnitUpgrade;
    names.playerDestroy = controller->Vfx_PlayerUnitDisappear;
    names.enemySpawn = controller->Vfx_EnemyUnitSpawn;
    names.enemyDestroy = controller->Vfx_EnemyUnitDisappear;
    names.bossDestroy = controller->Vfx_EnemyBossDisappear;
    names.goldDrop = controller->Vfx_GoldDrop;
    names.zap = controller->Vfx_Zap;
    names.autoZap = controller->Vfx_AutoZap;
    names.heal = controller->Vfx_Heal;
    // Has to run before the slots are measured: it writes the default layout into the same fields
    // and would overwrite the measured values.
    Read(*manager, names, deltaSeconds, out, controller->Effects);
    // The Jellies' slots stand still: they tell where the fronts are and how deep a formation
    // is, whatever layout the scene chose.
    if (const UnitPositionProvider* positions = controller->PositionProvider) {
        // Distances are taken from the middle line, whichever side the slots are on. Slots at x -9
        // and -10.4 give a front of 9 and a depth of 1.4.
        float front = 0.0f;
        float back = 0.0f;
        float nearRow = 0.0f;
        float farRow = 0.0f;
        bool any = false;
        out.jellyPlaces.clear();
        for (const engine::Transform* slot : positions->GetPlayerTransforms()) {
            if (slot == nullptr) {
                continue;
            }
            engine::Vector3 p = slot->Position();
            out.jellyPlaces.push_back(p);
            float d = std::fabs(p.x);
            // The first slot sets all four bounds; starting from the zeros instead would pin the
            // front at 0.
            front = any ? std::min(front, d) : d;
            back = any ? std::max(back, d) : d;
            nearRow = any ? std::min(nearRow, p.z) : p.z;
            farRow = any ? std::max(farRow, p.z) : p.z;
            any = true;
        }
        // With no slots, or one standing right on the middle line, the default layout stays in
        // place. A spread of 0.01 or less likewise keeps the default depth, so a single column or
        // row doesn't flatten the formation to nothing.
        if (any && front > 0.0f) {
            out.frontX = front;
            if (back - front > 0.01f) {
                out.formationDepth = back - front;
            }
            if (farRow - nearRow > 0.01f) {
                out.rowDepth = farRow - nearRow;
            }
        }
    }
    return true;
}

void BattleSnapshotReader::Read(const BattleManager& manager, const EffectNames& names,
                                float deltaSeconds, BattleSnapshot& out, const VfxPool* effects) {
    // Unit addresses remembered from another manager mean nothing here.
    if (_manager != &manager) {
        Reset();
        _manager = &manager;
    }
    UnitFormation::Layout layout;
    // The gap runs from front to front while frontX counts from the middle, so a gap of 18 gives
    // 9.
    out.frontX = layout.FrontGap * 0.5f;
    out.formationDepth = layout.Depth;
    out.rowDepth = layout.RowDepth;
    out.marchDistance = layout.MarchDistance;

    out.fighters.clear();
    std::set<const Unit*> present;
    for (const Unit* unit : manager.Units()) {
        if (unit == nullptr || unit->Attributes() == nullptr) {
            continue;
        }
        present.insert(unit);
        Known& known = _known[unit];
        // A seed is given once, on first sight, and then stays with the unit, since the film
        // matches a unit's health from frame to frame by it.
        if (!known.seen) {
            known.seen = true;
            known.seed = _nextSeed++;
        }
        // A dying unit has lost its saved record: it keeps the level it was last seen with.
        if (const auto* record = unit->UnitSaveData()) {
            known.level = record->level;
        }
        const CoreAttributes& core = unit->Attributes()->core;
        BattleSnapshot::Fighter f;
        f.type = unit->type();
        f.level = known.level;
        f.position = unit->PelvisPosition();
        f.enemy = unit->InitialFaction() == UnitFaction::Enemy;
        f.health = Ratio(core.health, core.maxHealth);
        // Only the Jelly side can be knocked out; an enemy at zero health is shown through its
        // fade instead.
        f.knockedOut = !f.enemy && !(core.health > VorlLib::BigInt(0));
        f.hitFlash = unit->IsHitFlashRunning() ? 1.0f : 0.0f;
        f.seed = known.seed;
        if (const HealthSlider* slider = unit->Owner() != nullptr
                                             ? unit->Owner()->GetComponentInChildren<HealthSlider>()
                                             : nullptr) {
            f.slider = slider->IsShown();
            f.sliderValue = slider->Value();
            f.sliderColor = slider->FillColor();
        }
        if (const GroundBlob* blob =
                unit->Owner() != nullptr ? unit->Owner()->GetComponent<GroundBlob>() : nullptr;
            blob != nullptr && blob->HasRenderer()) {
            // A width of 0 means no patch of shade, so negative widths end up there too.
            f.groundBlob = std::max(blob->Width, 0.0f);
        }
        if (const UnitBalancing* balancing = unit->Balancing()) {
            f.boss = balancing->isBoss;
            f.radius = balancing->radius;
        }
        // A dying unit fades over its DestroyDelay: with a delay of 2 and a timer at 0.5 the fade
        // is 0.75. Without a delay it drops to 0 at once.
        for (const auto& dying : manager.DyingUnits()) {
            if (dying.unit == unit) {
                float delay = unit->Balancing() != nullptr ? unit->Balancing()->DestroyDelay : 0.0f;
                f.fade =
                    delay > 0.0f ? 1.0f - std::clamp(dying.stateTimer / delay, 0.0f, 1.0f) : 0.0f;
                // A finished sequence counts as fully faded, whatever its timer says.
                if (dying.state == BattleManager::DyingUnit::State::Done) {
                    f.fade = 0.0f;
                }
            }
        }
        out.fighters.push_back(f);
    }
    // Forgets units that were not listed this time. A new unit may be created at a freed address
    // and would otherwise inherit the old one's seed and level.
    for (auto it = _known.begin(); it != _known.end();) {
        it = present.count(it->first) == 0 ? _known.erase(it) : std::next(it);
    }

    out.shots.clear();
    for (const Projectile* p : manager.Projectiles()) {
        if (p == nullptr || p->GetProjectileState() != Projectile::State::Flying) {
            continue;
        }
        BattleSnapshot::Shot shot;
        if (p->Owner() == nullptr) {
            continue;
        }
        shot.position = p->Owner()->GetTransform().Position();
        shot.from = p->SourcePosition();
        shot.enemy = p->Faction() == UnitFaction::Enemy;
        // A Jelly's shot takes its card's colour when the battle tinted it.
        shot.color = p->TintColor().value_or(shot.enemy ? engine::Color::FromHex(0xFF6A3DFF)
                                                        : engine::Color::FromHex(0xFFF2A0FF));
        out.shots.push_back(shot);
    }

    (void)deltaSeconds;
    ReadEffects(manager, names, effects, out);
}

// Adds a fallen Jelly for each merge grid slot whose health is used up, on the places after the
// Jellies already in the record. With three of those and five places, the first takes index 3, the
// next index 4, and further ones are left out.
void BattleSnapshotReader::AddKnockedOutJellies(const BattleController& controller,
                                                const Player& player, BattleSnapshot& out) {
    const UnitPositionProvider* positions = controller.PositionProvider;
    if (positions == nullptr) {
        return;
    }
    size_t standing = 0;
    for (const auto& f : out.fighters) {
        if (!f.enemy) {
            // While a Jelly is still fading nothing is added, and the record stays as Read left
            // it.
            if (f.fade < 1.0f) {
                return;
            }
            ++standing;
        }
    }
    const auto& places = positions->GetPlayerTransforms();
    for (const auto& slot : player.mergeGrid.spawnSlots) {
        // The maximum must be above zero, so a slot whose health was never set is not taken for a
        // knocked-out Jelly.
        bool knockedOut = slot.content == Player::MergeGrid::ContentType::Jelly &&
                          slot.maxHp > VorlLib::BigInt(0) && !(slot.currentHp > VorlLib::BigInt(0));
        if (!knockedOut || standing >= places.size() || places[standing] == nullptr) {
            continue;
        }
        BattleSnapshot::Fighter f;
        f.type = UnitType::Jelly;
        f.level = slot.level;
        f.position = places[standing]->Position();
        f.health = 0.0f;
        f.knockedOut = true;
        // Built from the slot's id, the seed is the same every frame without an entry in the unit
        // memory; slot 7 gives 1007.
        f.seed = 1000 + slot.id;
        out.fighters.push_back(f);
        ++standing;
    }
}

// Effects come from two places, the manager's effect root and the pool, and the set makes sure one
// found in both glows only once. The set is ordered by address, so the final sort puts the oldest
// first and leaves effects of equal age in that address order.
void BattleSnapshotReader::ReadEffects(const BattleManager& manager, const EffectNames& names,
                                       const VfxPool* pool, BattleSnapshot& out) {
    out.glows.clear();
    std::set<const VfxController*> effects;
    if (engine::SceneObject* root = manager.SpawnVfxRoot()) {
        for (const VfxController* vfx : root->GetComponentsInChildren<VfxController>(false)) {
            effects.insert(vfx);
        }
    }
    if (pool != nullptr) {
        for (const VfxController* vfx : pool->ActiveEffects()) {
            effects.insert(vfx);
        }
    }
    for (const VfxController* vfx : effects) {
        if (vfx == nullptr || !vfx->IsPlaying()) {
            continue;
        }
        Glow g;
        g.kind = KindOf(vfx->Template.name, names);
        g.position = vfx->Position();
        g.strength = vfx->Intensity();
        g.age = vfx->Age();
        // Unseeded effects still differ from each other: the position picks their particles.
        g.seed = vfx->Seed() != 0
                     ? vfx->Seed()
                     : static_cast<uint32_t>(static_cast<int32_t>(g.position.x * 97.0f) * 31 +
                                             static_cast<int32_t>(g.position.z * 13.0f));
        engine::Color tint = vfx->Color();
        // An untinted effect (no colour set yet) glows white.
        g.color = tint.a == 0 ? engine::Color::White() : tint;
        out.glows.push_back(g);
    }
    // Stable drawing order from frame to frame.
    std::stable_sort(out.glows.begin(), out.glows.end(),
                     [](const Glow& a, const Glow& b) { return a.age > b.age; });
}

}  // namespace VorlApp
