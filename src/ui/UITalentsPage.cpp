/*
 * Shows the talents as a scrolling list of rows under a title and a Bolts counter. After Build,
 * Update drives the page: it rebuilds the rows when the talent list is another one or has another
 * length, refills and animates them, then places them by the scroll offset. Drag and wheel input
 * changes the same offset through Scroll. Button presses go to the controller handed over in the
 * latest Update.
 */
#include "ui/UITalentsPage.h"

#include <algorithm>

#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "core/GameData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/TalentsController.h"
#include "ui/FancyText.h"

namespace VorlApp {

using engine::Color;

namespace {

constexpr float kFadeHeight = 56.0f;

}  // namespace

void UITalentsPage::Build(engine::ui::Node& parent) {
    using engine::ui::Image;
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
    title->SetTextSize(FancyText::Size::XL);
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
    // The y axis points down, so a drag upwards has a negative delta. Negating it makes a drag of
    // -30 scroll 30 further down the list. The callbacks hold `this`, so the page must stay at its
    // address while the list exists.
    list->onDrag = [this](const engine::ui::PointerEvent& e) { Scroll(-e.delta.y); };
    list->onScroll = [this](const engine::ui::PointerEvent& e) { Scroll(-e.scrollDelta.y); };
    _list = list;
    // Created before the hints, so rows added to it later still lie beneath them.
    auto* content = list->CreateChild<engine::ui::Node>("Content");
    content->SetStretch();
    _content = content;

    // The scroll hints lie over the rows and let every touch through to the list.
    constexpr Color kPage = Color::FromHex(0x2A2050FF);
    // The page's colour with zero alpha, so the fades change only in opacity and not in hue.
    constexpr Color kClear = Color::FromHex(0x2A205000);
    auto hint = [&](const char* name) {
        auto* image = list->CreateChild<Image>(name);
        image->raycastTarget = false;
        image->blocksRaycasts = false;
        image->active = false;
        return image;
    };
    _bottomFade = hint("BottomFade");
    _bottomFade->anchorMin = {0.0f, 1.0f};
    _bottomFade->anchorMax = {1.0f, 1.0f};
    _bottomFade->pivot = {0.5f, 1.0f};
    _bottomFade->sizeDelta = {0.0f, kFadeHeight};
    _bottomFade->gradient = engine::ColorGradient::Vertical(kClear, kPage);
    _topFade = hint("TopFade");
    _topFade->anchorMin = {0.0f, 0.0f};
    _topFade->anchorMax = {1.0f, 0.0f};
    _topFade->pivot = {0.5f, 0.0f};
    _topFade->sizeDelta = {0.0f, kFadeHeight * 0.5f};
    _topFade->gradient = engine::ColorGradient::Vertical(kPage, kClear);
    _thumbTrack = hint("ScrollTrack");
    _thumbTrack->anchorMin = {1.0f, 0.0f};
    _thumbTrack->anchorMax = {1.0f, 1.0f};
    _thumbTrack->pivot = {1.0f, 0.5f};
    // The track is 8 shorter than the list; UpdateScrollHints subtracts the same 8.
    _thumbTrack->sizeDelta = {4.0f, -8.0f};
    _thumbTrack->anchoredPosition = {-1.0f, 0.0f};
    _thumbTrack->color = Color::FromHex(0xFFFFFF20);
    _thumbTrack->cornerRadius = 2;
    // A child of the track, so it disappears together with it.
    _thumb = _thumbTrack->CreateChild<Image>("ScrollThumb", Color::FromHex(0xCFC2FFC0));
    _thumb->anchorMin = {0.0f, 0.0f};
    _thumb->anchorMax = {1.0f, 0.0f};
    _thumb->pivot = {0.5f, 0.0f};
    _thumb->cornerRadius = 2;
    _thumb->raycastTarget = false;

    auto* empty = root->CreateChild<FancyText>("Empty");
    empty->SetStretch(20, 80, 20, 20);
    empty->SetTextSize(FancyText::Size::M);
    empty->style.color = Color::FromHex(0xCFC2FFFF);
    empty->SetText("No talents yet.");
    empty->active = false;
    _empty = empty;
}

// The list is shown in reverse: of 5 talents, row 0 is index 4 and row 4 is index 0. `row` must be
// below the size, otherwise the unsigned subtraction wraps around.
const TalentsController::Talent& UITalentsPage::TalentOfRow(
    const std::vector<TalentsController::Talent>& talents, size_t row) {
    return talents[talents.size() - 1 - row];
}

void UITalentsPage::ClearRows() {
    for (auto& row : _rows) {
        if (row->Root() != nullptr) {
            // A row holds only a raw pointer to its nodes, so dropping the row object alone would
            // leave them on the page.
            row->Root()->Destroy();
        }
    }
    _rows.clear();
    // Forgetting the list makes the next Update with talents build the rows anew.
    _shownList = nullptr;
    _shownCount = 0;
    _scroll = 0.0f;
}

void UITalentsPage::Rebuild(const std::vector<TalentsController::Talent>& talents,
                            const AudioEvent* milestoneSfx) {
    ClearRows();
    for (size_t i = 0; i < talents.size(); ++i) {
        auto row = std::make_unique<UITalent>();
        row->MilestoneSfx = milestoneSfx;
        // The callback keeps the attributes' address rather than the row number, so a press names
        // its talent directly. _controller is read at the time of the press, because Update may
        // have replaced it or set it to null.
        const TalentAttributes* attributes = TalentOfRow(talents, i).Attributes;
        row->Build(*_content, [this, attributes] {
            if (_controller != nullptr) {
                _controller->RequestUpgrade(attributes);
            }
        });
        _rows.push_back(std::move(row));
    }
    // Address and length are what Update compares to decide on the next rebuild.
    _shownList = &talents;
    _shownCount = talents.size();
    _scroll = 0.0f;
}

// The height of all rows, without a gap after the last, minus the visible height. With a spacing
// of 8, for example, 6 rows take 6 * 112 - 8 = 664, and a list 500 high can scroll by 164. If
// everything fits, the result is 0.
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
    UpdateScrollHints();
}

