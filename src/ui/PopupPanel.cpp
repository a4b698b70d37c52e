/*
 * Builds the nodes popups are made of and styles them alike. The builders create their nodes under
 * the parent they are given and return pointers to them; the class keeps no state, so callers hold
 * on to what they need. Dim is the root, Panel sits in its centre, and titles, lines and buttons
 * hang from the panel's top edge. Button names its text child "Label", and LabelOf, SetEnabled and
 * VideoChoice::Show find it again by that name.
 */
#include "ui/PopupPanel.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyText.h"
#include "ui/FontProperties.h"

namespace VorlApp {

using engine::Color;
using engine::ui::Image;
using engine::ui::Node;

Image* PopupPanel::Dim(Node& parent, const std::string& name) {
    auto* dim = parent.CreateChild<Image>(name, Color::FromHex(0x120C24D0));
    dim->SetStretch();
    dim->active = false;
    // Presses on the dim end here: the game below stays still while the popup is up.
    dim->onPointerClick = [](const engine::ui::PointerEvent&) {};
    return dim;
}

Image* PopupPanel::Panel(Node& dim, engine::ui::Vec2 size) {
    auto* panel = dim.CreateChild<Image>("Panel", Color::White());
    panel->SetFixed({0.5f, 0.5f}, {0, 0}, size);
    panel->cornerRadius = 28;
    panel->gradient =
        engine::ColorGradient::Vertical(Color::FromHex(0xFFFFFFFF), Color::FromHex(0xE9E1FFFF));
    panel->outlineThickness = 4;
    panel->outlineColor = Color::FromHex(0x4B3B7EFF);
    return panel;
}

FancyText* PopupPanel::Title(Node& panel, const std::string& name, const std::string& text,
                             float y) {
    auto* title = panel.CreateChild<FancyText>(name);
    title->SetFixed({0.5f, 0.0f}, {0, y}, {380, 50});
    title->pivot = {0.5f, 0.0f};
    title->SetTextSize(FancyText::Size::XXL);
    title->style.color = Color::FromHex(0xFFE46BFF);
    title->outlineWidth = 2.5f;
    title->SetText(text);
    return title;
}

FancyText* PopupPanel::Line(Node& panel, const std::string& name, float y, float fontSize,
                            Color color, float width) {
    auto* line = panel.CreateChild<FancyText>(name);
    // The box is half again as high as the asked size, whatever size class is picked below: 20
    // gives a height of 30.
    line->SetFixed({0.5f, 0.0f}, {0, y}, {width, fontSize * 1.5f});
    line->pivot = {0.5f, 0.0f};
    // The size class nearest the asked size, so popups share the game's few text sizes.
    line->SetTextSize(FontProperties::Game().Nearest(fontSize));
    line->style.color = color;
    line->outlineWidth = 0.0f;
    line->shadowOffset = 0.0f;
    return line;
}

engine::ui::Button* PopupPanel::Button(Node& panel, const std::string& name,
                                       const std::string& label, engine::ui::Vec2 position,
                                       engine::ui::Vec2 size, Color color) {
    auto* b = panel.CreateChild<engine::ui::Button>(name, color);
    b->SetFixed({0.5f, 0.0f}, position, size);
    b->pivot = {0.5f, 0.0f};
    b->cornerRadius = size.y * 0.36f;
    b->outlineThickness = 3;
    b->outlineColor = Color::FromHex(0x2A1A40A0);
    auto* text = b->CreateChild<FancyText>("Label");
    text->SetStretch(8, 0, 8, 0);
    text->SetTextSize(FancyText::Size::XL);
    text->SetText(label);
    return b;
}

FancyText* PopupPanel::LabelOf(engine::ui::Button& button) {
    // Null when there is no such child or it is not a FancyText; SetEnabled and Show test for that
    // before they use the label.
    return dynamic_cast<FancyText*>(button.Find("Label"));
}

void PopupPanel::SetEnabled(engine::ui::Button& button, bool enabled) {
    button.interactable = enabled;
    if (FancyText* label = LabelOf(button)) {
        label->SetGrayedOut(!enabled);
    }
}

PopupPanel::VideoChoice PopupPanel::VideoButtons(Node& panel, float y,
                                                 const std::string& closeLabel) {
    VideoChoice c;
    // Both video buttons share one spot, and Show decides which is active. Centred on -104 and 196
    // wide they span -202 to -6; the close button at 104 spans 6 to 202, which leaves a gap of 12
    // in the middle.
    c.ad = Button(panel, "AdButton", "Get", {-104, y}, {196, 72}, kVideo);
    c.noAd = Button(panel, "NoAdButton", "Get", {-104, y}, {196, 72}, kVideo);
    // Show changes only the label texts and the active flags, so noAd stays greyed out without
    // further calls.
    SetEnabled(*c.noAd, false);
    auto* note = c.noAd->CreateChild<FancyText>("NoVideo");
    note->SetFixed({0.5f, 1.0f}, {0, 20}, {196, 18});
    note->SetTextSize(FancyText::Size::XS);
    note->style.color = Color::FromHex(0x8C7BA8FF);
    note->outlineWidth = 0.0f;
    note->shadowOffset = 0.0f;
    note->SetText("No video available");
    c.close = Button(panel, "CloseButton", closeLabel, {104, y}, {196, 72}, kGreen);
    return c;
}

void PopupPanel::VideoChoice::Show(bool videoReady, float multiplier) const {
    std::string label = "Get x" + MultiplierText(multiplier);
    // Both labels change, so the text is right whichever button is active. Null buttons, as in a
    // default VideoChoice, are skipped.
    for (engine::ui::Button* b : {ad, noAd}) {
        if (FancyText* text = b != nullptr ? LabelOf(*b) : nullptr) {
            text->SetText(label);
        }
    }
    if (ad != nullptr) {
        ad->active = videoReady;
    }
    if (noAd != nullptr) {
        noAd->active = !videoReady;
    }
}

std::string PopupPanel::MultiplierText(float multiplier) {
    char buffer[32];
    // %g drops trailing zeros and keeps six significant digits: 2.50 gives "2.5", while 1000000
    // would give "1e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(multiplier));
    return buffer;
}

}  // namespace VorlApp
