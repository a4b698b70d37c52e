/*
 * Creates the dark, outlined pill image shared by the HUD's counters and bars.
 */
#include "ui/HudLook.h"

#include "engine/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace VorlApp {

engine::ui::Image* HudLook::Pill(engine::ui::Node& parent, const std::string& name, float height) {
    auto* pill = parent.CreateChild<engine::ui::Image>(name, engine::Color::FromHex(0x2A1A40C8));
    // Half the height makes full half-circles, 15 for 30, provided the caller places it at that
    // height.
    pill->cornerRadius = height * 0.5f;
    pill->outlineThickness = 2;
    pill->outlineColor = engine::Color::FromHex(0xFFFFFF40);
    return pill;
}

}  // namespace VorlApp
