#pragma once

#include <optional>

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// The small marker on a page button: a number (how many things can be done there) or an
// exclamation mark (something is worth a look). Starts invisible.
class UIBadge {
public:
    // Makes the badge at the upper right corner of `parent`.
    void Build(engine::ui::Node& parent);

    // With a number the badge shows it; without one it shows the action mark. Then it is visible.
    void Show(std::optional<int> number);
    void Hide();

    bool IsVisible() const;
    // The number shown, none for the action mark.
    std::optional<int> Number() const { return _number; }
    engine::ui::Image* Root() const { return _root; }

private:
    engine::ui::Image* _root = nullptr;
    FancyText* _text = nullptr;
    FancyText* _action = nullptr;
    std::optional<int> _number;
};

}  // namespace VorlApp
