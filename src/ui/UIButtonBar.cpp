#include "ui/UIButtonBar.h"

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/BadgeController.h"
#include "meta/Prestige.h"

namespace VorlApp {

using engine::Color;

namespace {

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
    _gameData = &gameData;

    // Over the whole screen but the bar: the page the tutorial points at is the bar's.
    auto* darken =
        parent.CreateChild<engine::ui::Image>("DarkenCanvas", Color::FromHex(0x00000090));
    darken->SetStretch(0, 0, 0, kHeight);
    darken->raycastTarget = false;
    darken->active = false;
    _darken = darken;

    auto* bar = parent.CreateChild<engine::ui::Image>("ButtonBar", Color::FromHex(0x1E1636FF));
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
        const float share = 1.0f / static_cast<float>(kPages);
        button.Build(*buttons, look.name, look.label, look.icon, share * static_cast<float>(i),
                     share * static_cast<float>(i + 1));
        const auto page = static_cast<Page>(i);
        button.OnClicked.Add(Event::Action::WithToken(this, [this, page] {
            if (_gameData != nullptr && _gameData->ui.OnPageChanged != nullptr) {
                _gameData->ui.OnPageChanged->Raise(page);
            }
        }));
    }
}

void UIButtonBar::SetPage(Page page, engine::ui::Node* root) {
    _pages[Index(page)].Bind(root);
    if (_currentPage == page) {
        _pages[Index(page)].Activate();
    }
}

bool UIButtonBar::IsPageAllowed(Page page, const Player& player,
                                const State::TutorialData& tutorial,
                                const PrestigeBalancing* prestige) {
    const auto bit = static_cast<size_t>(page);
    const bool active = bit < tutorial.pagesActive.size() && tutorial.pagesActive.test(bit);
    const bool allowed =
        active && (!tutorial.highlightedPage.has_value() || *tutorial.highlightedPage == page);
    switch (page) {
        case Page::Boosts:
            return allowed && player.HasFeature(Player::UnlockedFeatures::AdBoosts);
        case Page::Talents:
            return allowed && player.HasFeature(Player::UnlockedFeatures::Talents);
        case Page::Prestige:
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
        _root->interactable = !locked;
    }
}

void UIButtonBar::Update() {
    if (_gameData == nullptr) {
        return;
    }
    GameData& data = *_gameData;
    const PrestigeBalancing* prestige =
        data.Balancing != nullptr ? data.Balancing->Prestige : nullptr;
    const State::TutorialData& tutorial = data.state.tutorialData;
    for (int i = 0; i < kPages; ++i) {
        const auto page = static_cast<Page>(i);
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
    const bool switching = !_currentPage.has_value() || *_currentPage != page;
    if (switching) {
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
    pointer.upgradesPage = CentreOf(_buttons[Index(Page::Talents)]);
    pointer.adBoostPage = CentreOf(_buttons[Index(Page::Boosts)]);
    pointer.prestigePage = CentreOf(_buttons[Index(Page::Prestige)]);
}

engine::Vector3 UIButtonBar::CentreOf(const UIButtonBarButton& button) {
    if (button.Button() == nullptr) {
        return {};
    }
    const engine::ui::Vec2 centre = button.Button()->WorldRect().Center();
    return {centre.x, centre.y, 0.0f};
}

}  // namespace VorlApp
