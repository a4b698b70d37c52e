#pragma once

namespace engine::ui {
class Node;
}

namespace VorlApp {

// One page behind the page bar: shown or hidden as a whole, while its views keep running.
// Every page starts hidden.
class UITogglePage {
public:
    // `root`: the page's node (hidden here).
    void Bind(engine::ui::Node* root);

    void Activate();
    void Deactivate();
    // Returns the new state.
    bool Toggle();

    bool IsEnabled() const { return _isEnabled; }
    engine::ui::Node* Root() const { return _root; }

private:
    void Apply();

    engine::ui::Node* _root = nullptr;
    bool _isEnabled = false;
};

}  // namespace VorlApp
