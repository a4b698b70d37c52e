/*
 * Fires Zaps for as long as the button is held and shows the Zap energy as a ring around it. The
 * pointer callbacks only record the hold; Update does the firing, so a press takes effect at the
 * next Update. Locking hides the button and ends the hold. Build creates the widgets, and the
 * other methods cope with its not having run yet.
 */
#include "ui/UIZapButton.h"

#include <algorithm>

#include "art/ArtImage.h"
#include "core/UI.h"
#include "engine/FrameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"

namespace VorlApp {

using engine::Color;

void UIZapButton::Build(engine::ui::Node& parent, engine::ui::Vec2 anchor,
                        engine::ui::Vec2 position, engine::ui::Vec2 size) {
    auto* button = parent.CreateChild<engine::ui::Button>("ZapButton", Color::FromHex(0x1B1030E0));
    button->SetFixed(anchor, position, size);
    button->shape = engine::ui::ImageShape::Ellipse;
    button->pressedTint = Color::FromHex(0xA6F6FFFF);
    // Held, not clicked: the press itself fires.
    button->onPointerDown = [this](const engine::ui::PointerEvent&) { PointerDown(); };
    button->onPointerUp = [this](const engine::ui::PointerEvent&) { PointerUp(); };
    // Hidden until the first Update that finds it unlocked.
    button->active = false;
    _button = button;

    auto* ring = button->CreateChild<engine::ui::FilledImage>("ZapButtonProgress",
                                                              Color::FromHex(0x5FD8FFFF));
    ring->SetStretch(2, 2, 2, 2);
    ring->shape = engine::ui::ImageShape::Ellipse;
    ring->method = engine::ui::FilledImage::Method::Radial;
    ring->fillAmount = 0.0f;
    // Ring and face let touches through, so that the button beneath them gets the press.
    ring->raycastTarget = false;
    _progress = ring;
    auto* face =
        button->CreateChild<engine::ui::Image>("ZapButtonFace", Color::FromHex(0x2A1A48FF));
    // The face covers the ring's middle: with insets of 7 and 2, a band 5 units wide stays visible
    // as the gauge.
    face->SetStretch(7, 7, 7, 7);
    face->shape = engine::ui::ImageShape::Ellipse;
    face->raycastTarget = false;
    _icon = face->CreateChild<ArtImage>("ZapButtonIcon", ArtImage::Kind::Bolt);
    // The insets come from the button's size but apply inside the face: at size 100 the face is 86
    // wide and the icon 86 - 2 * 20 = 46.
    _icon->SetStretch(size.x * 0.2f, size.y * 0.2f, size.x * 0.2f, size.y * 0.2f);
}

void UIZapButton::PointerDown() {
    _isHeld = true;
}

void UIZapButton::PointerUp() {
    _isHeld = false;
    // Clearing the timer lets the next press fire without waiting out the rest of the interval.
    _holdTimer = 0.0f;
}

bool UIZapButton::IsEnabled() const {
    return _button != nullptr && _button->active;
}

float UIZapButton::Progress() const {
    return _progress != nullptr ? _progress->fillAmount : 0.0f;
}

void UIZapButton::Update(bool locked, UI& ui, const engine::FrameClock& clock) {
    if (_button != nullptr) {
        _button->active = !locked;
    }
    if (locked) {
        // A finger left on the button when it locked (a progress reset) lets go.
        PointerUp();
        // Leaves before the ring is updated, so it keeps its last fill while locked.
        return;
    }
    const UI::ZapData& zap = ui.zapData;
    if (_isHeld) {
        // Fires at most once per Update. With a `triggerRate` of 0.25 and frames of 0.125 seconds,
        // the first frame fires and leaves 0.125, the second leaves 0 and the third fires again.
        if (_holdTimer <= 0.0f && zap.ExecuteZap != nullptr) {
            // The aim is asked for at each Zap, so it can change during one hold; without an `Aim`
            // the listeners get `kNoAim`.
            zap.ExecuteZap->Raise(Aim ? Aim() : kNoAim);
            _holdTimer = zap.triggerRate;
        }
        _holdTimer -= clock.DeltaTime();
    }
    // The lower bound avoids dividing by zero while no maximum is set. An energy of 30 out of 120
    // fills a quarter of the ring, and the clamp below holds anything beyond the maximum at a full
    // ring.
    const float ratio = zap.currentZapEnergy / std::max(0.001f, zap.maxZapEnergy);
    if (_progress != nullptr) {
        _progress->fillAmount = std::clamp(ratio, 0.0f, 1.0f);
    }
}

}  // namespace VorlApp
