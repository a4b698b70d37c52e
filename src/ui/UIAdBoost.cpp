/*
 * Lays out the row of one ad boost and fills it from a definition. Build has to come first; until
 * then SetData and SetActive do nothing. SetData sets the picture and texts, SetActive the bright
 * or greyed-out look, and neither touches the other's part. A row that turns active after it was
 * shown inactive plays a burst, which moves on only while the caller keeps calling Update.
 */
#include "ui/UIAdBoost.h"

#include "art/ArtImage.h"
#include "balancing/AdBoostsBalancing.h"
#include "balancing/NumberFormat.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/UIBurst.h"

namespace VorlApp {

using engine::Color;

namespace {

constexpr Color kActiveBackground = Color::FromHex(0x5B46A8FF);

FancyText* Text(engine::ui::Node& row, const char* name, engine::ui::Vec2 at, engine::ui::Vec2 size,
                float fontSize, engine::TextAlign align) {
    auto* text = row.CreateChild<FancyText>(name);
    text->SetFixed({0.0f, 0.0f}, at, size);
    text->style.fontSize = fontSize;
    text->style.align = align;
    text->TextColorNormal = Color::White();
    return text;
}

// The game's own picture for each kind of boost.
ArtImage::Kind IconOf(AdBoostDefinition::Type type) {
    switch (type) {
        case AdBoostDefinition::Type::AutoZap:
            return ArtImage::Kind::Bolt;
        case AdBoostDefinition::Type::JellySpeed:
            return ArtImage::Kind::Jelly;
        case AdBoostDefinition::Type::GoldPerCoinLoot:
            return ArtImage::Kind::Coin;
    }
    return ArtImage::Kind::None;
}

}  // namespace

void UIAdBoost::Build(engine::ui::Node& parent, const std::string& name, float y, float height) {
    _background = parent.CreateChild<engine::ui::Image>(name, kInactiveBackgroundColor);
    _background->anchorMin = {0.0f, 0.0f};
    _background->anchorMax = {1.0f, 0.0f};
    _background->pivot = {0.5f, 0.0f};
    // The anchors span the parent's width, so -32 leaves a margin of 16 on each side: a parent 500
    // wide gives a row of 468.
    _background->sizeDelta = {-32.0f, height};
    _background->anchoredPosition = {0.0f, y};
    _background->cornerRadius = 14;
    _background->raycastTarget = false;
    _icon = _background->CreateChild<ArtImage>("Icon", ArtImage::Kind::None);
    // A square with 6 above and below: a row height of 60 gives an icon of 48, spanning 10 to 58
    // across, and the texts start at 66.
    _icon->SetFixed({0.0f, 0.0f}, {10.0f, 6.0f}, {height - 12.0f, height - 12.0f});
    _name = Text(*_background, "Name", {height + 6.0f, 6.0f}, {260.0f, 28.0f}, 22,
                 engine::TextAlign::Left);
    _name->style.weight = engine::FontWeight::Bold;
    _description = Text(*_background, "Description", {height + 6.0f, 34.0f}, {280.0f, 22.0f}, 15,
                        engine::TextAlign::Left);
    _value =
        Text(*_background, "Value", {388.0f, 12.0f}, {90.0f, 36.0f}, 26, engine::TextAlign::Right);
    _value->style.weight = engine::FontWeight::Bold;
    _unlockBurst = _background->CreateChild<UIBurst>("UnlockBurst", Color::FromHex(0xFFE27AFF));
    // Centred on the icon: for a height of 60 the middle is at 10 + 24 = 34, and the burst is 56
    // wide, 4 more than the icon on each side.
    _unlockBurst->SetFixed({0.0f, 0.5f}, {10.0f + (height - 12.0f) * 0.5f, 0.0f},
                           {height - 4.0f, height - 4.0f});
    _unlockBurst->pivot = {0.5f, 0.5f};
    // Calls ShowActive directly, so _shown stays untouched and building does not count as the
    // first showing.
    ShowActive(false);
}

void UIAdBoost::SetData(const AdBoostDefinition& definition) {
    // Build makes all the nodes together, so this one test stands for the rest.
    if (_background == nullptr) {
        return;
    }
    _icon->kind = IconOf(definition.BoostType);
    _name->SetText(definition.Name);
    _description->SetText(definition.Description);
    switch (definition.BoostType) {
        case AdBoostDefinition::Type::AutoZap:
            _value->SetNumber(definition.Value, NumberFormat::PerSecond, Rounding::None, 1);
            break;
        case AdBoostDefinition::Type::JellySpeed:
        case AdBoostDefinition::Type::GoldPerCoinLoot:
            _value->SetNumber(definition.Value, NumberFormat::Multiplier, Rounding::None, 1);
            break;
    }
}

void UIAdBoost::SetActive(bool active) {
    if (_background == nullptr) {
        return;
    }
    // Has to run before ShowActive overwrites _active. While _shown is still false, a row that
    // starts out active gets no burst; calls with true, false, true play it once, on the last.
    if (_shown && active && !_active) {
        StartUnlockVfx();
    }
    _shown = true;
    ShowActive(active);
}

void UIAdBoost::Update(float unscaledDeltaSeconds) {
    if (_unlockBurst != nullptr) {
        _unlockBurst->Update(unscaledDeltaSeconds);
    }
}

void UIAdBoost::StartUnlockVfx() {
    if (_unlockBurst != nullptr) {
        _unlockBurst->Play();
    }
}

// Needs the nodes from Build and does not test for them; SetActive does that before it calls.
void UIAdBoost::ShowActive(bool active) {
    _active = active;
    _name->SetGrayedOut(!active);
    _description->SetGrayedOut(!active);
    _value->SetGrayedOut(!active);
    _background->color = active ? kActiveBackground : kInactiveBackgroundColor;
    // The procedural icon has no tint of its own: an inactive one is faded instead.
    _icon->alpha = active ? 1.0f : kInactiveIconAlpha;
}

}  // namespace VorlApp