// Moves every row by the offset; rows outside the list are cut off by its clipping.
void UITalentsPage::PlaceRows() {
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (auto* root = _rows[i]->Root()) {
            root->anchoredPosition = {
                0.0f, static_cast<float>(i) * (UITalent::kHeight + kRowSpacing) - _scroll};
        }
    }
}

void UITalentsPage::UpdateScrollHints() {
    if (_bottomFade == nullptr || _list == nullptr) {
        return;
    }
    const float max = MaxScroll();
    const bool scrolls = max > 0.0f;
    // Half a row's slack counts as the end, so the fade never hides a row that is fully shown.
    _bottomFade->active = scrolls && _scroll < max - 0.5f;
    _topFade->active = scrolls && _scroll > 0.5f;
    _thumbTrack->active = scrolls;
    // Also keeps the division by `max` below from dividing by 0.
    if (scrolls) {
        const float track = std::max(1.0f, _list->WorldRect().height - 8.0f);
        const float content = _list->WorldRect().height + max;
        // The thumb takes the visible share of the track, but at least 24. For a list 400 high
        // with 400 to scroll, the track is 392 and the thumb 392 * 400 / 800 = 196; at offset 200
        // it sits at (392 - 196) * 0.5 = 98.
        const float thumb = std::max(24.0f, track * _list->WorldRect().height / content);
        _thumb->sizeDelta = {0.0f, thumb};
        _thumb->anchoredPosition = {0.0f, (track - thumb) * (_scroll / max)};
    }
}

// Build has to come first, since the widgets are used here without a check. The rows are brought
// up to date before the scroll limit, which depends on their number.
void UITalentsPage::Update(GameData& gameData, TalentsController* controller, float deltaSeconds) {
    _controller = controller;
    _bolts.Update(gameData.player.currencies.bolts, deltaSeconds);
    const auto* talents = gameData.state.talents;
    if (talents == nullptr) {
        // Another address or length means other rows; a change inside the talents themselves is
        // picked up by UpdateData below.
        ClearRows();
    } else if (talents != _shownList || talents->size() != _shownCount) {
        Rebuild(*talents, gameData.Balancing != nullptr
                              ? gameData.Balancing->assets.audioEvents.Find("Sfx_Milestone")
                              : nullptr);
    }
    _empty->active = _rows.empty();
    if (talents != nullptr) {
        UITalent::StageProgress stage;
        stage.stageIndex = gameData.player.battle.stage.stageIndex;
        stage.encounterIndex = gameData.player.battle.stage.encounterIndex;
        // Without stage balancing the encounter count stays 0, and the unlock bars of locked
        // talents then show no progress.
        if (gameData.Balancing != nullptr && gameData.Balancing->Stages != nullptr) {
            stage.numStageEncounters = StageBalancing::CalculateNumberOfEncounters(
                *gameData.Balancing->Stages, stage.stageIndex + 1);
        }
        for (size_t i = 0; i < _rows.size() && i < talents->size(); ++i) {
            // Uses the same reversed order as Rebuild, so each row is filled with the talent its
            // button upgrades.
            _rows[i]->UpdateData(TalentOfRow(*talents, i), gameData.player.currencies.bolts, stage);
        }
    }
    // Runs after the fill, so an effect started above already moves in this frame.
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
    UpdateScrollHints();
}

}  // namespace VorlApp
