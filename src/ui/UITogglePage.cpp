/*
 * Keeps a page's enabled flag and its node's `active` in step: each change sets the flag, then
 * calls Apply, which does nothing while no node is bound.
 */
#include "ui/UITogglePage.h"

#include "engine/ui/Node.h"

namespace VorlApp {

void UITogglePage::Bind(engine::ui::Node* root) {
    _root = root;
    _isEnabled = false;
    Apply();
}

void UITogglePage::Activate() {
    _isEnabled = true;
    Apply();
}

void UITogglePage::Deactivate() {
    _isEnabled = false;
    Apply();
}

bool UITogglePage::Toggle() {
    _isEnabled = !_isEnabled;
    Apply();
    return _isEnabled;
}

void UITogglePage::Apply() {
    if (_root != nullptr) {
        _root->active = _isEnabled;
    }
}

}  // namespace VorlApp
