/*
 * Presents a newly found Jelly with its level, picture, name and reward, and offers a video button
 * beside the plain one. Fill() follows the nodes BuildContent() made without checking them, so the
 * content must be built first. Both buttons only raise events; the listeners handle the video and
 * the reward.
 */
#include "ui/UINewCardDiscoveredPopup.h"

#include "art/ArtImage.h"
#include "balancing/Balancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/RewardAttributes.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"

namespace VorlApp {

void UINewCardDiscoveredPopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {460, 580});
    PopupPanel::Title(*_panel, "Title", "New Jelly!", 24);
    _levelText = PopupPanel::Line(*_panel, "LevelText", 78, 22, PopupPanel::kPurple);
    _levelText->style.weight = engine::FontWeight::Bold;
    // Set once here; Fill() then passes just the number, so level 7 reads "Level 7".
    _levelText->SetCustomFormat("Level {0}");
    _image = _panel->CreateChild<ArtImage>("Image", ArtImage::Kind::Jelly);
    _image->SetFixed({0.5f, 0.0f}, {0, 112}, {150, 150});
    _image->pivot = {0.5f, 0.0f};
    _image->jellyPose.size = 1.15f;
    _nameText = PopupPanel::Line(*_panel, "NameText", 270, 26, PopupPanel::kInk);
    _nameText->style.weight = engine::FontWeight::Bold;
    _descriptionText = PopupPanel::Line(*_panel, "DescriptionText", 308, 17,
                                        engine::Color::FromHex(0x6B5A8CFF), 420);
    _reward.Build(*_panel, "Reward", 350);
    _buttons = PopupPanel::VideoButtons(*_panel, 468, "Get");
    _buttons.ad->onClick = [this] { OnAdVideoPressed.Raise(); };
    _buttons.close->onClick = [this] { OnClosePressed.Raise(); };
}

void UINewCardDiscoveredPopup::Fill() {
    const UIData& data = Data().ui.newCardDiscoveredUIData;
    _levelText->SetNumber(data.cardLevel, NumberFormat::Number, Rounding::None, 0);
    // The picture never gets a level below 1, even if the data holds 0, though the text above
    // shows the number as it is.
    _image->level = std::max(1, data.cardLevel);
    if (data.cardDefinition != nullptr) {
        _nameText->SetText(data.cardDefinition->Name);
        _descriptionText->SetText(data.cardDefinition->Description);
    }
    // Stays at 1 when there is no reward to supply a multiplier.
    float multiplier = 1.0f;
    if (const RewardAttributes* reward = data.reward) {
        multiplier = reward->CurrencyAdMultiplier;
        _reward.SetGoldOrGemsReward(
            *reward, Data().Balancing != nullptr ? Data().Balancing->currencies : nullptr);
    }
    // Runs on each fill, with or without a reward, so the buttons follow whether a video is
    // available at that moment.
    _buttons.Show(Data().ui.isAdVideoAvailable, multiplier);
}

}  // namespace VorlApp
