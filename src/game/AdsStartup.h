#pragma once

#include "engine/Component.h"

namespace VorlApp {

class GameData;

// Starts the rewarded ads once the application asks for it (the first frame after the player's
// consent). The ad manager lives with the popups in the main scene, which may still be loading
// when the application asks; the start then waits on this persistent object until the manager
// is there, and happens in the frame it appears.
class AdsStartup : public engine::Component {
public:
    explicit AdsStartup(GameData& gameData) : _gameData(gameData) {}

    // The application's start-up hook.
    void Request() { _requested = true; }
    bool IsRequested() const { return _requested; }
    bool IsDone() const { return _done; }

    // Right after the application, whose frame step asks.
    int ExecutionOrder() const override { return -999; }
    void Update(const engine::FrameClock& clock) override;

private:
    GameData& _gameData;
    bool _requested = false;
    bool _done = false;
};

}  // namespace VorlApp
