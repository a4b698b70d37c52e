#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balancing/SkillAttributes.h"
#include "balancing/UnitBalancing.h"
#include "battle/BattleContext.h"
#include "battle/EnemyUnit.h"
#include "battle/PlayerUnit.h"
#include "battle/SurroundingObjects.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "effects/EffectHandler.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace combat_test {

using VorlApp::UnitFaction;
using VorlApp::UnitType;

// Where a unit would have asked the simulation for a projectile.
struct SpawnRecord {
    const VorlApp::ProjectileAttributes* projectile;
    engine::Vector3 target;
};

// Units that note their projectile requests instead of asking a simulation.
template <class Base>
class Recording : public Base {
public:
    std::vector<SpawnRecord> spawns;

protected:
    void SpawnProjectileAt(const VorlApp::ProjectileAttributes* projectile,
                           engine::Vector3 target) override {
        spawns.push_back({projectile, target});
    }
};

using RecordingUnit = Recording<VorlApp::Unit>;
using RecordingJelly = Recording<VorlApp::PlayerUnit>;
using RecordingBot = Recording<VorlApp::EnemyUnit>;

// A skill that targets and attacks the nearest living unit of the other side within `range`.
inline VorlApp::SkillAttributes MakeAttackSkill(float range, int damage = 10) {
    VorlApp::SkillAttributes skill;
    skill.name = "TestAttack";
    skill.Faction = VorlApp::SkillAttributes::AffectedFaction::Other;
    VorlApp::UnitFilter filter;
    filter.filterType = VorlApp::UnitFilter::FilterType::Distance;
    filter.distanceAttributes.Max = range;
    filter.Layers = VorlApp::UnitFilter::Unit;
    skill.Target = filter;
    skill.Attack = filter;
    skill.Effect.activeEffects = VorlLib::InstantDamage;
    skill.Effect.instantDamage.damage = VorlLib::BigInt(damage);
    return skill;
}

inline VorlApp::PlayerUnitBalancing MakeBalancing(int health,
                                                  const VorlApp::SkillAttributes* primary,
                                                  float cooldown = 1.0f) {
    VorlApp::PlayerUnitBalancing balancing;
    balancing.health = VorlLib::BigInt(health);
    balancing.radius = 0.5f;
    balancing.InitialAttackCooldown = {0.0f, 0.0f};
    balancing.PrimaryAttackCooldown = {cooldown, cooldown};
    balancing.SecondaryAttackCooldown = {cooldown, cooldown};
    balancing.PrimarySkill = primary;
    balancing.InvulnerabilityTime = 1.0f;
    return balancing;
}

// A battlefield without the simulation: a scene, a fixed-step clock, the battle's random
// source and effect handler, and the neighbour rebuild the simulation would run.
class CombatWorld {
public:
    static constexpr float kStep = 0.125f;  // exact in binary: timers add up without drift

    CombatWorld() {
        clock.SetFixedStep(kStep);
        clock.BeginFrame();
        context.gameData = &gameData;
        context.effects = &effects;
        context.random = &random;
        context.clock = &clock;
    }

    template <class T = RecordingUnit>
    T* AddUnit(UnitType type, UnitFaction faction, engine::Vector3 position,
               const VorlApp::UnitBalancing* balancing, bool withRecord = true) {
        engine::SceneObject* object = scenes.CreateObject("Unit");
        object->GetTransform().SetPosition(position);
        T* unit = object->AddComponent<T>();
        unit->Init(&context, type, faction, balancing);
        unit->SetForward(faction == UnitFaction::Player ? engine::Vector3{1.0f, 0.0f, 0.0f}
                                                        : engine::Vector3{-1.0f, 0.0f, 0.0f});
        participants.push_back(unit->GetSurroundingObjects());
        if (withRecord) {
            auto& list = faction == UnitFaction::Player ? gameData.player.battle.playerUnits
                                                        : gameData.player.battle.enemyUnits;
            list.reserve(16);
            VorlApp::Player::Battle::UnitSaveData record;
            record.id = static_cast<int>(list.size());
            record.type = type;
            record.unit = unit;
            list.push_back(record);
            unit->SetUnitSaveData(&list.back());
        }
        return unit;
    }

    // An object that takes part in neighbour search without being a unit (a projectile's
    // impact point, the Zap object).
    VorlApp::SurroundingObjects* AddMarker(engine::Vector3 position, int segment = 0) {
        engine::SceneObject* object = scenes.CreateObject("Marker");
        object->GetTransform().SetPosition(position);
        auto* so = object->AddComponent<VorlApp::SurroundingObjects>();
        so->Segment = segment;
        so->MainFilter = [](const VorlApp::SurroundingObjects& other) {
            return other.Unit != nullptr;
        };
        participants.push_back(so);
        return so;
    }

    void Rebuild() { VorlApp::SurroundingObjects::Rebuild(participants); }

    // One simulation frame for the given units: neighbours, Act, effects.
    void Step(const std::vector<VorlApp::Unit*>& units,
              VorlApp::BattleState state = VorlApp::BattleState::RunEncounter) {
        clock.BeginFrame();
        Rebuild();
        for (VorlApp::Unit* unit : units) {
            unit->Act({kStep, state});
        }
        effects.Update(kStep);
        for (VorlApp::Unit* unit : units) {
            unit->UpdateEffects(kStep, nullptr);
            unit->ApplyEffects();
        }
    }

    VorlApp::GameData gameData;
    engine::SceneManager scenes;
    engine::FrameClock clock;
    engine::Random random{7};
    VorlLib::EffectHandler effects;
    VorlApp::BattleContext context;
    std::vector<VorlApp::SurroundingObjects*> participants;
};

// Seeds whose first uniform draw is exactly 0 and exactly 1.
inline constexpr uint64_t kSeedFirstDrawZero = 15115159;
inline constexpr uint64_t kSeedFirstDrawOne = 8280086;

}  // namespace combat_test
