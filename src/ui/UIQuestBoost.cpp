/*
 * Draws one boost badge and runs its two timers. SetQuestBoost, SetVisible and Extend change
 * content or start a timer; Update turns the time left into width, scale and rim colour. Update
 * has to be called each frame for a badge to open, close or settle after a flash.
 */
#include "ui/UIQuestBoost.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/FancyText.h"
#include "ui/HudLook.h"

namespace VorlApp {

using engine::Color;

namespace {

// Room the name takes when the badge is extended.
constexpr float kNameWidth = 118.0f;
// Counted in the name's right margin too, so the name ends before the value begins.
constexpr float kValueWidth = 54.0f;

}  // namespace

void UIQuestBoost::Build(engine::ui::Node& parent, engine::ui::Vec2 position,
                         engine::ui::Vec2 size) {
    _size = size;
    engine::ui::Image* pill = HudLook::Pill(parent, "QuestBoost", size.y);
    pill->SetFixed({1.0f, 0.0f}, position, size);
    pill->raycastTarget = false;
    // Hidden until SetVisible(true); setting a boost doesn't show the badge.
    pill->active = false;
    _root = pill;

    // Icon at the right end, the value left of it, the name further left while extended: the
    // badge grows to the left.
    const float iconSize = size.y - 4.0f;
    _icon = pill->CreateChild<ArtImage>("Icon");
    _icon->SetFixed({1.0f, 0.5f}, {-3.0f, 0.0f}, {iconSize, iconSize});

    _valueText = pill->CreateChild<FancyText>("ValueText");
    _valueText->SetFixed({1.0f, 0.5f}, {-(iconSize + 4.0f), 0.0f}, {kValueWidth, size.y});
    _valueText->style.autoSize = true;
    _valueText->style.minSize = 9;
    _valueText->style.maxSize = size.y * 0.62f;
    _valueText->style.weight = engine::FontWeight::Bold;
    _valueText->style.align = engine::TextAlign::Right;
    _valueText->outlineWidth = 1.0f;

    _nameText = pill->CreateChild<FancyText>("NameText");
    // For a badge of 96 by 26 the right margin is 22 + 54 + 8 = 84. Extended to 214 wide, the name
    // gets 120; unextended just 2 would remain, which is why the name is switched off then.
    _nameText->SetStretch(10.0f, 0.0f, iconSize + kValueWidth + 8.0f, 0.0f);
    _nameText->style.autoSize = true;
    _nameText->style.minSize = 9;
    _nameText->style.maxSize = size.y * 0.55f;
    _nameText->style.align = engine::TextAlign::Left;
    _nameText->style.color = Color::FromHex(0xCFC2FFFF);
    _nameText->outlineWidth = 1.0f;
    _nameText->active = false;
}

// Before Build nothing is stored, so the value stays at 1.
void UIQuestBoost::SetQuestBoost(ArtImage::Kind icon, const std::string& name, float value) {
    if (_root == nullptr) {
        return;
    }
    _icon->kind = icon;
    _nameText->SetText(name);
    _valueText->SetNumber(value, NumberFormat::Multiplier, Rounding::None, 1);
    // The comparison starts from 1, so a first boost of 1.2 flashes. Setting 1.2 again doesn't
    // restart the flash, and a lower value is taken over without one.
    if (value > _value) {
        _upgradeTime = kUpgradeSeconds;
    }
    _value = value;
}

void UIQuestBoost::SetVisible(bool visible) {
    _visible = visible;
    if (_root != nullptr) {
        _root->active = visible;
    }
}

void UIQuestBoost::Extend() {
    // A further tap restarts the full time instead of adding to it.
    _extendTime = kExtendSeconds;
}

void UIQuestBoost::Update(float unscaledDeltaSeconds) {
    if (_root == nullptr) {
        return;
    }
    // A negative delta counts as zero, so it can't lengthen the timers.
    const float dt = std::max(unscaledDeltaSeconds, 0.0f);
    _extendTime = std::max(_extendTime - dt, 0.0f);
    _upgradeTime = std::max(_upgradeTime - dt, 0.0f);
    const bool extended = _extendTime > 0.0f;
    _nameText->active = extended;
    _root->sizeDelta = {_size.x + (extended ? kNameWidth : 0.0f), _size.y};
    // The flash: the badge swells and its rim lights up, then settles.
    const float flash = _upgradeTime / kUpgradeSeconds;
    // The flash runs from 1 to 0: halfway through it is 0.5 and the badge is 1.125 times its size.
    const float swell = 1.0f + 0.25f * flash;
    _root->scale = {swell, swell};
    // The rim switches colour at the end of the flash rather than fading with it.
    _root->outlineColor = flash > 0.0f ? Color::FromHex(0xFFE066FF) : Color::FromHex(0xFFFFFF40);
    _icon->burst = flash;
}

}  // namespace VorlApp
