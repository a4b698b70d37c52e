/*
 * Shows the defeat message and raises CloseEvent once the close timer says so. A touch does not
 * close anything directly: it sets a flag in the timer, which Tick() passes on with the next step.
 */
#include "ui/UIGameOverPopup.h"

#include "art/ArtImage.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

// The timer starts over on each enable as well as on each Fill(), so neither elapsed time nor a
// touch from an earlier showing carries over.
void UIGameOverPopup::OnEnable() {
    UIPopupView::OnEnable();
    _timer.Reset();
}

void UIGameOverPopup::BuildContent(engine::ui::Node& root) {
    root.onPointerDown = [this](const engine::ui::PointerEvent&) { Touch(); };
    _panel = PopupPanel::Panel(root, {440, 400});
    auto* title = PopupPanel::Title(*_panel, "Title", "Defeated!", 30);
    title->style.color = engine::Color::FromHex(0xFF7A7AFF);
    auto* bot = _panel->CreateChild<ArtImage>("Bot", ArtImage::Kind::Bot);
    bot->SetFixed({0.5f, 0.0f}, {0, 96}, {130, 130});
    bot->pivot = {0.5f, 0.0f};
    PopupPanel::Line(*_panel, "Text", 240, 19, PopupPanel::kInk)
        ->SetText("The Bots won this round.");
    PopupPanel::Line(*_panel, "Text2", 270, 17, engine::Color::FromHex(0x6B5A8CFF))
        ->SetText("Merge stronger Jellies and try again!");
    PopupPanel::Line(*_panel, "TapText", 336, 16, engine::Color::FromHex(0x8C7BA8FF))
        ->SetText("Tap to continue");
}

void UIGameOverPopup::Tick(float deltaSeconds) {
    if (_timer.Step(deltaSeconds, MinVisibleTime, MaxVisibleTime)) {
        CloseEvent.Raise();
    }
}

}  // namespace VorlApp
