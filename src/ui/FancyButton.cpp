/*
 * Keeps a priced button's label, price group and colours in step with the currency, the price and
 * the player's balance. Setters store their value and then run one or both of two private steps:
 * PlaceLabel splits the height between label and price, and ApplyAffordability derives the colours
 * and `interactable`. UpdateAffordability is what reads a fresh balance; the other paths reuse the
 * stored one. Parts are public pointers, so they are checked before use.
 */
#include "ui/FancyButton.h"

#include <algorithm>

#include "art/ArtImage.h"
#include "ui/FancyText.h"

namespace VorlApp {

namespace {

// Before the first SetColor there is no stored normal colour, and the style's own colour still is
// the normal one.
engine::Color NormalColorOf(const FancyText& text) {
    return text.TextColorNormal.value_or(text.style.color);
}

ArtImage::Kind IconOf(CurrencyDefinition::CurrencyType currency) {
    switch (currency) {
        case CurrencyDefinition::CurrencyType::Gold:
            return ArtImage::Kind::Coin;
        case CurrencyDefinition::CurrencyType::Gems:
            return ArtImage::Kind::Gem;
        case CurrencyDefinition::CurrencyType::Bolts:
            return ArtImage::Kind::Bolt;
    }
    return ArtImage::Kind::None;
}

FancyText* MakeText(engine::ui::Node& parent, const char* name) {
    auto* text = parent.CreateChild<FancyText>(name);
    text->SetStretch(8, 0, 8, 0);
    text->SetTextSize(FancyText::Size::L);
    text->style.weight = engine::FontWeight::Bold;
    return text;
}

}  // namespace

FancyButton::FancyButton(std::string name, engine::Color color) : Button(std::move(name), color) {
    Text = MakeText(*this, "Label");
    CurrencyObject = CreateChild<engine::ui::Node>("Price");
    CurrencyObject->SetStretch();
    CurrencyObject->active = false;
    CurrencyIcon = CurrencyObject->CreateChild<ArtImage>("CurrencyIcon");
    CurrencyIcon->anchorMin = {0.0f, 0.5f};
    CurrencyIcon->anchorMax = {0.0f, 0.5f};
    CurrencyIcon->pivot = {0.0f, 0.5f};
    CurrencyText = MakeText(*CurrencyObject, "PriceText");
    PlaceLabel();
}

// The copy constructor is protected, so make_unique cannot reach it. The copy's part pointers
// still name the source's children until RemapAfterClone swaps them; `_currencies` stays shared
// with the source.
std::unique_ptr<engine::ui::Node> FancyButton::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new FancyButton(*this));
}

void FancyButton::RemapAfterClone(const engine::ui::CloneMap& map) {
    Button::RemapAfterClone(map);
    Text = Remapped(Text, map);
    CurrencyObject = Remapped(CurrencyObject, map);
    CurrencyIcon = Remapped(CurrencyIcon, map);
    CurrencyText = Remapped(CurrencyText, map);
}

void FancyButton::SetCurrency(std::optional<CurrencyType> currency) {
    _currency = currency;
    if (CurrencyObject != nullptr) {
        CurrencyObject->active = currency.has_value();
    }
    if (CurrencyIcon != nullptr && currency) {
        CurrencyIcon->kind = IconOf(*currency);
    }
    PlaceLabel();
    UpdateAffordability();
    // UpdateAffordability returns early without a currency, so this call is what frees a button
    // whose currency was just cleared.
    ApplyAffordability();
}

void FancyButton::SetLabel(const std::string& label) {
    if (Text != nullptr) {
        Text->SetText(label);
    }
    // An empty label gives its space to the price, so the split is redone. PlaceLabel tests the
    // formatted text, not `label`.
    PlaceLabel();
}

void FancyButton::SetCurrencyPrice(const VorlLib::BigInt& price) {
    _currencyPrice = price;
    if (CurrencyText != nullptr) {
        CurrencyText->SetText(PriceText(price));
    }
    // Compares with the balance kept from the last UpdateAffordability.
    ApplyAffordability();
}

void FancyButton::SetInteractable(bool allow) {
    _allowInteraction = allow;
    ApplyAffordability();
}

void FancyButton::Show(bool show) {
    alpha = show ? 1.0f : 0.0f;
    blocksRaycasts = show;
}

void FancyButton::UpdateAffordability() {
    if (!_currency) {
        return;
    }
    _currencyBalance = BalanceOf(_currencies, *_currency);
    ApplyAffordability();
}

// With price 50 and balance 30 the price turns red, `interactable` becomes false and the label
// greys. Without a currency the price is ignored and `_allowInteraction` alone decides.
void FancyButton::ApplyAffordability() {
    // Balances are never below 0, so a price of nothing is always paid.
    _isAffordable = _currencyPrice <= _currencyBalance;
    if (CurrencyText != nullptr && _currency) {
        CurrencyText->SetColor(_isAffordable ? NormalColorOf(*CurrencyText)
                                             : CurrencyTextColorNotInteractable);
    }
    interactable = _allowInteraction && (_isAffordable || !_currency);
    // When the label is the price text itself, colouring it here would overwrite the price colour
    // set above.
    if (Text != nullptr && Text != CurrencyText) {
        Text->SetColor(interactable ? NormalColorOf(*Text) : ButtonTextColorNotInteractable);
    }
}

void FancyButton::PlaceLabel() {
    const bool hasLabel = Text != nullptr && !Text->text.empty();
    const bool hasPrice = _currency.has_value() && CurrencyObject != nullptr;
    if (Text != nullptr) {
        Text->active = hasLabel;
        // Over a price, the label takes the upper part.
        Text->anchorMax = {1.0f, hasPrice ? 0.48f : 1.0f};
    }
    if (CurrencyObject != nullptr) {
        CurrencyObject->anchorMin = {0.0f, hasLabel ? 0.42f : 0.0f};
    }
    if (CurrencyIcon != nullptr) {
        // A height of 60 gives an icon of 21.6 beside a label and 30 without one. The height is
        // read only here, so set the size before the label or currency.
        const float size = std::clamp(sizeDelta.y * (hasLabel ? 0.36f : 0.5f), 12.0f, 32.0f);
        CurrencyIcon->sizeDelta = {size, size};
        CurrencyIcon->anchoredPosition = {10.0f, 0.0f};
        if (CurrencyText != nullptr) {
            // The icon starts at 10 and is `size` wide, so 14 leaves a gap of 4 before the price.
            CurrencyText->SetStretch(size + 14.0f, 0, 8, 0);
        }
    }
}

std::string FancyButton::PriceText(const VorlLib::BigInt& price) {
    return price > VorlLib::BigInt(0) ? FancyText::BigNumberText(price) : "FREE";
}

VorlLib::BigInt FancyButton::BalanceOf(const Player::Currencies* currencies,
                                       CurrencyType currency) {
    // Without balances a positive price cannot be paid, while a free one still can.
    if (currencies == nullptr) {
        return VorlLib::BigInt(0);
    }
    switch (currency) {
        case CurrencyType::Gold:
            return currencies->gold;
        case CurrencyType::Gems:
            return currencies->gems;
        case CurrencyType::Bolts:
            return currencies->bolts;
    }
    return VorlLib::BigInt(0);
}

}  // namespace VorlApp
