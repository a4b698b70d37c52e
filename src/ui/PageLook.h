#pragma once

#include <string>

#include "engine/Color.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// The common look of the pages behind the page bar: a rounded panel over the grid's place, a
// title at its upper left and centred text lines. Positions are canvas units from the panel's
// top edge.
class PageLook {
public:
    static constexpr engine::Color kSoftText = engine::Color::FromHex(0xCFC2FFFF);

    // The page's panel, filling `parent`; it takes every touch that reaches it.
    static engine::ui::Image* Background(engine::ui::Node& parent, const std::string& name);
    static FancyText* Title(engine::ui::Node& page, const std::string& text);
    static FancyText* Line(engine::ui::Node& page, const std::string& name, float y, float fontSize,
                           engine::Color color = engine::Color::White(), float height = 0.0f);
};

}  // namespace VorlApp
