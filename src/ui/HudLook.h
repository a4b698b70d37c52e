#pragma once

#include <string>

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

// The common look of the battle HUD's counters and bars: a dark, half-clear pill with rounded
// ends and a faint light outline.
class HudLook {
public:
    // A pill of the given height under `parent`; the caller places it.
    static engine::ui::Image* Pill(engine::ui::Node& parent, const std::string& name, float height);
};

}  // namespace VorlApp
