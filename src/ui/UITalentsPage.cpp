#include "ui/UITalentsPage.h"

#include <algorithm>

#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/TalentsController.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

void UITalentsPage::Build(engine::ui::Node& parent) {
    auto* root = parent.CreateChild<engine::ui::Image>("TalentsPage", Color::FromHex(0x2A2050FF));
    root->SetStretch();
    root->cornerRadius = 24;
    root->outlineThickness = 3;
    root->outlineColor = Color::FromHex(0x6F5BB0FF);
    // The page covers the grid: touches stop here.
    root->raycastTarget = true;
    _root = root;

    auto* title = root->CreateChild<FancyText>("Title");
    title->SetFixed({0.0f, 0.0f}, {20.0f, 14.0f}, {200.0f, 36.0f});
    title->pivot = {0.0f, 0.0f};
    title->style.fontSize = 28;
    title->style.weight = engine::FontWeight::Bold;
    title->style.align = engine::TextAlign::Left;
    title->SetText("Talents");
    _bolts.Build(*root, {0.0f, 0.0f}, {180.0f, 40.0f}, ArtImage::Kind::Bolt);
    // At the page's upper right corner, whatever the window's width.
    _bolts.Root()->anchorMin = {1.0f, 0.0f};
    _bolts.Root()->anchorMax = {1.0f, 0.0f};
    _bolts.Root()->pivot = {1.0f, 0.0f};
    _bolts.Root()->anchoredPosition = {-20.0f, 12.0f};

    auto* list = root->CreateChild<engine::ui::Image>("List", Color::FromHex(0x00000000));
    list->SetStretch(12, 62, 12, 10);
    list->clipChildren = true;
    list->raycastTarget = true;
    list->onDrag = [this](const engine::ui::PointerEvent& e) { Scroll(-e.delta.y); };
    list->onScroll = [this](const engine::ui::PointerEvent& e) { Scroll(-e.scrollDelta.y); };
    _list = list;
    auto* content = list->CreateChild<engine::ui::Node>("Content");
    content->SetStretch();
    _content = content;

    auto* empty = root->CreateChild<FancyText>("Empty");
    empty->SetStretch(20, 80, 20, 20);
    empty->style.fontSize = 18;
    empty->style.color = Color::FromHex(0xCFC2FFFF);
    empty->SetText("No talents yet.");
    empty->active = false;
    _empty = empty;
}

const TalentsController::Talent& UITalentsPage::TalentOfRow(
    const std::vector<TalentsController::Talent>& talents, size_t row) {
    return talents[talents.size() - 1 - row];
}

void UITalentsPage::ClearRows() {
    for (auto& row : _rows) {
        if (row->Root() != nullptr) {
            row->Root()->Destroy();
        }
    }
    _rows.clear();
    _shownList = nullptr;
    _shownCount = 0;
    _scroll = 0.0f;
}

void UITalentsPage::Rebuild(const std::vector<TalentsController::Talent>& talents) {
    ClearRows();
    for (size_t i = 0; i < talents.size(); ++i) {
        auto row = std::make_unique<UITalent>();
        const TalentAttributes* attributes = TalentOfRow(talents, i).Attributes;
        row->Build(*_content, [this, attributes] {
            if (_controller != nullptr) {
                _controller->RequestUpgrade(attributes);
            }
        });
        _rows.push_back(std::move(row));
    }
    _shownList = &talents;
    _shownCount = talents.size();
    _scroll = 0.0f;
}

float UITalentsPage::MaxScroll() const {
    if (_list == nullptr || _rows.empty()) {
        return 0.0f;
    }
    const float height =
        static_cast<float>(_rows.size()) * (UITalent::kHeight + kRowSpacing) - kRowSpacing;
    return std::max(0.0f, height - _list->WorldRect().height);
}

void UITalentsPage::Scroll(float delta) {
    _scroll = std::clamp(_scroll + delta, 0.0f, MaxScroll());
    PlaceRows();
}

void UITalentsPage::PlaceRows() {
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (auto* root = _rows[i]->Root()) {
            root->anchoredPosition = {
                0.0f, static_cast<float>(i) * (UITalent::kHeight + kRowSpacing) - _scroll};
        }
    }
}

void UITalentsPage::Update(GameData& gameData, TalentsController* controller, float deltaSeconds) {
    _controller = controller;
    _bolts.Update(gameData.player.currencies.bolts, deltaSeconds);
    const auto* talents = gameData.state.talents;
    if (talents == nullptr) {
        ClearRows();
    } else if (talents != _shownList || talents->size() != _shownCount) {
        Rebuild(*talents);
    }
    _empty->active = _rows.empty();
    if (talents != nullptr) {
        for (size_t i = 0; i < _rows.size() && i < talents->size(); ++i) {
            _rows[i]->UpdateData(TalentOfRow(*talents, i), gameData.player.currencies.bolts);
        }
    }
    for (auto& row : _rows) {
        row->Update(deltaSeconds);
    }
    // The upgrades tutorial points at the first talent's button (the top row).
    if (!gameData.player.HasPassed(Player::PassedTutorials::Upgrades) && !_rows.empty() &&
        _rows.front()->UpgradeButton() != nullptr) {
        const engine::ui::Vec2 centre = _rows.front()->UpgradeButton()->WorldRect().Center();
        gameData.ui.tutorialButtons.firstUpgrade = {centre.x, centre.y, 0.0f};
    }
    // A list that got shorter (or a page that grew) keeps its rows in view.
    _scroll = std::clamp(_scroll, 0.0f, MaxScroll());
    PlaceRows();
}

}  // namespace VorlApp
