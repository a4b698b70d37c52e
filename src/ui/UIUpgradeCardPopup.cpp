/*
 * Shows the Jelly before and after the upgrade side by side and fills both from
 * `upgradeCardUIData`. BuildContent uses Card once for each side and stores the widgets that Fill
 * later writes to, so it must run first. The buttons only raise the inherited events; the upgrade
 * itself happens with the listeners.
 */
#include "ui/UIUpgradeCardPopup.h"

#include <algorithm>

#include "art/ArtImage.h"
#include "balancing/MergeSequencesBalancing.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

namespace {

// One side of the offer: the Jelly, its level and name, `x` from the panel's middle.
void Card(engine::ui::Node& panel, const char* prefix, float x, FancyText*& level, FancyText*& name,
          ArtImage*& image) {
    std::string p = prefix;
    image = panel.CreateChild<ArtImage>(p + "Image", ArtImage::Kind::Jelly);
    image->SetFixed({0.5f, 0.0f}, {x, 96}, {130, 130});
    // The pivot at half the width makes `x` the picture's middle: at -110 and 110, with a width of
    // 130, the pictures span -175 to -45 and 45 to 175, leaving room for the arrow between them.
    image->pivot = {0.5f, 0.0f};
    level = PopupPanel::Line(panel, p + "LevelText", 236, 20, PopupPanel::kPurple, 180);
    level->anchoredPosition.x = x;
    level->style.weight = engine::FontWeight::Bold;
    // The format is set once; SetNumber later supplies the number, so level 4 reads "Level 4".
    level->SetCustomFormat("Level {0}");
    name = PopupPanel::Line(panel, p + "NameText", 268, 17, PopupPanel::kInk, 180);
    name->anchoredPosition.x = x;
}

}  // namespace

void UIUpgradeCardPopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {460, 460});
    PopupPanel::Title(*_panel, "Title", "Upgrade Card!", 26);
    // Card takes the pointers by reference and so sets the members themselves.
    Card(*_panel, "Old", -110, _oldLevelText, _oldNameText, _oldImage);
    Card(*_panel, "New", 110, _newLevelText, _newNameText, _newImage);
    auto* arrow = PopupPanel::Line(*_panel, "Arrow", 140, 44, PopupPanel::kGreen, 60);
    arrow->style.weight = engine::FontWeight::Bold;
    arrow->SetText(">");
    _adButton = PopupPanel::Button(*_panel, "AdButton", "Upgrade", {-104, 344}, {196, 72},
                                   PopupPanel::kVideo);
    _adButton->onClick = [this] { OnAdVideoPressed.Raise(); };
    auto* close = PopupPanel::Button(*_panel, "CloseButton", "No thanks", {104, 344}, {196, 72},
                                     PopupPanel::kPurple);
    close->onClick = [this] { OnClosePressed.Raise(); };
}

// Can run again on the same widgets: it overwrites levels and pictures, while a name stays as it
// was if its definition is null. With no `VideoIsReady` set the video counts as ready, and
// VideoReady() is not asked.
void UIUpgradeCardPopup::Fill() {
    const UIData& data = Data().ui.upgradeCardUIData;
    _oldLevelText->SetNumber(data.oldCardLevel, NumberFormat::Number, Rounding::None, 0);
    _newLevelText->SetNumber(data.newCardLevel, NumberFormat::Number, Rounding::None, 0);
    // The picture never gets a level below 1, while the text shows the number as given: level 0
    // reads "Level 0" beside the level 1 picture.
    _oldImage->level = std::max(1, data.oldCardLevel);
    _newImage->level = std::max(1, data.newCardLevel);
    if (data.oldCardDefinition != nullptr) {
        _oldNameText->SetText(data.oldCardDefinition->Name);
    }
    if (data.newCardDefinition != nullptr) {
        _newNameText->SetText(data.newCardDefinition->Name);
    }
    // The offer only opens while a video is ready; should it be gone meanwhile, the button
    // says so instead of starting nothing.
    PopupPanel::SetEnabled(*_adButton, !VideoIsReady || VideoReady());
}

}  // namespace VorlApp
