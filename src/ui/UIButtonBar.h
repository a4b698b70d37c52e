#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/UI.h"
#include "meta/TalentsController.h"
#include "ui/UIButtonBarButton.h"
#include "ui/UITogglePage.h"

namespace engine::ui {
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class GameData;
struct Player;
struct PrestigeBalancing;

// The bar of five page buttons at the bottom of the screen and the pages it switches. A press
// raises `UI.OnPageChanged`; the UI root applies it to `UI.buttonBar.currentPage` and the bar
// shows that page on its next frame. Buttons lock by the tutorial's masks and by what the
// player has unlocked; badges tell where something can be done.
class UIButtonBar {
public:
    using Page = ButtonBarPage;
    static constexpr int kPages = 5;
    static constexpr float kHeight = 72.0f;

    // Makes the bar along the bottom of `parent` and the darkening shown while a tutorial
    // highlights a page (over `darkenParent`, below the bar).
    void Build(engine::ui::Node& parent, GameData& gameData);
    // `page`'s view; shown and hidden with its page.
    void SetPage(Page page, engine::ui::Node* root);

    // One frame: locks, darkening, badges, then the page switch.
    void Update();

    // Whether the page's button may be used now (the tutorial's masks, then the page's own rule).
    static bool IsPageAllowed(Page page, const Player& player, const State::TutorialData& tutorial,
                              const PrestigeBalancing* prestige);
    // The talents the player could raise now (the badge rule's count).
    static int CountPossibleUpgrades(const std::vector<TalentsController::Talent>* talents,
                                     const VorlLib::BigInt& bolts);

    // Whether the buttons take touches (a tutorial may hold them).
    void TutorialLockButtons(bool locked);

    UIButtonBarButton& Button(Page page) { return _buttons[Index(page)]; }
    const UITogglePage& TogglePage(Page page) const { return _pages[Index(page)]; }
    std::optional<Page> CurrentPage() const { return _currentPage; }
    engine::ui::Node* Root() const { return _root; }
    engine::ui::Image* DarkenCanvas() const { return _darken; }

private:
    static size_t Index(Page page) { return static_cast<size_t>(page); }
    static engine::Vector3 CentreOf(const UIButtonBarButton& button);

    GameData* _gameData = nullptr;
    engine::ui::Node* _root = nullptr;
    engine::ui::Image* _darken = nullptr;
    std::array<UIButtonBarButton, kPages> _buttons;
    std::array<UITogglePage, kPages> _pages;
    std::optional<Page> _currentPage;
};

}  // namespace VorlApp
