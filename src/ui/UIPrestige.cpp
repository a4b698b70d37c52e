/*
 * Builds the prestige page once and refreshes it from the game data on each Update. Update derives
 * availability from the balancing and the current run, and uses that one result for both the
 * message and the button's enabled state. The button itself changes no game data: it raises
 * StartPrestige and leaves the rest to whoever listens.
 */
#include "ui/UIPrestige.h"

#include <string>

#include "art/ArtImage.h"
#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/Prestige.h"
#include "ui/FancyText.h"
#include "ui/PageLook.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

// The page keeps a pointer to gameData for Update and for the button's callback, so the data has
// to outlive the page.
void UIPrestige::Build(engine::ui::Node& parent, GameData& gameData) {
    _gameData = &gameData;
    auto* page = PageLook::Background(parent, "PrestigePage");
    _root = page;
    PageLook::Title(*page, "Prestige");
    PageLook::Line(*page, "Explain1", 66, 16, PageLook::kSoftText)
        ->SetText("Give up this run and its grid for Bolts.");
    PageLook::Line(*page, "Explain2", 90, 16, PageLook::kSoftText)
        ->SetText("Talents and their levels stay.");
    PageLook::Line(*page, "StageCaption", 132, 16, PageLook::kSoftText)->SetText("You are at");
    _stage = PageLook::Line(*page, "StageText", 156, 30, Color::FromHex(0xFFE27AFF));
    _stage->style.weight = engine::FontWeight::Bold;

    auto* box = page->CreateChild<engine::ui::Image>("Reward", Color::FromHex(0x4B3B7EFF));
    box->SetFixed({0.5f, 0.0f}, {0.0f, 212.0f}, {360.0f, 110.0f});
    box->pivot = {0.5f, 0.0f};
    box->cornerRadius = 18;
    box->outlineThickness = 2;
    box->outlineColor = Color::FromHex(0x8C7BC9FF);
    // The box is decoration and takes no taps.
    box->raycastTarget = false;
    PageLook::Line(*box, "RewardCaption", 10, 16, PageLook::kSoftText)
        ->SetText("A prestige pays now");
    auto* bolt = box->CreateChild<ArtImage>("BoltIcon", ArtImage::Kind::Bolt);
    // Icon and number sit side by side around the box's centre: the icon spans -96 to -44, and the
    // left-aligned text starts at -50.
    bolt->SetFixed({0.5f, 0.0f}, {-70.0f, 40.0f}, {52.0f, 52.0f});
    bolt->pivot = {0.5f, 0.0f};
    _bolts = box->CreateChild<FancyText>("BoltsText");
    _bolts->SetFixed({0.5f, 0.0f}, {30.0f, 42.0f}, {160.0f, 48.0f});
    _bolts->pivot = {0.5f, 0.0f};
    _bolts->SetTextSize(FancyText::Size::XXL);
    _bolts->style.weight = engine::FontWeight::Bold;
    _bolts->style.align = engine::TextAlign::Left;

    _availability = PageLook::Line(*page, "AvailabilityText", 338, 18, Color::White());
    _button = PopupPanel::Button(*page, "PrestigeButton", "Prestige", {0.0f, 376.0f},
                                 {240.0f, 72.0f}, PopupPanel::kGreen);
    _button->onClick = [this] {
        // The event is looked up at the tap, so it may be set after the page was built; without
        // one the tap does nothing.
        if (_gameData != nullptr && _gameData->ui.StartPrestige != nullptr) {
            _gameData->ui.StartPrestige->Raise();
        }
    };
}

void UIPrestige::Update() {
    // Calls before Build return here, since the text and button pointers used below are still
    // null.
    if (_gameData == nullptr || _root == nullptr) {
        return;
    }
    const Player& player = _gameData->player;
    const auto& stage = player.battle.stage;
    // Both indices count from zero: stageIndex 0 and encounterIndex 2 read "Stage 1-3".
    _stage->SetText("Stage " + std::to_string(stage.stageIndex + 1) + "-" +
                    std::to_string(stage.encounterIndex + 1));
    _bolts->SetText(FancyText::BigNumberText(_gameData->ui.prestigeUIData.bolts));

    const PrestigeBalancing* balancing =
        _gameData->Balancing != nullptr ? _gameData->Balancing->Prestige : nullptr;
    // IsAvailable gets the stage counted from one, the same form the message below compares with
    // SoftResetAvailableAtStage. Without balancing data the prestige counts as unavailable.
    const bool available =
        balancing != nullptr && Prestige::IsAvailable(*balancing, stage.stageIndex + 1,
                                                      player.battle.numCompletedStagesInRun);
    if (available) {
        _availability->SetText("Prestige is available");
        // The stage requirement is named first. With a required stage of 5 and stageIndex 3, 4 is
        // below 5 and the text asks for stage 5; from stageIndex 4 on, an unavailable prestige is
        // explained by the number of stages completed in the run.
        _availability->SetColor(Color::FromHex(0x8CF08CFF));
    } else if (balancing != nullptr &&
               stage.stageIndex + 1 < balancing->SoftResetAvailableAtStage) {
        _availability->SetText(
            "Reach stage " + std::to_string(balancing->SoftResetAvailableAtStage) + " to prestige");
        _availability->SetColor(Color::FromHex(0xFFB07AFF));
    } else if (balancing != nullptr) {
        _availability->SetText("Complete " +
                               std::to_string(balancing->SoftResetAvailableNumStagesPlayed) +
                               " stages in this run to prestige");
        _availability->SetColor(Color::FromHex(0xFFB07AFF));
    } else {
        _availability->SetText("Prestige is not available");
        _availability->SetColor(Color::FromHex(0xFFB07AFF));
    }
    // Runs on each update, so the button follows the run while the page stays open.
    PopupPanel::SetEnabled(*_button, available);
    // Where the prestige tutorial points.
    const engine::ui::Vec2 centre = _button->WorldRect().Center();
    // Taken from the laid-out button each time, so the stored point follows a change of layout.
    _gameData->ui.tutorialButtons.prestigeButton = {centre.x, centre.y, 0.0f};
}

}  // namespace VorlApp
