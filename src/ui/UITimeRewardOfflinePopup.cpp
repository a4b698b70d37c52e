/*
 * Builds the welcome-back panel and fills it from `timeRewardOfflinePopupUIData`. BuildContent
 * must run first, since Fill writes through the widget pointers it stores. Both ways out of the
 * popup only raise an inherited event, so the listeners pay the gold, plain or multiplied.
 */
#include "ui/UITimeRewardOfflinePopup.h"

#include "balancing/Balancing.h"
#include "balancing/RewardAttributes.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"

namespace VorlApp {

void UITimeRewardOfflinePopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {460, 540});
    PopupPanel::Title(*_panel, "Title", "Welcome back!", 24);
    PopupPanel::Line(*_panel, "AwayCaption", 84, 18, PopupPanel::kInk)
        ->SetText("Your Jellies kept fighting for");
    _offlineTimeText = PopupPanel::Line(*_panel, "OfflineTimeText", 112, 34, PopupPanel::kPurple);
    _offlineTimeText->style.weight = engine::FontWeight::Bold;
    _goldProductionText =
        PopupPanel::Line(*_panel, "GoldProductionText", 178, 24, PopupPanel::kInk);
    _goldProductionText->style.weight = engine::FontWeight::Bold;
    PopupPanel::Line(*_panel, "ProductionCaption", 212, 15, engine::Color::FromHex(0x6B5A8CFF))
        ->SetText("gold per hour");
    PopupPanel::Line(*_panel, "RewardCaption", 262, 18, PopupPanel::kInk)->SetText("You earned");
    _reward.Build(*_panel, "Reward", 292);
    _buttons = PopupPanel::VideoButtons(*_panel, 420, "Get");
    // The lambdas capture `this`, so the popup has to outlive any press on its buttons.
    _buttons.ad->onClick = [this] { OnAdVideoPressed.Raise(); };
    _buttons.close->onClick = [this] { OnClosePressed.Raise(); };
}

void UITimeRewardOfflinePopup::Fill() {
    const UIData& data = Data().ui.timeRewardOfflinePopupUIData;
    _goldProductionText->SetBigNumber(data.goldPerHour, NumberFormat::PlusNumber);
    _offlineTimeText->SetTime(data.timeOfflineSeconds, FancyText::TimeFormat::Verbal);
    // One is the neutral factor, used when there is no reward to read a multiplier from; the
    // reward widget then stays as it was.
    float multiplier = 1.0f;
    if (const RewardAttributes* reward = data.goldReward) {
        multiplier = reward->CurrencyAdMultiplier;
        const CurrencyBalancing* currencies =
            Data().Balancing != nullptr ? Data().Balancing->currencies : nullptr;
        _reward.SetCurrencyReward(currencies != nullptr ? currencies->GoldDefinition : nullptr,
                                  reward->Gold);
    }
    // Needs the multiplier found above, so it comes last. Availability comes from the shared `ui`
    // flag here, not from the popup's own data.
    _buttons.Show(Data().ui.isAdVideoAvailable, multiplier);
}

}  // namespace VorlApp
