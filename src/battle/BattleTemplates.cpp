/*
 * Assembles battle objects by adding components to an engine object: a unit gets a Unit subclass,
 * a BattleLook and a GroundBlob, a projectile gets a SimpleProjectile and a BattleLook. Each kind
 * can be made as a template, which the caller owns through the unique_ptr, or directly in a scene
 * manager, which hands back a plain pointer. Both routes run the same fill function, so a template
 * and a scene object made from the same record carry the same components and settings.
 */
#include "battle/BattleTemplates.h"

#include "battle/AreaRobot.h"
#include "battle/AssaultBot.h"
#include "battle/EnemyUnit.h"
#include "battle/GroundBlob.h"
#include "battle/PlayerUnit.h"
#include "battle/SimpleProjectile.h"
#include "battle/Unit.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {

namespace {
// The unit component comes first because its class depends on the connector's type; the sounds are
// then set through the Unit base, so no subclass needs its own copy code.
void FillUnitObject(engine::SceneObject& object, const BattleConnector& connector) {
    Unit* unit = BattleTemplates::AddUnitComponent(object, connector.UnitType);
    unit->Sfx_GetHit = connector.Sfx_GetHit;
    unit->Sfx_GetHit_Ongoing = connector.Sfx_GetHit_Ongoing;
    unit->Sfx_Die = connector.Sfx_Die;
    unit->Sfx_Revive = connector.Sfx_Revive;
    unit->Sfx_PrimaryAttack = connector.Sfx_PrimaryAttack;
    unit->Sfx_SecondaryAttack = connector.Sfx_SecondaryAttack;
    unit->Sfx_Footsteps = connector.Sfx_Footsteps;
    auto* look = object.AddComponent<BattleLook>();
    look->Prefab = connector.Prefab;
    // The look keeps its own BattleConnector, not a pointer to the caller's.
    look->Connector = connector;
    look->IsUnit = true;
    // Every unit stands on its patch of shade.
    object.AddComponent<GroundBlob>()->Material = GroundBlob::kDefaultMaterial;
}

// IsUnit stays false and Connector keeps its default here, so code reading a look must test IsUnit
// before relying on Connector.
void FillProjectileObject(engine::SceneObject& object, const ProjectileAttributes& attributes) {
    auto* projectile = object.AddComponent<SimpleProjectile>();
    projectile->Sfx_Shoot = attributes.Sfx_Shoot;
    projectile->Sfx_HitObstacle = attributes.Sfx_HitObstacle;
    projectile->Sfx_HitUnit = attributes.Sfx_HitUnit;
    auto* look = object.AddComponent<BattleLook>();
    look->Prefab = attributes.Prefab;
}

// Units pass the connector's name here, not its prefab; an empty string with the fallback "Unit"
// gives "Unit".
std::string ObjectName(const std::string& prefab, const std::string& fallback) {
    return prefab.empty() ? fallback : prefab;
}
}  // namespace

Unit* BattleTemplates::AddUnitComponent(engine::SceneObject& object, UnitType type) {
    switch (type) {
        case UnitType::Jelly:
            return object.AddComponent<PlayerUnit>();
        case UnitType::Robot_Area:
            return object.AddComponent<AreaRobot>();
        case UnitType::Robot_Assault:
            return object.AddComponent<AssaultBot>();
        // These types share the default, so a new type without its own case silently becomes an
        // EnemyUnit.
        case UnitType::Robot_Heavy:
        case UnitType::Robot_Boss_1:
        case UnitType::Zap:
        default:
            return object.AddComponent<EnemyUnit>();
    }
}

std::unique_ptr<engine::SceneObject> BattleTemplates::CreateUnitTemplate(
    const BattleConnector& connector) {
    auto object = engine::SceneObject::CreateTemplate(ObjectName(connector.name, "Unit"));
    FillUnitObject(*object, connector);
    return object;
}

engine::SceneObject* BattleTemplates::CreateUnitObject(engine::SceneManager& manager,
                                                       const BattleConnector& connector,
                                                       engine::SceneObject* parent) {
    engine::SceneObject* object = manager.CreateObject(ObjectName(connector.name, "Unit"), parent);
    // A null from the manager is passed on unfilled, so callers must check the result.
    if (object != nullptr) {
        FillUnitObject(*object, connector);
    }
    return object;
}

std::unique_ptr<engine::SceneObject> BattleTemplates::CreateProjectileTemplate(
    const ProjectileAttributes& attributes) {
    auto object = engine::SceneObject::CreateTemplate(ObjectName(attributes.Prefab, "Projectile"));
    FillProjectileObject(*object, attributes);
    return object;
}

engine::SceneObject* BattleTemplates::CreateProjectileObject(engine::SceneManager& manager,
                                                             const ProjectileAttributes& attributes,
                                                             engine::SceneObject* parent) {
    engine::SceneObject* object =
        manager.CreateObject(ObjectName(attributes.Prefab, "Projectile"), parent);
    if (object != nullptr) {
        FillProjectileObject(*object, attributes);
    }
    return object;
}

}  // namespace VorlApp
