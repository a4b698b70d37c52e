/*
 * Builds the level-up panel once and fills it from the level and reward in the shared UI data. The
 * get button only raises OnGetPressed; nothing here grants the reward.
 */
#include "ui/UILevelUpPopup.h"

#include "balancing/Balancing.h"
#include "balancing/RewardAttributes.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

void UILevelUpPopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {440, 500});
    PopupPanel::Title(*_panel, "Title", "Level Up!", 26);
    PopupPanel::Line(*_panel, "Caption", 86, 20, PopupPanel::kInk)->SetText("You reached level");
    _levelText = PopupPanel::Line(*_panel, "LevelText", 112, 64, PopupPanel::kPurple);
    _levelText->style.weight = engine::FontWeight::Bold;
    PopupPanel::Line(*_panel, "RewardCaption", 226, 18, PopupPanel::kInk)->SetText("Your reward");
    _reward.Build(*_panel, "Reward", 258);
    auto* get =
        PopupPanel::Button(*_panel, "GetButton", "Get", {0, 392}, {260, 72}, PopupPanel::kGreen);
    get->onClick = [this] { OnGetPressed.Raise(); };
}

void UILevelUpPopup::Fill() {
    const UIData& data = Data().ui.levelUpUIData;
    _levelText->SetNumber(data.playerLevel, NumberFormat::Number, Rounding::None, 0);
    const RewardAttributes* reward = data.reward;
    // Without a reward the new level is still shown, while the reward line keeps its content.
    if (reward == nullptr) {
        return;
    }
    const CurrencyBalancing* currencies =
        Data().Balancing != nullptr ? Data().Balancing->currencies : nullptr;
    // The line shows one kind of reward, and the first match wins: gold or gems, then a grid slot,
    // then a spawn slot, then Zap. A reward with one regular slot and Zap shows just the slot.
    if (_reward.SetGoldOrGemsReward(*reward, currencies)) {
        return;
    }
    if (reward->RegularSlots > 0) {
        _reward.SetGridSlotReward();
    } else if (reward->SpawnSlots > 0) {
        _reward.SetSpawnSlotReward();
    } else if ((reward->Feature & RewardAttributes::Zap) != 0) {
        // Feature is a set of bits, so Zap is found even when other bits are set.
        _reward.SetZapReward();
    }
    // Anything else (Bolts only) leaves the line as it was.
}

}  // namespace VorlApp
