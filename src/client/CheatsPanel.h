#pragma once

namespace VorlApp {

class HeadlessGame;

// The development panel of the window (Dear ImGui): the cheats' buttons, the battle's game
// speed and camera switch, the quality level, and a progress reset that asks first. It only
// raises the game's own cheat events and calls the debug overlay's handlers; what they do is
// the game's.
class CheatsPanel {
public:
    explicit CheatsPanel(HeadlessGame& game) : _game(game) {}

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

    // The panel's ImGui calls for this frame (inside the overlay's frame); nothing while closed.
    void Build();

private:
    void BuildCheats();
    void BuildBattleOverlay();

    HeadlessGame& _game;
    bool _open = false;
};

}  // namespace VorlApp
