#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class Camera;
class Light;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class GameData;

// The settings of one environment scene the battle needs: its camera and lights, and the
// reference node that travels through the scenery from XMin to XMax as the stage's encounters
// go by.
class BattleSceneAttributes : public engine::Component {
public:
    // `gameData` defaults to the shared instance.
    explicit BattleSceneAttributes(GameData* gameData = nullptr);
    BattleSceneAttributes(const BattleSceneAttributes& other);
    std::unique_ptr<engine::Component> Clone() const override;

    engine::Camera* EnvironmentCamera = nullptr;
    engine::Light* UnitLight = nullptr;
    engine::Light* EnvironmentLight = nullptr;
    engine::SceneObject* EncounterReferencePosition = nullptr;
    int XMin = 0;
    int XMax = 0;

    // Moves the reference node to x = XMin + (XMax - XMin) x progression, keeping y and z.
    void SetEncounterReferencePosition(float progression);

    // Publishes EnvironmentCamera as the game's current environment camera. Runs when the
    // component is created in its scene (and again at its start, for a camera set after the
    // component was added).
    void RegisterCamera();

    void Start() override;

protected:
    void Awake() override;
    // The scene is going: a camera it still publishes would dangle.
    void OnDestroy() override;

private:
    GameData& Data() const;

    GameData* _gameData = nullptr;
    engine::Camera* _registeredCamera = nullptr;
};

}  // namespace VorlApp
