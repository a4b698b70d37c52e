/*
 * Builds the meter and turns a press on the battle area into ExecuteZap events. The pointer
 * handlers only record state: a press stores the touch point and the held flag, a release clears
 * the flag and the repeat timer. Update does the rest once per frame: it reads the shared zap
 * data, shows or hides the meter, raises zaps and fades the flash. The null checks let Update and
 * the getters run before Build has made the nodes.
 */
#include "ui/UIZapEnergy.h"

#include <algorithm>

#include "art/OutlinedText.h"
#include "core/Player.h"
#include "core/UI.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"

namespace VorlApp {

namespace {

using engine::Color;
constexpr float kFlashSeconds = 0.35f;

}  // namespace

void UIZapEnergy::Build(engine::ui::Node& parent, engine::ui::Node& zapArea) {
    using engine::ui::Image;
    auto* root = parent.CreateChild<Image>("ZapEnergy", Color::FromHex(0x1B1030C8));
    root->SetFixed({1.0f, 1.0f}, {-12, -12}, {164, 34});
    root->pivot = {1.0f, 1.0f};
    root->cornerRadius = 17;
    root->outlineThickness = 2;
    root->outlineColor = Color::FromHex(0x7FE9FF80);
    // The meter shows; the battle under it still takes the touch.
    root->raycastTarget = false;
    root->blocksRaycasts = false;

    auto* icon = root->CreateChild<OutlinedText>("ZapIcon", "ZAP");
    icon->SetFixed({0.0f, 0.5f}, {10, 0}, {44, 26});
    icon->pivot = {0.0f, 0.5f};
    icon->style.fontSize = 16;
    icon->style.color = Color::FromHex(0x9FF3FFFF);
    icon->outlineWidth = 1.5f;
    _label = icon;

    auto* track = root->CreateChild<Image>("ZapTrack", Color::FromHex(0x3C2F55FF));
    track->SetStretch(56, 10, 10, 10);
    track->cornerRadius = 7;
    track->raycastTarget = false;
    auto* fill =
        track->CreateChild<engine::ui::FilledImage>("ZapProgress", Color::FromHex(0x5FD8FFFF));
    fill->SetStretch();
    fill->cornerRadius = 7;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    _progress = fill;

    auto* flash = root->CreateChild<Image>("ZapFlash", Color::White());
    flash->SetStretch();
    flash->cornerRadius = 17;
    flash->alpha = 0.0f;
    flash->raycastTarget = false;
    _flash = flash;
    _root = root;
    root->active = false;

    zapArea.raycastTarget = true;
    // Both handlers capture this, so the object must stay at its address and outlive the presses
    // zapArea can deliver.
    zapArea.onPointerDown = [this](const engine::ui::PointerEvent& e) { PointerDown(e.position); };
    zapArea.onPointerUp = [this](const engine::ui::PointerEvent&) { PointerUp(); };
}

void UIZapEnergy::PointerDown(engine::ui::Vec2 canvasPoint) {
    // Without a mapping the touch counts as the middle of the viewport.
    _touchPosition = ToViewport ? ToViewport(canvasPoint) : engine::Vector2{0.5f, 0.5f};
    _buttonIsHeldDown = true;
}

void UIZapEnergy::PointerUp() {
    _buttonIsHeldDown = false;
    // A timer at zero lets the next press fire in its first Update instead of waiting out the rest
    // of the interval.
    _buttonHoldTimer = 0.0f;
}

bool UIZapEnergy::IsVisible() const {
    return _root != nullptr && _root->active;
}

float UIZapEnergy::Progress() const {
    return _progress != nullptr ? _progress->fillAmount : 0.0f;
}

void UIZapEnergy::Update(const Player& player, UI& ui, float deltaSeconds) {
    const UI::ZapData& zap = ui.zapData;
    if (!_started) {
        _started = true;
        // Until a first release clears it, the timer holds one full triggerRate, so the very first
        // press must be held that long.
        _buttonHoldTimer = zap.triggerRate;
    }
    bool unlocked = (static_cast<int32_t>(player.unlockedFeatures) &
                     static_cast<int32_t>(Player::UnlockedFeatures::Zap)) != 0;
    if (_root != nullptr) {
        _root->active = unlocked;
    }
    if (!unlocked) {
        // Without the Zap the battle area is not a touch area: a press there does nothing.
        _buttonIsHeldDown = false;
        return;
    }
    // The floor of 0.001 keeps a max energy of zero from dividing by zero.
    float ratio = zap.currentZapEnergy / std::max(0.001f, zap.maxZapEnergy);
    if (_progress != nullptr) {
        _progress->fillAmount = std::clamp(ratio, 0.0f, 1.0f);
    }
    _energyIsFull = ratio > 0.999f;

    if (_buttonIsHeldDown && zap.canBeUsed) {
        // The timer is reset, not topped up, so overshoot is dropped. With a triggerRate of 0.25
        // and frames of 0.1 s it runs 0.15, 0.05, -0.05 and fires again in the fourth frame, 0.3 s
        // after the first zap.
        if (_buttonHoldTimer <= 0.0f) {
            zap.ExecuteZap->Raise(_touchPosition);
            _buttonHoldTimer = zap.triggerRate;
            _flashInsufficient = zap.currentZapEnergy < 1.0f;
            ++(_flashInsufficient ? _insufficient : _triggers);
            _flashTime = kFlashSeconds;
        }
        _buttonHoldTimer -= deltaSeconds;
    }

    _flashTime = std::max(0.0f, _flashTime - deltaSeconds);
    if (_flash != nullptr) {
        _flash->color = _flashInsufficient ? Color::FromHex(0xFF5C5CFF) : Color::White();
        // Fades in a straight line from 0.6 to 0 over kFlashSeconds.
        _flash->alpha = 0.6f * _flashTime / kFlashSeconds;
    }
    if (_progress != nullptr) {
        _progress->color = _energyIsFull ? Color::FromHex(0xA6F6FFFF) : Color::FromHex(0x5FD8FFFF);
    }
}

}  // namespace VorlApp
