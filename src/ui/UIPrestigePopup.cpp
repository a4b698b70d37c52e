/*
 * Offers a prestige with or without a head start and previews what the head start brings.
 * BuildContent makes the nodes and keeps pointers to the ones that change; Fill then writes the
 * popup record, the Bolts and the slot previews into them when the base class finds the view
 * stale. The two prestige buttons raise the same event with a different flag, while "Not now"
 * raises the view's own cancel event.
 */
#include "ui/UIPrestigePopup.h"

#include <string>

#include "art/ArtImage.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

// Has to run before Fill, which uses the node pointers set here without checking them. Assigning
// _panel also lets the base class scale the panel for the pop-in and closing.
void UIPrestigePopup::BuildContent(engine::ui::Node& root) {
    _panel = PopupPanel::Panel(root, {470, 600});
    PopupPanel::Title(*_panel, "Title", "Prestige", 24);
    // What each answer gives: both pay the Bolts; only the video's head start moves the new
    // run's start further ahead, with gold and Jellies.
    _boltsText = PopupPanel::Line(*_panel, "BoltsText", 76, 20, PopupPanel::kInk);
    _boltsText->style.weight = engine::FontWeight::Bold;
    _plainStartText = PopupPanel::Line(*_panel, "PlainStartText", 108, 18, PopupPanel::kInk);
    // Fixed text: Fill leaves it alone, because a plain prestige doesn't depend on the head
    // start's stage.
    _plainStartText->SetText("Prestige: start again at Stage 1-1");

    auto* box = _panel->CreateChild<engine::ui::Image>("HeadStart", Color::FromHex(0xFF9F2E22));
    box->SetFixed({0.5f, 0.0f}, {0, 146}, {420, 268});
    box->pivot = {0.5f, 0.0f};
    box->cornerRadius = 20;
    box->outlineThickness = 2;
    box->outlineColor = Color::FromHex(0xFF9F2E80);
    PopupPanel::Line(*box, "HeadStartCaption", 8, 18, PopupPanel::kInk)
        ->SetText("Head start with a video: start at");
    _stageText = PopupPanel::Line(*box, "StageText", 34, 28, PopupPanel::kPurple);
    _stageText->style.weight = engine::FontWeight::Bold;
    _goldText = PopupPanel::Line(*box, "GoldText", 80, 26, Color::FromHex(0xC98A00FF));
    _goldText->style.weight = engine::FontWeight::Bold;
    auto* coin = box->CreateChild<ArtImage>("GoldIcon", ArtImage::Kind::Coin);
    coin->SetFixed({0.5f, 0.0f}, {-150, 78}, {40, 40});
    coin->pivot = {0.5f, 0.0f};
    for (int i = 0; i < kSlots; ++i) {
        // Centres the three slots: x is -124, 0 and 124. At 108 wide they leave gaps of 16.
        float x = (static_cast<float>(i) - 1.0f) * 124.0f;
        auto* slot = box->CreateChild<engine::ui::Image>("Slot" + std::to_string(i),
                                                         Color::FromHex(0xFFFFFFFF));
        slot->SetFixed({0.5f, 0.0f}, {x, 126}, {108, 130});
        slot->pivot = {0.5f, 0.0f};
        slot->cornerRadius = 16;
        slot->outlineThickness = 3;
        slot->outlineColor = Color::FromHex(0x8C7BC9FF);
        auto* image = slot->CreateChild<ArtImage>("Image", ArtImage::Kind::None);
        image->SetStretch(8, 10, 8, 14);
        // Kept by index so that Fill can match picture, level and preview.
        _slotImages[static_cast<size_t>(i)] = image;
        auto* level = slot->CreateChild<FancyText>("Level");
        level->SetFixed({0.0f, 0.0f}, {6, 4}, {34, 26});
        level->pivot = {0.0f, 0.0f};
        level->SetTextSize(FancyText::Size::M);
        _slotLevels[static_cast<size_t>(i)] = level;
    }

    auto* prestige = PopupPanel::Button(*_panel, "PrestigeButton", "Prestige", {-110, 432},
                                        {200, 72}, PopupPanel::kGreen);
    // The record is read at the tap, not when the button is built. False asks for the plain
    // prestige, true below for the head start.
    prestige->onClick = [this] { Data().ui.prestigePopupUIData.ExecutePrestige->Raise(false); };
    _headStart = PopupPanel::Button(*_panel, "HeadStartButton", "Head start", {110, 432}, {200, 72},
                                    PopupPanel::kVideo);
    _headStart->onClick = [this] { Data().ui.prestigePopupUIData.ExecutePrestige->Raise(true); };
    auto* cancel = PopupPanel::Button(*_panel, "CancelButton", "Not now", {0, 520}, {200, 56},
                                      PopupPanel::kPurple);
    cancel->onClick = [this] { OnCancelPressed.Raise(); };
}

void UIPrestigePopup::Fill() {
    const UIData& data = Data().ui.prestigePopupUIData;
    // The Bolts come from the prestige page's record, so page and popup show the same amount;
    // gold, stage and levels come from the popup's own record.
    _boltsText->SetText("A prestige pays " +
                        FancyText::BigNumberText(Data().ui.prestigeUIData.bolts) + " Bolts");
    _goldText->SetBigNumber(data.gold, NumberFormat::Number);
    _stageText->SetText("Stage " + std::to_string(data.stage) + "-" +
                        std::to_string(data.encounter));
    // The battle slots in order, to tell which of the previews are open.
    std::vector<bool> spawnUnlocked;
    // Slots of other types are skipped, so entry i stands for the i-th Spawn slot and lines up
    // with jellyLevels[i], wherever that slot sits in the grid.
    for (const auto& slot : Data().state.mergeGrid.slots) {
        if (slot.type == State::MergeGrid::Slot::Type::Spawn) {
            spawnUnlocked.push_back(slot.isUnlocked);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(kSlots); ++i) {
        Preview preview;
        // A slot missing from either list keeps the default preview, locked and without a Jelly.
        // For levels 4, 0, 7 with the third slot locked, the previews are a level 4 Jelly, an open
        // empty slot and a lock; the 7 is dropped.
        if (i < data.jellyLevels.size() && i < spawnUnlocked.size()) {
            preview.unlocked = spawnUnlocked[i];
            if (preview.unlocked && data.jellyLevels[i] > 0) {
                preview.jellyLevel = data.jellyLevels[i];
            }
        }
        _previews[i] = preview;
        ArtImage* image = _slotImages[i];
        // The lock is tested first, so a closed slot differs from an open one with no Jelly.
        image->kind = !preview.unlocked        ? ArtImage::Kind::Lock
                      : preview.jellyLevel > 0 ? ArtImage::Kind::Jelly
                                               : ArtImage::Kind::None;
        // The image gets at least level 1 even when it shows a lock or nothing; the text below
        // stays empty for those.
        image->level = std::max(1, preview.jellyLevel);
        _slotLevels[i]->SetText(preview.jellyLevel > 0 ? std::to_string(preview.jellyLevel) : "");
    }
    // Asked once per fill, so the button keeps this state while the popup stays open, even if a
    // video becomes ready later.
    PopupPanel::SetEnabled(*_headStart, VideoReady());
}

}  // namespace VorlApp
