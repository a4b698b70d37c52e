/*
 * Builds the pill once, then on each Update turns a risen balance into a short swelling of the
 * icon and keeps the text in step.
 */
#include "ui/CurrencyCounter.h"

#include <algorithm>

#include "art/OutlinedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyText.h"
#include "ui/HudLook.h"

namespace VorlApp {

void CurrencyCounter::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                            engine::ui::Vec2 size, ArtImage::Kind icon) {
    engine::ui::Image* pill = HudLook::Pill(parent, "CurrencyCounter", size.y);
    pill->SetFixed({0.0f, 0.0f}, position, size);
    pill->pivot = {0.0f, 0.0f};
    _root = pill;

    _icon = pill->CreateChild<ArtImage>("Icon", icon);
    // The icon is 6 units taller than the pill and so sticks out of it; the text's left margin
    // grows with the same height to stay clear of it.
    _icon->SetFixed({0.0f, 0.5f}, {size.y * 0.5f + 2.0f, 0.0f}, {size.y + 6, size.y + 6});

    auto* text = pill->CreateChild<OutlinedText>("Amount");
    text->SetStretch(size.y + 10.0f, 0, 12, 0);
    text->style.align = engine::TextAlign::Left;
    text->style.autoSize = true;
    text->style.minSize = 12;
    text->style.maxSize = size.y * 0.62f;
    _text = text;
}

void CurrencyCounter::Update(const VorlLib::BigInt& value, float deltaSeconds) {
    // The first value never bumps, as there is nothing to compare it with, and neither does a
    // falling balance.
    if (_hasValue && value > _last) {
        _bump = 1.0f;
    }
    _last = value;
    _hasValue = true;
    std::string text = FancyText::BigNumberText(value);
    if (text != _shown) {
        _shown = text;
        if (_text != nullptr) {
            _text->text = text;
        }
    }
    // Fades from 1 to 0 in a quarter of a second, taking the icon from 1.25 times its size back to
    // normal.
    _bump = std::max(0.0f, _bump - deltaSeconds * 4.0f);
    if (_icon != nullptr) {
        float s = 1.0f + 0.25f * _bump;
        _icon->scale = {s, s};
    }
}

}  // namespace VorlApp
