/*
 * Builds a hidden pill once, then on each Update reads the player's remaining boost seconds to
 * decide whether the pill shows and what it says. Build has to come first: until then Update does
 * nothing and IsShown is false.
 */
#include "ui/UIAdBoostTimerPill.h"

#include <cmath>

#include "art/ArtImage.h"
#include "art/OutlinedText.h"
#include "core/Player.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyText.h"
#include "ui/HudLook.h"

namespace VorlApp {

void UIAdBoostTimerPill::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                               engine::ui::Vec2 size) {
    engine::ui::Image* pill = HudLook::Pill(parent, "AdBoostTimer", size.y);
    pill->SetFixed({0.0f, 0.0f}, position, size);
    pill->pivot = {0.0f, 0.0f};
    pill->active = false;
    _root = pill;

    _icon = pill->CreateChild<ArtImage>("Icon", ArtImage::Kind::Gift);
    _icon->SetFixed({0.0f, 0.5f}, {size.y * 0.5f + 2.0f, 0.0f}, {size.y + 2, size.y + 2});

    auto* text = pill->CreateChild<OutlinedText>("TimeLeft");
    text->SetStretch(size.y + 8.0f, 0, 10, 0);
    text->style.align = engine::TextAlign::Left;
    text->style.autoSize = true;
    text->style.minSize = 10;
    text->style.maxSize = size.y * 0.62f;
    _text = text;
}

void UIAdBoostTimerPill::Update(const Player& player) {
    if (_root == nullptr) {
        return;
    }
    const double seconds = player.ads.adBoostActiveSeconds;
    // NaN and infinity count as no boost, so neither reaches the time formatting below.
    const bool running = std::isfinite(seconds) && seconds > 0.0;
    _root->active = running;
    if (!running) {
        return;
    }
    // Whole seconds, counted up so the pill never reads 0:00 while the boost still runs.
    const std::string text =
        "Boost " + FancyText::FormatTime(std::ceil(seconds), FancyText::TimeFormat::MinutesSeconds);
    // The label is written only when its whole second changes: 59.9 and 59.2 seconds both round up
    // to 60 and give the same string, so the text node is left alone between them.
    if (text != _shown) {
        _shown = text;
        _text->text = text;
    }
}

bool UIAdBoostTimerPill::IsShown() const {
    return _root != nullptr && _root->active;
}

}  // namespace VorlApp
