/*
 * Makes the page bar and, once a frame, brings its locks, darkening, badges and shown page in line
 * with the shared `GameData`. A press only raises `ui.OnPageChanged`; `Update` switches when
 * `ui.buttonBar.currentPage` differs from the page it last showed, so a page changed from
 * elsewhere is followed too. `Build` has to come first: `Update` and `ShowLockedHint` do nothing
 * until it has stored the game data. The rules for locks and hint texts are static methods that
 * work from their arguments alone.
 */
#include "ui/UIButtonBar.h"

#include <algorithm>

#include "balancing/Balancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/RewardAttributes.h"
#include "balancing/TalentAttributes.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/BadgeController.h"
#include "meta/Prestige.h"
#include "ui/FancyText.h"
#include "ui/UnlockHint.h"

namespace VorlApp {

using engine::Color;

namespace {

// One row per page. `Build` turns the row's index into a `Page`, so the rows must stand in the
// order of the enum's values, or a label and icon would land on another page's button.
struct ButtonLook {
    const char* name;
    const char* label;
    ArtImage::Kind icon;
};

// In page order.
constexpr std::array<ButtonLook, UIButtonBar::kPages> kLooks = {{
    {"BoostsButton", "Boosts", ArtImage::Kind::Gift},
    {"TalentsButton", "Talents", ArtImage::Kind::Bolt},
    {"BattleButton", "Battle", ArtImage::Kind::Jelly},
    {"PrestigeButton", "Prestige", ArtImage::Kind::Gem},
    {"SettingsButton", "Settings", ArtImage::Kind::Potion},
}};

}  // namespace

void UIButtonBar::Build(engine::ui::Node& parent, GameData& gameData) {
    // Kept as a pointer: the game data must outlive the bar's updates and its click handlers.
    _gameData = &gameData;

    // Over the whole screen but the bar: the page the tutorial points at is the bar's.
    auto* darken =
        parent.CreateChild<engine::ui::Image>("DarkenCanvas", Color::FromHex(0x00000090));
    darken->SetStretch(0, 0, 0, kHeight);
    darken->raycastTarget = false;
    darken->active = false;
    _darken = darken;

    auto* bar = parent.CreateChild<engine::ui::Image>("ButtonBar", Color::FromHex(0x1E1636FF));
    // y runs downwards here, so anchors and pivot at 1 hold the bar to the bottom edge. With the
    // anchors spread from 0 to 1, a width delta of 0 means the parent's full width.
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    bar->sizeDelta = {0.0f, kHeight};
    bar->outlineThickness = 2;
    bar->outlineColor = Color::FromHex(0x6F5BB0FF);
    // The bar takes the touches that miss its buttons: nothing below it reacts.
    bar->raycastTarget = true;
    _root = bar;

    auto* buttons = bar->CreateChild<engine::ui::Node>("Buttons");
    buttons->SetStretch(6, 0, 6, 0);
    for (int i = 0; i < kPages; ++i) {
        const ButtonLook& look = kLooks[static_cast<size_t>(i)];
        UIButtonBarButton& button = _buttons[static_cast<size_t>(i)];
        // Each button gets an equal share of the row: with five pages it is 0.2, so the second
        // button spans 0.2 to 0.4.
        const float share = 1.0f / static_cast<float>(kPages);
        button.Build(*buttons, look.name, look.label, look.icon, share * static_cast<float>(i),
                     share * static_cast<float>(i + 1));
        // Both handlers below capture `this` and their own copy of `page`, so the bar must stay at
        // its address after `Build`.
        const auto page = static_cast<Page>(i);
        button.OnClicked.Add(Event::Action::WithToken(this, [this, page] {
            // The event is looked up at each press and not once here, because a progress reset can
            // replace the UI record that holds it.
            if (_gameData != nullptr && _gameData->ui.OnPageChanged != nullptr) {
                _gameData->ui.OnPageChanged->Raise(page);
            }
        }));
        button.OnLockedTapped.Add(
            Event::Action::WithToken(this, [this, page] { ShowLockedHint(page); }));
    }

    // The unlock hint: a bubble just over the bar, above the tapped button.
    auto* hint = bar->CreateChild<engine::ui::Image>("LockedHint", Color::FromHex(0x1B1030F0));
    // Anchored to the bar's top left corner with the pivot at the bubble's bottom centre, so
    // `anchoredPosition.x` is the bubble's middle measured from the bar's left edge.
    // `ShowLockedHint` relies on this.
    hint->anchorMin = {0.0f, 0.0f};
    hint->anchorMax = {0.0f, 0.0f};
    hint->pivot = {0.5f, 1.0f};
    hint->sizeDelta = {200.0f, 34.0f};
    hint->cornerRadius = 17;
    hint->outlineThickness = 2;
    hint->outlineColor = Color::FromHex(0xFFE27AFF);
    hint->raycastTarget = false;
    hint->blocksRaycasts = false;
    hint->active = false;
    auto* hintText = hint->CreateChild<FancyText>("LockedHintText");
    hintText->SetStretch(10, 0, 10, 0);
    hintText->SetTextSize(FancyText::Size::S);
    hintText->style.weight = engine::FontWeight::Bold;
    hintText->outlineWidth = 1.0f;
    _hint = hint;
    _hintText = hintText;
}

// An empty string means there is nothing to say, and `ShowLockedHint` then shows no bubble.
// Missing balancing also gives an empty string for the pages that need it.
std::string UIButtonBar::LockedHint(Page page, const Player& player,
                                    const PlayerProgressionBalancing* progression,
                                    const PrestigeBalancing* prestige) {
    auto byLevel = [&](Player::UnlockedFeatures feature) -> std::string {
        if (player.HasFeature(feature) || progression == nullptr) {
            return {};
        }
        // The first level whose reward brings the feature.
        int level = 0;
        // The whole list is searched, so the rewards need not be sorted: with the feature at
        // levels 7 and 4 the result is 4. Level 0 stands for none found yet.
        for (const auto& entry : progression->Rewards) {
            if (entry.reward != nullptr &&
                (entry.reward->Feature & static_cast<int>(feature)) != 0 &&
                (level == 0 || entry.level < level)) {
                level = entry.level;
            }
        }
        return level > 0 ? UnlockHint::Text(UnlockHint::By::PlayerLevel, level) : std::string();
    };
    switch (page) {
        case Page::Boosts:
            return byLevel(Player::UnlockedFeatures::AdBoosts);
        case Page::Talents:
            // The talents come with the first Bolts, which every stage victory pays (a level
            // reward may bring them too, but a new player wins a stage long before): the next
            // victory unlocks the page.
            if (player.HasFeature(Player::UnlockedFeatures::Talents)) {
                return {};
            }
            // `stageIndex` counts from 0: at index 3 the player is on stage 4, and the next
            // victory leads to stage 5, hence + 2.
            return UnlockHint::Text(UnlockHint::By::Stage, player.battle.stage.stageIndex + 2);
        case Page::Prestige: {
            if (prestige == nullptr) {
                return {};
            }
            const int stage = player.battle.stage.stageIndex + 1;
            const int played = player.battle.numCompletedStagesInRun;
            if (Prestige::IsAvailable(*prestige, stage, played)) {
                return {};
            }
            // Each stage won moves the player one stage on: the stages still to play in this run
            // count from the current one.
            const int missing = std::max(0, prestige->SoftResetAvailableNumStagesPlayed - played);
            // Both conditions must hold, so the later stage counts. On stage 10 with 3 stages
            // played, 8 needed and prestige from stage 12 on, 5 are missing and the hint names
            // max(12, 15) = 15.
            const int at = std::max(prestige->SoftResetAvailableAtStage, stage + missing);
            return UnlockHint::Text(UnlockHint::By::Stage, at);
        }
        case Page::Battle:
        case Page::Settings:
            break;
    }
    return {};
}

// Works the text out anew at each tap from the player's present state. One bubble serves all
// buttons, so a tap on another locked button moves it there and restarts its time.
void UIButtonBar::ShowLockedHint(Page page) {
    if (_gameData == nullptr || _hint == nullptr) {
        return;
    }
    const Balancing* balancing = _gameData->Balancing;
    const std::string text = LockedHint(
        page, _gameData->player, balancing != nullptr ? balancing->PlayerProgression : nullptr,
        balancing != nullptr ? balancing->Prestige : nullptr);
    // With no text the bubble is left as it is, even if it still shows for another button.
    if (text.empty()) {
        return;
    }
    _hintText->SetText(text);
    // Over the tapped button, kept inside the bar's width.
    const engine::ui::Button* button = _buttons[Index(page)].Button();
    const engine::ui::Rect bar = _root->WorldRect();
    const float half = _hint->sizeDelta.x * 0.5f;
    // World position less the bar's left edge gives the position within the bar. Without a built
    // button the bubble goes to the middle.
    float x = button != nullptr ? button->WorldRect().Center().x - bar.x : bar.width * 0.5f;
    // The bubble is 200 wide, so in a bar 400 wide its middle stays within 104 to 296. The inner
    // max keeps the upper bound from falling below the lower one in a narrow bar, which
    // `std::clamp` does not allow.
    x = std::clamp(x, half + 4.0f, std::max(half + 4.0f, bar.width - half - 4.0f));
    _hint->anchoredPosition = {x, -6.0f};
    _hint->active = true;
    _hint->alpha = 1.0f;
    _hintTime = kLockedHintSeconds;
}

const FancyText* UIButtonBar::LockedHintText() const {
    return IsLockedHintShown() ? _hintText : nullptr;
}

bool UIButtonBar::IsLockedHintShown() const {
    return _hint != nullptr && _hint->active;
}

void UIButtonBar::SetPage(Page page, engine::ui::Node* root) {
    _pages[Index(page)].Bind(root);
    // `Update` activates a page only when the page changes, so a view bound after its page became
    // current has to be activated here or it would stay inactive.
    if (_currentPage == page) {
        _pages[Index(page)].Activate();
    }
}

// A page must pass the tutorial's mask and, while the tutorial highlights a page, be that page;
// then comes its own unlock rule. The highlight only narrows the choice: a highlighted page that
// the player has not unlocked stays locked.
bool UIButtonBar::IsPageAllowed(Page page, const Player& player,
                                const State::TutorialData& tutorial,
                                const PrestigeBalancing* prestige) {
    const auto bit = static_cast<size_t>(page);
    // The size is checked first because `test` throws on a position outside the bitset.
    const bool active = bit < tutorial.pagesActive.size() && tutorial.pagesActive.test(bit);
    const bool allowed =
        active && (!tutorial.highlightedPage.has_value() || *tutorial.highlightedPage == page);
    switch (page) {
        case Page::Boosts:
            return allowed && player.HasFeature(Player::UnlockedFeatures::AdBoosts);
        case Page::Talents:
            return allowed && player.HasFeature(Player::UnlockedFeatures::Talents);
        case Page::Prestige:
            // Without prestige balancing the page stays locked, and `LockedHint` has no text for
            // it either.
            return allowed && prestige != nullptr &&
                   Prestige::IsAvailable(*prestige, player.battle.stage.stageIndex + 1,
                                         player.battle.numCompletedStagesInRun);
        case Page::Battle:
        case Page::Settings:
            return allowed;
    }
    return false;
}

int UIButtonBar::CountPossibleUpgrades(const std::vector<TalentsController::Talent>* talents,
                                       const VorlLib::BigInt& bolts) {
    return BadgeController::CountPossibleUpgrades(talents, bolts);
}

void UIButtonBar::TutorialLockButtons(bool locked) {
    if (_root != nullptr) {
        // Set on the bar's root and not on the buttons, so it does not mix with the page locks
        // that `Update` rewrites each frame.
        _root->interactable = !locked;
    }
}

// Locks and badges come before the page switch, and the pointer positions last. With the default
// delta of 0 all of it still runs, only the hint's time stands still.
void UIButtonBar::Update(float unscaledDeltaSeconds) {
    if (_gameData == nullptr) {
        return;
    }
    if (_hint != nullptr && _hint->active) {
        // A negative delta counts as 0, so the hint never gains time. The fade takes 2.5 * 0.2 =
        // 0.5 seconds: with 0.25 left, alpha is 0.5.
        _hintTime -= std::max(0.0f, unscaledDeltaSeconds);
        // The last fifth fades.
        _hint->alpha = std::clamp(_hintTime / (kLockedHintSeconds * 0.2f), 0.0f, 1.0f);
        _hint->active = _hintTime > 0.0f;
    }
    GameData& data = *_gameData;
    const PrestigeBalancing* prestige =
        data.Balancing != nullptr ? data.Balancing->Prestige : nullptr;
    const State::TutorialData& tutorial = data.state.tutorialData;
    for (int i = 0; i < kPages; ++i) {
        const auto page = static_cast<Page>(i);
        // Cheap to call each frame, as the button returns early when its state has not changed.
        _buttons[Index(page)].SetInteractable(IsPageAllowed(page, data.player, tutorial, prestige));
    }
    if (_darken != nullptr) {
        _darken->active = tutorial.highlightedPage.has_value();
    }

    const UI::BadgeData& badges = data.ui.badgeData;
    UIBadge& boosts = _buttons[Index(Page::Boosts)].Badge();
    if (badges.adBoostPageHasBadge) {
        boosts.Show(std::nullopt);
    } else {
        boosts.Hide();
    }
    UIBadge& prestigeBadge = _buttons[Index(Page::Prestige)].Badge();
    if (badges.prestigeBadgeVisible) {
        prestigeBadge.Show(std::nullopt);
    } else {
        prestigeBadge.Hide();
    }
    const int upgrades = badges.numberOfUpgradesPossible;
    UIBadge& talents = _buttons[Index(Page::Talents)].Badge();
    if (upgrades > 0) {
        // `Show` is called only when the count differs from the badge's own, not on each frame of
        // a steady count.
        if (talents.Number() != upgrades) {
            talents.Show(upgrades);
        }
    } else {
        talents.Hide();
    }

    // The buy buttons waiting on the grid, while the player looks at another page.
    const int buyButtons = badges.numberOfBuyButtons;
    UIBadge& battle = _buttons[Index(Page::Battle)].Badge();
    if (buyButtons > 0 && data.ui.buttonBar.currentPage != Page::Battle) {
        if (battle.Number() != buyButtons) {
            battle.Show(buyButtons);
        }
    } else {
        battle.Hide();
    }

    const Page page = data.ui.buttonBar.currentPage;
    // No page is set before the first update, so that update counts as a switch and brings up the
    // starting page.
    const bool switching = !_currentPage.has_value() || *_currentPage != page;
    if (switching) {
        // The old page is put away before the new one is activated; on the first switch there is
        // none to put away.
        if (_currentPage.has_value()) {
            _pages[Index(*_currentPage)].Deactivate();
            _buttons[Index(*_currentPage)].SetSelected(false);
        }
        _currentPage = page;
        if (Index(page) < _pages.size()) {
            _pages[Index(page)].Activate();
            _buttons[Index(page)].SetSelected(true);
        }
    }

    // Where the tutorial pointer finds the page buttons (canvas units of the bar's canvas).
    UI::TutorialButtons& pointer = data.ui.tutorialButtons;
    // Written anew each frame, so the pointer follows the buttons when the layout changes.
    pointer.upgradesPage = CentreOf(_buttons[Index(Page::Talents)]);
    pointer.adBoostPage = CentreOf(_buttons[Index(Page::Boosts)]);
    pointer.prestigePage = CentreOf(_buttons[Index(Page::Prestige)]);
    // Set after the three positions, so whoever finds it true also finds them filled in.
    pointer.published = true;
}

engine::Vector3 UIButtonBar::CentreOf(const UIButtonBarButton& button) {
    // A button that is not built yet gives the zero vector.
    if (button.Button() == nullptr) {
        return {};
    }
    const engine::ui::Vec2 centre = button.Button()->WorldRect().Center();
    return {centre.x, centre.y, 0.0f};
}

}  // namespace VorlApp
