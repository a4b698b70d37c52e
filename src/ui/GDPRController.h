#pragma once

#include "app/ApplicationRequests.h"
#include "app/MonoController.h"

namespace VorlApp {

class AppConnector;
class GameData;
class UIFirstStartPopup;
struct Player;

// The consent of the first-start scene. It waits until the application is ready, then listens
// to the first-start popup: accepting sets the player's consent, asks for a save and asks the
// application to start the battle, in that order (the application saves before the battle
// scene loads). Closing the popup changes nothing: the scene stays until the player accepts.
class GDPRController : public MonoController {
public:
    using EventPlay = GDPRControllerRequests::EventPlay;

    // Set by the scene; the controller only listens to it.
    UIFirstStartPopup* FirstStartPopup = nullptr;

    // None: the shared GameData.
    explicit GDPRController(GameData* gameData = nullptr) : _gameData(gameData) {}

    void Update(const engine::FrameClock& clock) override;

    bool IsStarted() const { return _started; }

private:
    bool StartWhenReady();
    void OnAccept();
    void OnClose() {}

    GameData* _gameData = nullptr;
    AppConnector* _app = nullptr;
    Player* _playerData = nullptr;
    bool _started = false;
    bool _accepted = false;
};

}  // namespace VorlApp
