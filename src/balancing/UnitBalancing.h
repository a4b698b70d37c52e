#pragma once

#include <string>

#include "balancing/RangedFloat.h"
#include "balancing/UnitType.h"
#include "core/BigInt.h"

namespace VorlApp {

struct AudioEvent;
struct BulletPattern;
struct ProjectileAttributes;
struct SkillAttributes;

// The attributes of one unit kind at level 1: health, cooldowns, skills, projectiles.
struct UnitBalancing {
    virtual ~UnitBalancing() = default;

    std::string assetName;  // asset name; `name` is the display text
    std::string name;
    std::string description;
    std::string icon;
    bool isBoss = false;
    bool DisableAutoDestroy = false;
    float DestroyDelay = 0.0f;
    float radius = 0.3f;
    VorlLib::BigInt health = VorlLib::BigInt(100);
    RangedFloat InitialAttackCooldown;
    RangedFloat PrimaryAttackCooldown;
    RangedFloat SecondaryAttackCooldown;
    const SkillAttributes* PrimarySkill = nullptr;
    const SkillAttributes* SecondarySkill = nullptr;
    // None for a direct attack.
    const ProjectileAttributes* PrimaryProjectile = nullptr;
    const ProjectileAttributes* SecondaryProjectile = nullptr;
    // None for a single shot.
    const BulletPattern* PrimaryPattern = nullptr;
    const BulletPattern* SecondaryPattern = nullptr;
    std::string OnHitVfx;  // optional visual effect
};

// A Jelly's attributes.
struct PlayerUnitBalancing final : UnitBalancing {
    float KoTime = 0.0f;
    float InvulnerabilityTime = 0.0f;
    const AudioEvent* UnitSpawned = nullptr;  // optional
};

// A unit template: what the battle spawns for a merge level or an enemy set entry.
struct BattleConnector {
    std::string name;
    std::string Prefab;  // the look of the unit (model resource)
    VorlApp::UnitType UnitType = VorlApp::UnitType::Jelly;
    UnitFaction Faction = UnitFaction::Player;
    const UnitBalancing* CustomBalancing = nullptr;
    // Sounds of the unit's template, each optional.
    const AudioEvent* Sfx_GetHit = nullptr;
    const AudioEvent* Sfx_GetHit_Ongoing = nullptr;
    const AudioEvent* Sfx_Die = nullptr;
    const AudioEvent* Sfx_Revive = nullptr;
    const AudioEvent* Sfx_PrimaryAttack = nullptr;
    const AudioEvent* Sfx_SecondaryAttack = nullptr;
    const AudioEvent* Sfx_Footsteps = nullptr;
};

}  // namespace VorlApp
