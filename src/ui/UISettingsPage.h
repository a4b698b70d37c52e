#pragma once

namespace engine::ui {
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyToggleButton;
class GameData;
class GameEvent;

// The settings page: the sound and music toggles. A press raises the UI root's toggle event
// (the root flips the player's setting); the toggles show the player's settings.
class UISettingsPage {
public:
    void Build(engine::ui::Node& parent, GameData& gameData);
    // The UI root's events (none: the toggles do nothing).
    void SetEvents(GameEvent* toggleSound, GameEvent* toggleMusic);
    // One frame: the toggles follow the settings and play their switch animation (in real time:
    // the settings change while the battle is paused).
    void Update(float unscaledDeltaSeconds);

    engine::ui::Node* Root() const { return _root; }
    FancyToggleButton* SoundToggle() const { return _sound; }
    FancyToggleButton* MusicToggle() const { return _music; }

private:
    GameData* _gameData = nullptr;
    engine::ui::Node* _root = nullptr;
    FancyToggleButton* _sound = nullptr;
    FancyToggleButton* _music = nullptr;
    GameEvent* _toggleSound = nullptr;
    GameEvent* _toggleMusic = nullptr;
};

}  // namespace VorlApp
