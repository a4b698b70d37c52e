#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/UIFirstStartPopup.h"

namespace VorlApp {

class Application;
class GameData;

// The first-start scene's screen: the consent popup on its own canvas. Accepting sets the
// player's consent, asks for a save and asks the application to start the battle, in that
// order, as the consent flow has it.
class FirstStartScreen : public engine::Component {
public:
    FirstStartScreen(GameData& gameData, Application& app);
    ~FirstStartScreen() override;

    engine::ui::Canvas& Canvas() { return *_canvas; }
    UIFirstStartPopup& Popup() { return _popup; }

    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;

private:
    void OnAccept();

    GameData& _gameData;
    Application& _app;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    UIFirstStartPopup _popup;
    bool _accepted = false;
};

}  // namespace VorlApp
