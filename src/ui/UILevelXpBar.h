#pragma once

#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyBar;
class FancyText;
struct Player;
struct PlayerProgressionBalancing;

// The player's level in a badge and a bar of the experience gathered towards the next one. It
// waits, showing nothing new, until the player's level is known (above 0).
class UILevelXpBar {
public:
    // Makes the bar under `parent`, `size` large at `position` from the parent's upper left
    // corner.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size);
    void Update(const Player& player, const PlayerProgressionBalancing* progression,
                float unscaledDeltaSeconds);

    FancyText* LevelText = nullptr;
    VorlApp::FancyBar* FancyBar = nullptr;

    engine::ui::Node* Root() const { return _root; }

private:
    engine::ui::Node* _root = nullptr;
};

}  // namespace VorlApp
