#include "ui/UISettingsPage.h"

#include "app/GameEvent.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "ui/FancyText.h"
#include "ui/PageLook.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

namespace {

constexpr Color kOn = PopupPanel::kGreen;
constexpr Color kOff = Color::FromHex(0x6A6180FF);

// Shows `on` on the toggle when it differs from what `shown` remembers.
void ShowToggle(engine::ui::Button& toggle, const char* what, bool on, int& shown) {
    if (shown == static_cast<int>(on)) {
        return;
    }
    shown = static_cast<int>(on);
    toggle.color = on ? kOn : kOff;
    if (FancyText* label = PopupPanel::LabelOf(toggle)) {
        label->SetText(std::string(what) + (on ? ": On" : ": Off"));
    }
}

}  // namespace

void UISettingsPage::Build(engine::ui::Node& parent, GameData& gameData) {
    _gameData = &gameData;
    auto* page = PageLook::Background(parent, "SettingsPage");
    _root = page;
    PageLook::Title(*page, "Settings");
    _sound = PopupPanel::Button(*page, "SoundToggle", "Sound", {0.0f, 90.0f}, {300.0f, 72.0f}, kOn);
    _sound->onClick = [this] {
        if (_toggleSound != nullptr) {
            _toggleSound->Raise();
        }
    };
    _music =
        PopupPanel::Button(*page, "MusicToggle", "Music", {0.0f, 186.0f}, {300.0f, 72.0f}, kOn);
    _music->onClick = [this] {
        if (_toggleMusic != nullptr) {
            _toggleMusic->Raise();
        }
    };
    PageLook::Line(*page, "SavedNote", 290, 15, PageLook::kSoftText)
        ->SetText("The desktop game plays no sound yet.");
}

void UISettingsPage::SetEvents(GameEvent* toggleSound, GameEvent* toggleMusic) {
    _toggleSound = toggleSound;
    _toggleMusic = toggleMusic;
}

void UISettingsPage::Update() {
    if (_gameData == nullptr || _root == nullptr) {
        return;
    }
    ShowToggle(*_sound, "Sound", _gameData->player.enableSound, _soundShown);
    ShowToggle(*_music, "Music", _gameData->player.enableMusic, _musicShown);
    PopupPanel::SetEnabled(*_sound, _toggleSound != nullptr);
    PopupPanel::SetEnabled(*_music, _toggleMusic != nullptr);
}

}  // namespace VorlApp
