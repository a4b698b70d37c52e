#pragma once

#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

class FancyBar;
struct Player;
struct StageBalancing;
struct UI;

// The stage counter of the battle: "stage-encounter" and a bar of the encounters done in this
// stage, cut into one segment per encounter, so the player reads how many fights are left. It holds
// still while the stage complete popup is up and jumps (no animation) when a new stage begins.
class UIStageProgressHUD {
public:
    // Bar share per second while it animates.
    static constexpr float kBarSpeed = 1.5f;

    // Makes the counter under `parent`, `size` large at `position` from the parent's upper
    // right corner.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size);
    void Update(const Player& player, const StageBalancing* stages, const UI& ui,
                float deltaSeconds);

    const engine::ui::Text* Text() const { return _text; }
    // The share the bar shows now, and the one it moves to.
    float Bar() const;
    float BarTarget() const { return _target; }
    const FancyBar* ProgressBar() const { return _bar; }

private:
    engine::ui::Text* _text = nullptr;
    FancyBar* _bar = nullptr;
    int _lastStage = -1;
    float _target = 0.0f;
};

}  // namespace VorlApp
