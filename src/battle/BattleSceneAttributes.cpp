#include "battle/BattleSceneAttributes.h"

#include "core/GameData.h"
#include "engine/SceneObject.h"
#include "presentation/Camera.h"

namespace VorlApp {

BattleSceneAttributes::BattleSceneAttributes(GameData* gameData) : _gameData(gameData) {}

BattleSceneAttributes::BattleSceneAttributes(const BattleSceneAttributes& other)
    : engine::Component(other), XMin(other.XMin), XMax(other.XMax), _gameData(other._gameData) {
    // The camera, lights and reference node belong to the original's scene; a copy is wired
    // to its own.
}

std::unique_ptr<engine::Component> BattleSceneAttributes::Clone() const {
    return std::make_unique<BattleSceneAttributes>(*this);
}

GameData& BattleSceneAttributes::Data() const {
    return GameData::Or(_gameData);
}

void BattleSceneAttributes::SetEncounterReferencePosition(float progression) {
    if (EncounterReferencePosition == nullptr) {
        return;
    }
    engine::Transform& transform = EncounterReferencePosition->GetTransform();
    engine::Vector3 position = transform.Position();
    position.x = static_cast<float>(XMin) + static_cast<float>(XMax - XMin) * progression;
    transform.SetPosition(position);
}

void BattleSceneAttributes::RegisterCamera() {
    if (EnvironmentCamera == nullptr) {
        return;
    }
    Data().state.currentEnvironmentCamera = EnvironmentCamera;
    _registeredCamera = EnvironmentCamera;
}

void BattleSceneAttributes::Awake() {
    RegisterCamera();
}

void BattleSceneAttributes::Start() {
    if (_registeredCamera != EnvironmentCamera) {
        RegisterCamera();
    }
}

void BattleSceneAttributes::OnDestroy() {
    // Only our own camera is withdrawn: the next environment scene may have published its
    // camera already.
    State& state = Data().state;
    if (_registeredCamera != nullptr && state.currentEnvironmentCamera == _registeredCamera) {
        state.currentEnvironmentCamera = nullptr;
    }
    _registeredCamera = nullptr;
}

}  // namespace VorlApp
