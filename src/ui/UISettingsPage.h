#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "ui/LegalText.h"
#include "ui/UILegalTextPage.h"

namespace engine::ui {
class Node;
}  // namespace engine::ui

namespace VorlApp {

class DesktopRewardedAdService;
class FancyButton;
class FancyText;
class FancyButton;
class FancyToggleButton;
class GameData;
class GameEvent;
class SaveTransferService;

// The settings page: the sound and music toggles and, on the desktop, the bonus videos toggle.
// A sound or music press raises the UI root's toggle event (the root flips the player's
// setting); the toggles show the player's settings. The bonus videos toggle switches the
// desktop's video service on and off (off: no video is ever ready).
class UISettingsPage {
public:
    void Build(engine::ui::Node& parent, GameData& gameData);
    // The UI root's events (none: the toggles do nothing).
    void SetEvents(GameEvent* toggleSound, GameEvent* toggleMusic);
    // The desktop's videos (none: the toggle does nothing).
    void SetBonusVideos(DesktopRewardedAdService* videos) { _videos = videos; }
    // Where the game keeps its analytics, shown on the page (they never leave the computer).
    void SetAnalyticsFile(const std::filesystem::path& file);
    // One frame: the toggles follow the settings and play their switch animation (in real time:
    // the settings change while the battle is paused).
    void Update(float unscaledDeltaSeconds);

    engine::ui::Node* Root() const { return _root; }
    FancyToggleButton* SoundToggle() const { return _sound; }
    FancyToggleButton* MusicToggle() const { return _music; }
    FancyToggleButton* BonusVideosToggle() const { return _bonusVideos; }
    // The graphics level: a press steps the player's saved choice Auto, Low, Middle, High,
    // Ultra and round again; the label names the choice and, on Auto, the measured level.
    FancyButton* QualityButton() const { return _quality; }
    static std::string QualityLabel(int32_t choice, int32_t measured);
    FancyText* AnalyticsText() const { return _analyticsText; }
    // The player's id as the publisher's bridge reports it (empty on the page's first frame).
    FancyText* UserIdText() const { return _userIdText; }
    // Cycles the saved number notation: the game's suffixes, scientific, engineering.
    FancyButton* NumbersButton() const { return _numbers; }
    // The privacy and terms buttons: the game's own texts on the page's text page, or their
    // address in the browser.
    void OpenPrivacyPolicy() { Open(_privacyPolicy); }
    void OpenTermsOfService() { Open(_termsOfService); }
    UILegalTextPage& TextPage() { return _textPage; }
    // How a text that names a web address is opened; none: the page says it cannot be.
    void SetOpenUrl(std::function<void(const std::string&)> openUrl) {
        _openUrl = std::move(openUrl);
    }

    // Where the save is exported to and imported from (none: no buttons for it). Before Build.
    void SetSaveTransfer(SaveTransferService* transfer);
    FancyButton* ExportButton() const { return _export; }
    FancyButton* ImportButton() const { return _import; }

private:
    GameData* _gameData = nullptr;
    engine::ui::Node* _root = nullptr;
    FancyToggleButton* _sound = nullptr;
    FancyToggleButton* _music = nullptr;
    FancyToggleButton* _bonusVideos = nullptr;
    FancyButton* _quality = nullptr;
    void Open(const LegalText& legal);

    FancyText* _analyticsText = nullptr;
    FancyText* _userIdText = nullptr;
    FancyButton* _numbers = nullptr;
    int _numbersShown = -1;
    bool _userIdShown = false;
    LegalText _privacyPolicy;
    LegalText _termsOfService;
    UILegalTextPage _textPage;
    std::function<void(const std::string&)> _openUrl;
    std::filesystem::path _analyticsFile;
    DesktopRewardedAdService* _videos = nullptr;
    SaveTransferService* _saveTransfer = nullptr;
    FancyButton* _export = nullptr;
    FancyButton* _import = nullptr;
    GameEvent* _toggleSound = nullptr;
    GameEvent* _toggleMusic = nullptr;
};

}  // namespace VorlApp
