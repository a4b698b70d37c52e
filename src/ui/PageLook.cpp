/*
 * Creates the pieces the pages share, each as a new child of the node passed in, and returns it so
 * the caller can adjust it further. Title sets its text at once, while Line leaves the text to the
 * caller.
 */
#include "ui/PageLook.h"

#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/FontProperties.h"

namespace VorlApp {

using engine::Color;

engine::ui::Image* PageLook::Background(engine::ui::Node& parent, const std::string& name) {
    auto* page = parent.CreateChild<engine::ui::Image>(name, Color::FromHex(0x2A2050FF));
    page->SetStretch();
    page->cornerRadius = 24;
    page->outlineThickness = 3;
    page->outlineColor = Color::FromHex(0x6F5BB0FF);
    page->raycastTarget = true;
    return page;
}

FancyText* PageLook::Title(engine::ui::Node& page, const std::string& text) {
    auto* title = page.CreateChild<FancyText>("Title");
    title->SetFixed({0.0f, 0.0f}, {20.0f, 14.0f}, {300.0f, 36.0f});
    title->pivot = {0.0f, 0.0f};
    title->SetTextSize(FancyText::Size::XL);
    title->style.weight = engine::FontWeight::Bold;
    title->style.align = engine::TextAlign::Left;
    title->SetText(text);
    return title;
}

FancyText* PageLook::Line(engine::ui::Node& page, const std::string& name, float y, float fontSize,
                          Color color, float height) {
    auto* line = page.CreateChild<FancyText>(name);
    line->anchorMin = {0.0f, 0.0f};
    line->anchorMax = {1.0f, 0.0f};
    line->pivot = {0.5f, 0.0f};
    // The line is anchored to both sides of the page, so its width is the page's less 48: 24 units
    // free at each side, or 452 on a page 500 wide. Without a given height it takes one and a half
    // times the font size, 27 for 18.
    line->sizeDelta = {-48.0f, height > 0.0f ? height : fontSize * 1.5f};
    line->anchoredPosition = {0.0f, y};
    // The size class nearest the asked size, so pages share the game's few text sizes.
    line->SetTextSize(FontProperties::Game().Nearest(fontSize));
    line->style.color = color;
    line->outlineWidth = 1.0f;
    line->shadowOffset = 1.0f;
    return line;
}

}  // namespace VorlApp
