#pragma once

#include <memory>

#include "engine/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

class HeadlessGame;
class PlayRecorder;
class PopupScreen;

// What the player sees and touches: the screens put into the game's scenes as they load (the
// scenes hold the game's own objects), and the pointer input that reaches them. The desktop
// game and a replay pass the same things in through here, so a recorder given to it (the
// game's own) writes down each of them.
class PlayScreens {
public:
    // Canvas units the finger must travel before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    explicit PlayScreens(HeadlessGame& game);

    void PointerDown(int pointer, engine::ui::Vec2 at);
    void PointerMove(int pointer, engine::ui::Vec2 at);
    void PointerUp(int pointer, engine::ui::Vec2 at);
    void PointerLeave(int pointer);
    // Every pointer leaves (focus lost).
    void CancelPointers();

    // Puts the screens into the scenes that have loaded since the last call; after each frame.
    void Dress();
    // Sizes every screen to the window's drawable size in pixels.
    void SetScreenSize(engine::ui::Vec2 pixels);
    // Sizes the screens and draws them, with the loading cover over them; `time` moves the
    // cover's animation.
    void Draw(engine::DrawList& list, engine::ui::Vec2 pixels, float time);

    engine::ui::EventSystem& Events() { return _events; }

private:
    bool AnyScreen() const;

    HeadlessGame& _game;
    PlayRecorder* _recorder = nullptr;
    engine::ui::EventSystem _events;
    PopupScreen* _popups = nullptr;
    std::weak_ptr<int> _popupsToken;
};

}  // namespace VorlApp
