#pragma once

#include <vector>

#include "engine/ui/NodeRef.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

struct UI;

// The switch that hides the whole battle HUD: every frame the nodes it governs follow
// `UI.battle.hudIsVisible`: shown as built (opaque, pressable, hit by the pointer where it was
// built to be), or invisible, not pressable and let through to what lies beneath. Whoever
// builds a part of the HUD hands its node to Govern once it is built.
class BattleHUD {
public:
    void Govern(engine::ui::Node* node);
    void Update(const UI& ui);
    bool IsVisible() const { return _visible; }

private:
    struct Governed {
        engine::ui::NodeRef node;
        // How the node was built to take the pointer while shown.
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    std::vector<Governed> _nodes;
    bool _visible = true;
};

}  // namespace VorlApp
