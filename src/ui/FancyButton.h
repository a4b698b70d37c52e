#pragma once

#include <memory>
#include <optional>
#include <string>

#include "balancing/CurrencyBalancing.h"
#include "core/BigInt.h"
#include "core/Player.h"
#include "engine/Color.h"
#include "engine/ui/Button.h"

namespace VorlApp {

class ArtImage;
class FancyText;

// The game's button with a price: a label, and, while a currency is set, the price group with
// the currency's icon and the price ("FREE" for nothing). Every frame it reads the player's
// balance of that currency: a price the player cannot pay turns red and the button stops
// taking presses; the label greys out whenever the button takes none.
class FancyButton : public engine::ui::Button {
public:
    using CurrencyType = CurrencyDefinition::CurrencyType;

    explicit FancyButton(std::string name = {}, engine::Color color = engine::Color::White());

    // --- parts --------------------------------------------------------------------
    // The label; may be the price text itself.
    FancyText* Text = nullptr;
    // The price group: shown only while a currency is set.
    engine::ui::Node* CurrencyObject = nullptr;
    ArtImage* CurrencyIcon = nullptr;
    FancyText* CurrencyText = nullptr;
    engine::Color ButtonTextColorNotInteractable = engine::Color::FromHex(0x9A94A8FF);
    engine::Color CurrencyTextColorNotInteractable = engine::Color::FromHex(0xFF6B6BFF);

    // --- operations -----------------------------------------------------------------
    // The currency the price is paid in, or none: shows or hides the price group and sets its
    // icon.
    void SetCurrency(std::optional<CurrencyType> currency);
    std::optional<CurrencyType> Currency() const { return _currency; }
    // Sets the label's words; with a price shown too, the label takes the button's upper part.
    void SetLabel(const std::string& label);
    // The price; 0 or less reads "FREE". Affordability follows at once.
    void SetCurrencyPrice(const VorlLib::BigInt& price);
    const VorlLib::BigInt& CurrencyPrice() const { return _currencyPrice; }
    // Whether the button may take presses at all (a paid price still needs the balance).
    void SetInteractable(bool allow);
    // The player's balances the price is compared with; none reads every balance as 0.
    void SetCurrencies(const Player::Currencies* currencies) { _currencies = currencies; }
    // Alpha, presses and hits together.
    void Show(bool show);
    void Hide() { Show(false); }

    // One frame: the balance is read and affordability updated (only while a currency is set).
    void UpdateAffordability();

    bool IsAffordable() const { return _isAffordable; }
    bool AllowsInteraction() const { return _allowInteraction; }

    // The price as the button shows it.
    static std::string PriceText(const VorlLib::BigInt& price);
    // The player's balance of `currency` (0 for none).
    static VorlLib::BigInt BalanceOf(const Player::Currencies* currencies, CurrencyType currency);

protected:
    FancyButton(const FancyButton&) = default;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
    void RemapAfterClone(const engine::ui::CloneMap& map) override;

private:
    void ApplyAffordability();
    void PlaceLabel();

    const Player::Currencies* _currencies = nullptr;
    std::optional<CurrencyType> _currency;
    VorlLib::BigInt _currencyPrice;
    VorlLib::BigInt _currencyBalance;
    bool _isAffordable = true;
    bool _allowInteraction = true;
};

}  // namespace VorlApp
