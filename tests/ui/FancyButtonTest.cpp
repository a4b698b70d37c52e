/*
 * Tests a button that checks a price against one of the balances in a wallet and derives its price
 * text, colours and interactability from the result. The caller connects the wallet, picks a
 * currency and a price and says whether interaction is allowed; UpdateAffordability then compares
 * them. The first test runs this for a table of prices, the second changes the wallet and the
 * currency on one living button.
 */
#include "ui/FancyButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "art/ArtImage.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

using Currency = FancyButton::CurrencyType;
using VorlLib::BigInt;

TEST(FancyButton, PriceTextAffordabilityAndInteractabilityFollowTheBalanceOfItsCurrency) {
    struct Case {
        const char* what;
        std::optional<Currency> currency;
        BigInt price;
        bool allow;
        // Null in the rows without a currency. The price text, its colour and `affordable` are
        // then not compared at all.
        const char* priceText;
        bool affordable;
        bool interactable;
    };
    // The player owns 100 gold, 5 gems and 40 Bolts.
    const Case cases[] = {
        {"gold, paid exactly", Currency::Gold, BigInt(100), true, "100", true, true},
        {"gold, one too many", Currency::Gold, BigInt(101), true, "101", false, false},
        {"gems are their own balance", Currency::Gems, BigInt(6), true, "6", false, false},
        {"gems, enough", Currency::Gems, BigInt(5), true, "5", true, true},
        {"Bolts", Currency::Bolts, BigInt(40), true, "40", true, true},
        {"Bolts, too dear", Currency::Bolts, BigInt(41), true, "41", false, false},
        {"nothing to pay", Currency::Bolts, BigInt(0), true, "FREE", true, true},
        {"suffixed price", Currency::Gold, BigInt(1500), true, "1.50 k", false, false},
        {"affordable but interaction not allowed", Currency::Gold, BigInt(10), false, "10", true,
         false},
        {"no currency: interactable whenever allowed", std::nullopt, BigInt(1000000), true, nullptr,
         true, true},
        {"no currency, not allowed", std::nullopt, BigInt(0), false, nullptr, true, false},
    };
    Player::Currencies wallet;
    wallet.gold = BigInt(100);
    wallet.gems = BigInt(5);
    wallet.bolts = BigInt(40);
    for (const Case& c : cases) {
        FancyButton button("Buy");
        // Both texts start out white, the colour the checks below expect to find whenever the
        // button does not switch to its not interactable colour.
        button.CurrencyText->style.color = engine::Color::White();
        button.Text->style.color = engine::Color::White();
        button.SetLabel("Buy");
        button.SetCurrencies(&wallet);
        button.SetCurrency(c.currency);
        button.SetCurrencyPrice(c.price);
        button.SetInteractable(c.allow);
        // Runs after all inputs are set, so the row's result comes from the complete combination.
        button.UpdateAffordability();

        EXPECT_EQ(button.CurrencyObject->active, c.currency.has_value()) << c.what;
        if (c.priceText != nullptr) {
            // A price of 0 reads "FREE" instead of a number, and 1500 gets a suffix and two
            // decimals, "1.50 k".
            EXPECT_EQ(button.CurrencyText->text, c.priceText) << c.what;
            EXPECT_EQ(button.IsAffordable(), c.affordable) << c.what;
            // The price colour follows affordability alone. With 10 of 100 gold and interaction
            // not allowed, the price stays white while the button's own label below takes its not
            // interactable colour.
            EXPECT_EQ(
                button.CurrencyText->style.color,
                c.affordable ? engine::Color::White() : button.CurrencyTextColorNotInteractable)
                << c.what;
        }
        // Needs both conditions, permission and affordability. Without a currency the permission
        // decides alone, even at a price of 1000000.
        EXPECT_EQ(button.interactable, c.interactable) << c.what;
        EXPECT_EQ(button.Text->style.color,
                  c.interactable ? engine::Color::White() : button.ButtonTextColorNotInteractable)
            << c.what;
    }
}

TEST(FancyButton, FollowsTheBalanceFrameByFrameAndShowsTheCurrencysIcon) {
    Player::Currencies wallet;
    FancyButton button;
    button.SetCurrencies(&wallet);
    button.SetCurrency(Currency::Gems);
    EXPECT_EQ(button.CurrencyIcon->kind, ArtImage::Kind::Gem);
    button.SetCurrencyPrice(BigInt(3));
    button.UpdateAffordability();
    // The new wallet holds fewer than 3 gems, so the button starts out locked.
    EXPECT_FALSE(button.interactable);

    // Changed in the wallet itself, without telling the button. The button reads through the
    // pointer it was given, so the wallet has to outlive its use.
    wallet.gems = BigInt(3);
    button.UpdateAffordability();
    EXPECT_TRUE(button.interactable) << "the balance is read every frame";

    // Switching the currency re-reads the balance at once.
    button.SetCurrency(Currency::Bolts);
    EXPECT_EQ(button.CurrencyIcon->kind, ArtImage::Kind::Bolt);
    // The price of 3 stays when the currency changes, and the wallet's Bolts do not cover it. No
    // UpdateAffordability call is needed in between.
    EXPECT_FALSE(button.interactable);

    // Hidden: neither drawn nor hit, whatever its affordability.
    button.Hide();
    EXPECT_FLOAT_EQ(button.alpha, 0.0f);
    EXPECT_FALSE(button.blocksRaycasts);
    button.Show(true);
    EXPECT_TRUE(button.blocksRaycasts);
}

}  // namespace
}  // namespace VorlApp
