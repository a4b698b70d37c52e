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

class FancyText;
class GameData;
struct Player;
struct PlayerProgressionBalancing;
struct PrestigeBalancing;

// The bar of five page buttons at the bottom of the screen and the pages it switches. A press
// raises `UI.OnPageChanged`; the UI root applies it to `UI.buttonBar.currentPage` and the bar
// shows that page on its next frame. Buttons lock by the tutorial's masks and by what the
// player has unlocked; badges tell where something can be done. A tap on a locked button says,
// over the bar, what unlocks its page.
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

    // Seconds the unlock hint of a tapped locked button stays up.
    static constexpr float kLockedHintSeconds = 2.5f;

    // One frame: locks, darkening, badges, then the page switch; the unlock hint fades in real
    // time.
    void Update(float unscaledDeltaSeconds = 0.0f);
    // Says over `page`'s button what unlocks its page (nothing when nothing the player can reach
    // does).
    void ShowLockedHint(Page page);
    // The hint shown now, or none.
    const FancyText* LockedHintText() const;
    bool IsLockedHintShown() const;
    // What unlocks `page` for this player, in the game's unlock wording: the player level whose
    // reward brings the boosts, the stage reached by the next victory (whose Bolts bring the
    // talents), the stage from which prestige is offered. Empty when the page has no such lock
    // or the player is past it.
    static std::string LockedHint(Page page, const Player& player,
                                  const PlayerProgressionBalancing* progression,
                                  const PrestigeBalancing* prestige);

    // Whether the page's button may be used now (the tutorial's masks, then the page's own rule).
    static bool IsPageAllowed(Page page, const Player& player, const State::TutorialData& tutorial,
                              const PrestigeBalancing* prestige);
    // The talents the player could raise now: unlocked, paid for by the Bolts, below their top
    // level.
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
    engine::ui::Image* _hint = nullptr;
    FancyText* _hintText = nullptr;
    float _hintTime = 0.0f;
};

}  // namespace VorlApp
