#include "ui/UISettingsPage.h"

#include <string>
#include <tuple>

#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "core/BigInt.h"
#include "core/BigIntegerFormat.h"
#include "core/GameData.h"
#include "platform/DesktopRewardedAdService.h"
#include "platform/SaveTransferService.h"
#include "ui/FancyButton.h"
#include "ui/FancyText.h"
#include "ui/FancyToggleButton.h"
#include "ui/PageLook.h"

namespace VorlApp {

namespace {

// A toggle of the page, half a row wide, `x` canvas units from the page's middle and `y` below
// its top edge; its label reads "Sound: On" and the like.
FancyToggleButton* Toggle(engine::ui::Node& page, const char* name, const std::string& what,
                          float x, float y, GameEvent*& event) {
    auto* toggle = page.CreateChild<FancyToggleButton>(name);
    toggle->SetFixed({0.5f, 0.0f}, {x, y}, {228.0f, 72.0f});
    toggle->pivot = {0.5f, 0.0f};
    toggle->ButtonText->SetCustomFormat(what + ": {0}");
    toggle->onClick = [&event] {
        if (event != nullptr) {
            event->Raise();
        }
    };
    return toggle;
}

void Enable(FancyToggleButton& toggle, bool enabled) {
    toggle.interactable = enabled;
    toggle.ButtonText->SetGrayedOut(!enabled);
}

}  // namespace

void UISettingsPage::Build(engine::ui::Node& parent, GameData& gameData) {
    _gameData = &gameData;
    auto* page = PageLook::Background(parent, "SettingsPage");
    _root = page;
    PageLook::Title(*page, "Settings");
    _sound = Toggle(*page, "SoundToggle", "Sound", -118.0f, 70.0f, _toggleSound);
    _music = Toggle(*page, "MusicToggle", "Music", 118.0f, 70.0f, _toggleMusic);
    _bonusVideos = page->CreateChild<FancyToggleButton>("BonusVideosToggle");
    _bonusVideos->SetFixed({0.5f, 0.0f}, {0.0f, 150.0f}, {300.0f, 72.0f});
    _bonusVideos->pivot = {0.5f, 0.0f};
    _bonusVideos->ButtonText->SetCustomFormat("Bonus videos: {0}");
    _bonusVideos->onClick = [this] {
        if (_videos != nullptr) {
            _videos->SetEnabled(!_videos->IsEnabled());
        }
    };
    _analyticsText =
        PageLook::Line(*page, "AnalyticsText", 386.0f, 16.0f, PageLook::kSoftText, 64.0f);
    SetAnalyticsFile(_analyticsFile);
    _privacyPolicy = LegalText::ShippedPrivacyPolicy();
    _termsOfService = LegalText::ShippedTermsOfService();
    for (auto [name, label, x, open] : {std::tuple{"PrivacyButton", "Privacy Policy", -106.0f,
                                                   &UISettingsPage::OpenPrivacyPolicy},
                                        std::tuple{"TermsButton", "Terms of Service", 106.0f,
                                                   &UISettingsPage::OpenTermsOfService}}) {
        auto* button = page->CreateChild<FancyButton>(name, engine::Color::FromHex(0x5B4A9AFF));
        button->SetFixed({0.5f, 0.0f}, {x, 318.0f}, {204.0f, 56.0f});
        button->pivot = {0.5f, 0.0f};
        button->SetLabel(label);
        button->onClick = [this, open = open] { (this->*open)(); };
    }
    _userIdText = PageLook::Line(*page, "UserIdText", 452.0f, 14.0f, PageLook::kSoftText);
    // Where the save lives out of the player's reach (the browser), it can be taken out and
    // brought in, to move the progress to another copy of the game.
    for (auto [name, label, x, button] :
         {std::tuple{"ExportSaveButton", "Export save", -106.0f, &_export},
          std::tuple{"ImportSaveButton", "Import save", 106.0f, &_import}}) {
        *button = page->CreateChild<FancyButton>(name, engine::Color::FromHex(0x3F7A5AFF));
        (*button)->SetFixed({0.5f, 0.0f}, {x, 382.0f}, {204.0f, 52.0f});
        (*button)->pivot = {0.5f, 0.0f};
        (*button)->SetLabel(label);
    }
    _export->onClick = [this] {
        if (_saveTransfer != nullptr) {
            _saveTransfer->ExportSave();
        }
    };
    _import->onClick = [this] {
        if (_saveTransfer != nullptr) {
            _saveTransfer->ImportSave();
        }
    };
    SetSaveTransfer(_saveTransfer);
    _quality = page->CreateChild<FancyButton>("QualityButton", engine::Color::FromHex(0x5B4A9AFF));
    // The graphics and the numbers share the row under the bonus videos.
    _quality->SetFixed({0.5f, 0.0f}, {-118.0f, 234.0f}, {228.0f, 60.0f});
    _quality->pivot = {0.5f, 0.0f};
    _quality->onClick = [this] {
        // Auto (below 0), then each level, then Auto again; kept in the save, applied by the
        // quality manager on its next frame.
        int32_t& choice = _gameData->player.qualityOverride;
        choice = choice < 0 ? 0 : choice >= 3 ? Player::kAutomaticQuality : choice + 1;
    };
    _numbers = page->CreateChild<FancyButton>("NumbersButton", engine::Color::FromHex(0x5B4A9AFF));
    _numbers->SetFixed({0.5f, 0.0f}, {118.0f, 234.0f}, {228.0f, 60.0f});
    _numbers->pivot = {0.5f, 0.0f};
    _numbers->onClick = [this] {
        int& notation = _gameData->player.numberNotation;
        notation = (notation + 1) % VorlLib::BigIntegerFormat::s_notationCount;
    };
    _textPage.Build(*page);
    if (const Balancing* balancing = gameData.Balancing) {
        for (FancyToggleButton* toggle : {_sound, _music, _bonusVideos}) {
            toggle->Sfx_ToggleOn = balancing->assets.audioEvents.Find("Sfx_ToggleOn");
            toggle->Sfx_ToggleOff = balancing->assets.audioEvents.Find("Sfx_ToggleOff");
        }
    }
}

void UISettingsPage::SetAnalyticsFile(const std::filesystem::path& file) {
    _analyticsFile = file;
    if (_analyticsText == nullptr) {
        return;
    }
    if (_saveTransfer != nullptr) {
        // The save moves through the buttons: the files are out of the player's reach (the
        // browser's storage), so the line names no folder.
        _analyticsText->SetText("Analytics stay in this browser, never sent.");
    } else if (file.empty()) {
        _analyticsText->SetText("Analytics stay on this computer.");
    } else {
        _analyticsText->SetText("Analytics stay on this computer, in\n" +
                                file.parent_path().string() + "\n" + file.filename().string());
    }
}

void UISettingsPage::Open(const LegalText& legal) {
    if (!legal.url.empty()) {
        if (_openUrl) {
            _openUrl(legal.url);
        } else {
            _textPage.Show({legal.title, "No browser available: " + legal.url, ""});
        }
    } else if (!legal.text.empty()) {
        _textPage.Show(legal);
    } else {
        _textPage.Show({legal.title, "The " + legal.title + " is missing from this build.", ""});
    }
}

void UISettingsPage::SetSaveTransfer(SaveTransferService* transfer) {
    _saveTransfer = transfer;
    const bool shown = transfer != nullptr;
    for (FancyButton* button : {_export, _import}) {
        if (button != nullptr) {
            button->active = shown;
        }
    }
    // The buttons take the row under the legal texts; the two notes move down under them.
    if (_analyticsText != nullptr) {
        _analyticsText->anchoredPosition.y = shown ? 444.0f : 386.0f;
        _analyticsText->sizeDelta.y = shown ? 24.0f : 64.0f;
    }
    if (_userIdText != nullptr) {
        _userIdText->anchoredPosition.y = shown ? 470.0f : 452.0f;
    }
    SetAnalyticsFile(_analyticsFile);
}

void UISettingsPage::SetEvents(GameEvent* toggleSound, GameEvent* toggleMusic) {
    _toggleSound = toggleSound;
    _toggleMusic = toggleMusic;
}

void UISettingsPage::Update(float unscaledDeltaSeconds) {
    if (_gameData == nullptr || _root == nullptr) {
        return;
    }
    // The id is emptied on the page's first frame, then follows the bridge's report.
    _userIdText->SetText(_userIdShown ? _gameData->state.platformUserId : std::string());
    _userIdShown = true;
    if (_gameData->player.numberNotation != _numbersShown) {
        _numbersShown = _gameData->player.numberNotation;
        // The label shows the choice on a number of its own.
        _numbers->SetLabel("Numbers: " + VorlLib::BigInt(12345678).ToString(_numbersShown));
    }
    // A toggle reacts only to a change of its setting.
    _sound->SetValue(_gameData->player.enableSound);
    _music->SetValue(_gameData->player.enableMusic);
    _bonusVideos->SetValue(_videos == nullptr || _videos->IsEnabled());
    _sound->Update(unscaledDeltaSeconds);
    _music->Update(unscaledDeltaSeconds);
    _bonusVideos->Update(unscaledDeltaSeconds);
    Enable(*_sound, _toggleSound != nullptr);
    Enable(*_music, _toggleMusic != nullptr);
    Enable(*_bonusVideos, _videos != nullptr);
    _quality->SetLabel(
        QualityLabel(_gameData->player.qualityOverride,
                     static_cast<int32_t>(_gameData->state.qualitySettings.quality)));
}

std::string UISettingsPage::QualityLabel(int32_t choice, int32_t measured) {
    using Quality = State::QualitySettings::Quality;
    const std::string_view chosen =
        State::QualitySettings::GetQualityStr(static_cast<Quality>(choice));
    if (choice >= 0 && !chosen.empty()) {
        return "Graphics: " + std::string(chosen);
    }
    const std::string_view level =
        State::QualitySettings::GetQualityStr(static_cast<Quality>(measured));
    return level.empty() ? std::string("Graphics: Auto")
                         : "Graphics: Auto (" + std::string(level) + ")";
}

}  // namespace VorlApp
