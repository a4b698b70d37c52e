#include "ui/UISettingsPage.h"

#include <string>
#include <tuple>

#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "core/BigInt.h"
#include "core/BigIntegerFormat.h"
#include "core/GameData.h"
#include "platform/DesktopRewardedAdService.h"
#include "ui/FancyButton.h"
#include "ui/FancyText.h"
#include "ui/FancyToggleButton.h"
#include "ui/PageLook.h"

namespace VorlApp {

namespace {

// A toggle of the page, centred, `y` canvas units below the page's top edge; its label reads
// "Sound: On" and the like.
FancyToggleButton* Toggle(engine::ui::Node& page, const char* name, const std::string& what,
                          float y, GameEvent*& event) {
    auto* toggle = page.CreateChild<FancyToggleButton>(name);
    toggle->SetFixed({0.5f, 0.0f}, {0.0f, y}, {300.0f, 72.0f});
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
    _sound = Toggle(*page, "SoundToggle", "Sound", 70.0f, _toggleSound);
    _music = Toggle(*page, "MusicToggle", "Music", 150.0f, _toggleMusic);
    _bonusVideos = page->CreateChild<FancyToggleButton>("BonusVideosToggle");
    _bonusVideos->SetFixed({0.5f, 0.0f}, {0.0f, 230.0f}, {300.0f, 72.0f});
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
        button->onClick = [this, open] { (this->*open)(); };
    }
    _userIdText = PageLook::Line(*page, "UserIdText", 452.0f, 14.0f, PageLook::kSoftText);
    _numbers = page->CreateChild<FancyButton>("NumbersButton", engine::Color::FromHex(0x5B4A9AFF));
    // Beside the title: the page has no row left below.
    _numbers->SetFixed({0.5f, 0.0f}, {118.0f, 14.0f}, {236.0f, 46.0f});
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
    if (file.empty()) {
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
}

}  // namespace VorlApp
