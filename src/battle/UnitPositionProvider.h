#pragma once

#include <memory>
#include <vector>

#include "balancing/UnitType.h"
#include "engine/Component.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace VorlApp {

// The two formations of the battle. Units never walk: every unit stands on a slot of its
// formation and the formations move. Each formation is a parent node whose marked children
// (UnitSpawnPoint) are the slots, moved by an animation state machine on the parent that
// knows how many units stand in it and whether a boss encounter runs (UnitFormation builds
// both).
class UnitPositionProvider : public engine::Component {
public:
    static constexpr const char* kParamIsRunningEncounter = "isRunningEncounter";
    static constexpr const char* kParamNumberOfUnits = "numberOfUnits";
    static constexpr const char* kParamIsBoss = "isBoss";
    static constexpr const char* kIdleState = "Idle";

    UnitPositionProvider() = default;
    UnitPositionProvider(const UnitPositionProvider& other);
    std::unique_ptr<engine::Component> Clone() const override;

    // Settings: the formations' parents; their direct children with a UnitSpawnPoint are
    // the slots.
    engine::SceneObject* PlayerSpawnPoints = nullptr;
    engine::SceneObject* EnemySpawnPoints = nullptr;

    // Collects the slots in child order and takes the state machines on the two parents.
    // Called before each battle manager is made.
    void Init();

    // The i-th slot; null for an index outside the list.
    engine::Transform* GetPlayerTransform(int index) const;
    engine::Transform* GetEnemyTransform(int index) const;
    // Enemy: the enemy slot, none outside the list. Player: the player slot (none outside).
    // Any other faction: none.
    engine::Transform* GetTransform(int index, UnitFaction faction) const;
    const std::vector<engine::Transform*>& GetPlayerTransforms() const { return _playerTransforms; }
    const std::vector<engine::Transform*>& GetEnemyTransforms() const { return _enemyTransforms; }
    int GetNumPlayerPositions() const { return static_cast<int>(_playerTransforms.size()); }
    int GetNumEnemyPositions() const { return static_cast<int>(_enemyTransforms.size()); }

    // Every simulation step: how many Jellies stand in their formation.
    void SetNumberOfJellies(int numberOfUnits);
    // The Bot line marches in for a wave of `numberOfUnits`.
    void SetNumberOfEnemies(int numberOfUnits);
    // The Bot line marches in in its boss formation.
    void SetBossEncounterPosition();
    // The Bot formation rests in "Idle": its march-in has finished.
    bool IsInIdleState() const;

    engine::Animator* RobotAnimator() const { return _robotAnimator; }
    engine::Animator* JellyAnimator() const { return _jellyAnimator; }

private:
    void MarchIn(int numberOfUnits, bool isBoss);

    std::vector<engine::Transform*> _playerTransforms;
    std::vector<engine::Transform*> _enemyTransforms;
    engine::Animator* _robotAnimator = nullptr;
    engine::Animator* _jellyAnimator = nullptr;
};

}  // namespace VorlApp
