/*
 * Lays out the time warp panel once and refills it from `timeRewardInstantPopupUIData`.
 * BuildContent creates the widgets and keeps pointers to those that change later, so it has to run
 * before Fill or Tick, which use them unchecked. The two buttons only raise the events inherited
 * from UIVideoOfferPopup; skipping the time and paying the gold are left to whoever listens.
 */
#include "ui/UITimeRewardInstantPopup.h"

#include "balancing/Balancing.h"
#include "balancing/RewardAttributes.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

void UITimeRewardInstantPopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {460, 540});
    PopupPanel::Title(*_panel, "Title", "Time Warp", 24);
    PopupPanel::Line(*_panel, "SkipCaption", 84, 18, PopupPanel::kInk)
        ->SetText("Watch a video to skip ahead");
    _timeSkippedText = PopupPanel::Line(*_panel, "TimeSkippedText", 112, 34, PopupPanel::kPurple);
    _timeSkippedText->style.weight = engine::FontWeight::Bold;
    _goldProductionText =
        PopupPanel::Line(*_panel, "GoldProductionText", 178, 24, PopupPanel::kInk);
    _goldProductionText->style.weight = engine::FontWeight::Bold;
    PopupPanel::Line(*_panel, "ProductionCaption", 212, 15, engine::Color::FromHex(0x6B5A8CFF))
        ->SetText("gold per hour");
    _reward.Build(*_panel, "Reward", 262);
    _getButton = PopupPanel::Button(*_panel, "GetButton", "Watch & Get", {-104, 420}, {196, 72},
                                    PopupPanel::kVideo);
    _getButton->onClick = [this] { OnAdVideoPressed.Raise(); };
    // The note stands in for the video button: both sit at x -104, and Tick activates exactly one
    // of them.
    _adNotAvailableText = PopupPanel::Line(*_panel, "AdNotAvailableText", 434, 17,
                                           engine::Color::FromHex(0x8C4B6BFF), 200);
    _adNotAvailableText->anchoredPosition.x = -104;
    _adNotAvailableText->SetText("No video available right now");
    auto* close = PopupPanel::Button(*_panel, "CloseButton", "Close", {104, 420}, {196, 72},
                                     PopupPanel::kPurple);
    close->onClick = [this] { OnClosePressed.Raise(); };
}

void UITimeRewardInstantPopup::Fill() {
    const UIData& data = Data().ui.timeRewardInstantPopupUIData;
    _goldProductionText->SetBigNumber(data.goldPerHour, NumberFormat::PlusNumber);
    _timeSkippedText->SetTime(data.timeSkippedSeconds, FancyText::TimeFormat::Verbal);
    // Without a reward the widget keeps what it last showed. Without balancing the amount is still
    // passed on, with a null currency definition.
    if (const RewardAttributes* reward = data.goldReward) {
        const CurrencyBalancing* currencies =
            Data().Balancing != nullptr ? Data().Balancing->currencies : nullptr;
        _reward.SetCurrencyReward(currencies != nullptr ? currencies->GoldDefinition : nullptr,
                                  reward->Gold);
    }
    // Sets the button and the note for the current availability at once; Tick ignores its time
    // argument, so zero does no harm.
    Tick(0.0f);
}

// Reads the flag afresh on each call, so the button and the note swap when a video arrives or goes
// while the popup is open.
void UITimeRewardInstantPopup::Tick(float) {
    bool available = Data().ui.timeRewardInstantPopupUIData.adIsAvailable;
    _adNotAvailableText->active = !available;
    _getButton->active = available;
}

}  // namespace VorlApp
