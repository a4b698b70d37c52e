/*
 * Remembers each node's pointer flags at Govern, then rewrites its alpha and flags on every
 * Update.
 */
#include "ui/BattleHUD.h"

#include "core/UI.h"
#include "engine/ui/Node.h"

namespace VorlApp {

void BattleHUD::Govern(engine::ui::Node* node) {
    if (node != nullptr) {
        // Flags are read just once, so set them before handing the node over.
        _nodes.push_back({engine::ui::NodeRef(node), node->interactable, node->blocksRaycasts});
    }
}

void BattleHUD::Update(const UI& ui) {
    _visible = ui.battle.hudIsVisible;
    for (const Governed& governed : _nodes) {
        if (engine::ui::Node* node = governed.node.Get()) {
            node->alpha = _visible ? 1.0f : 0.0f;
            node->interactable = _visible && governed.interactable;
            node->blocksRaycasts = _visible && governed.blocksRaycasts;
        }
    }
}

}  // namespace VorlApp
