#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/ui/Text.h"

namespace VorlApp {

// A text with a dark rim, the way the game's numbers stay readable on any background.
class OutlinedText : public engine::ui::Text {
public:
    explicit OutlinedText(std::string name = {}, std::string text = {});

    engine::Color outlineColor = engine::Color::FromHex(0x2A1A40FF);
    // Canvas units; 0 draws the plain text.
    float outlineWidth = 2.0f;
    // The rim drawn lower than the text, as a drop shadow.
    float shadowOffset = 1.5f;

protected:
    OutlinedText(const OutlinedText&) = default;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
};

}  // namespace VorlApp
