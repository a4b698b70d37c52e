/*
 * Puts a gradient background and the first-start popup on a canvas of its own, and lays that
 * canvas out every frame.
 */
#include "ui/FirstStartScreen.h"

#include "engine/ui/Image.h"

namespace VorlApp {

FirstStartScreen::FirstStartScreen() : _canvas(std::make_unique<engine::ui::Canvas>("FirstStart")) {
    _canvas->sortOrder = 10;
}

void FirstStartScreen::Awake() {
    auto* background = _canvas->CreateChild<engine::ui::Image>("Background");
    background->SetStretch();
    background->gradient = engine::ColorGradient::Vertical(engine::Color::FromHex(0x5B4A9AFF),
                                                           engine::Color::FromHex(0x231A40FF));
    // Built after the background, so the popup is the later sibling and is drawn over it.
    _popup.Build(*_canvas);
}

void FirstStartScreen::Update(const engine::FrameClock& clock) {
    (void)clock;
    _canvas->Layout();
}

}  // namespace VorlApp
