#pragma once

namespace engine::ui {
class Button;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;
class GameData;
class GameEvent;

// The settings page: the sound and music toggles. A press raises the UI root's toggle event
// (the root flips the player's setting); the toggles show the player's settings.
class UISettingsPage {
public:
    void Build(engine::ui::Node& parent, GameData& gameData);
    // The UI root's events (none: the toggles do nothing).
    void SetEvents(GameEvent* toggleSound, GameEvent* toggleMusic);
    void Update();

    engine::ui::Node* Root() const { return _root; }
    engine::ui::Button* SoundToggle() const { return _sound; }
    engine::ui::Button* MusicToggle() const { return _music; }

private:
    GameData* _gameData = nullptr;
    engine::ui::Node* _root = nullptr;
    engine::ui::Button* _sound = nullptr;
    engine::ui::Button* _music = nullptr;
    GameEvent* _toggleSound = nullptr;
    GameEvent* _toggleMusic = nullptr;
    // The settings last shown; a toggle changes its look only when its setting changed.
    int _soundShown = -1;
    int _musicShown = -1;
};

}  // namespace VorlApp
