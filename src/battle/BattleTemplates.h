#pragma once

#include <memory>
#include <string>

#include "balancing/ProjectileAttributes.h"
#include "balancing/UnitBalancing.h"
#include "engine/Component.h"

namespace engine {
class SceneManager;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class Projectile;
class Unit;

// What the client draws for a battle object: its look (model resource) and, for units, the
// template it was made from.
class BattleLook : public engine::Component {
public:
    std::string Prefab;
    // The unit template (units only; default for projectiles).
    BattleConnector Connector;
    bool IsUnit = false;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<BattleLook>(*this);
    }
};

// Builds the battle's objects from the balancing's templates: a unit object with the Unit
// subclass of the connector's type, a projectile object from its projectile record.
class BattleTemplates {
public:
    // Jelly: PlayerUnit; Robot_Area: AreaRobot; Robot_Assault: AssaultBot; other Bots:
    // EnemyUnit. The unit is not initialised (the simulation's CreateUnit does that).
    static std::unique_ptr<engine::SceneObject> CreateUnitTemplate(
        const BattleConnector& connector);
    // The same object made directly in the scene of `manager`, under `parent` (null: a root).
    static engine::SceneObject* CreateUnitObject(engine::SceneManager& manager,
                                                 const BattleConnector& connector,
                                                 engine::SceneObject* parent);
    static Unit* AddUnitComponent(engine::SceneObject& object, UnitType type);

    // A SimpleProjectile without skill, named after `attributes.Prefab`.
    static std::unique_ptr<engine::SceneObject> CreateProjectileTemplate(
        const ProjectileAttributes& attributes);
    static engine::SceneObject* CreateProjectileObject(engine::SceneManager& manager,
                                                       const ProjectileAttributes& attributes,
                                                       engine::SceneObject* parent);
};

}  // namespace VorlApp
