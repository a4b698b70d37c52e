/*
 * Lays out the page once in Build, then copies the shared UI data and the player's remaining boost
 * time onto it every frame in Update. The segments in that data drive both the boost rows and the
 * texts under the bar, matched by index. A press on the button only raises the boost event; its
 * effects reach the page through the data read on later frames. Build must run before Update has
 * any effect.
 */
#include "ui/UIAdBoostsPage.h"

#include <string>

#include "app/GameEvent.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"
#include "ui/PageLook.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

using engine::Color;

namespace {

constexpr float kRowsTop = 58.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kRowGap = 8.0f;
// Below the three rows: 58 + 3 * (64 + 8) + 10 = 284. The 3 stands for kBoosts, so both have to
// change together.
constexpr float kBarTop = kRowsTop + 3 * (kRowHeight + kRowGap) + 10.0f;
constexpr float kBarWidth = 460.0f;

}  // namespace

void UIAdBoostsPage::Build(engine::ui::Node& parent, GameData& gameData) {
    _gameData = &gameData;
    auto* page = PageLook::Background(parent, "BoostsPage");
    _root = page;
    PageLook::Title(*page, "Boosts");
    for (int i = 0; i < kBoosts; ++i) {
        // The rows start at 58, 130 and 202, one row height plus one gap apart.
        _boosts[static_cast<size_t>(i)].Build(*page, "AdBoost" + std::to_string(i + 1),
                                              kRowsTop + i * (kRowHeight + kRowGap), kRowHeight);
    }
    _bar = page->CreateChild<FancyBar>("TimeBar");
    _bar->SetFixed({0.5f, 0.0f}, {0.0f, kBarTop}, {kBarWidth, 20.0f});
    _bar->pivot = {0.5f, 0.0f};
    _bar->segmentDividerThickness = 3.0f;
    // The track shows where the timer could still go.
    _bar->color = Color::FromHex(0x1C1538FF);
    _bar->cornerRadius = 8;
    for (int i = 0; i < kBoosts; ++i) {
        auto* text = page->CreateChild<FancyText>("TimeText" + std::to_string(i + 1));
        text->SetFixed({0.5f, 0.0f}, {0.0f, kBarTop + 24.0f}, {80.0f, 20.0f});
        text->pivot = {0.5f, 0.0f};
        text->style.fontSize = 14;
        text->style.color = PageLook::kSoftText;
        _timeTexts[static_cast<size_t>(i)] = text;
    }
    _duration =
        PageLook::Line(*page, "DurationText", kBarTop + 50.0f, 20, Color::FromHex(0x8CF08CFF));
    // Shares its place with the duration line, so Update must keep exactly one of the two showing.
    _inactive = PageLook::Line(*page, "InactiveText", kBarTop + 50.0f, 18, PageLook::kSoftText);
    _inactive->SetText("No boost running: watch a video to start one");
    _button = PopupPanel::Button(*page, "BoostButton", "Watch video", {0.0f, kBarTop + 84.0f},
                                 {260.0f, 64.0f}, PopupPanel::kVideo);
    // The event is looked up at the press, so it can be set or replaced after Build. The handler
    // keeps a pointer to this page, which therefore must not move once built.
    _button->onClick = [this] {
        if (_boostEvent != nullptr) {
            _boostEvent->Raise();
        }
    };
}

void UIAdBoostsPage::Update(float unscaledDeltaSeconds) {
    if (_gameData == nullptr || _root == nullptr) {
        return;
    }
    const UIAdBoostsPageUIData& data = _gameData->ui.adBoostsUIData;
    const double remaining = _gameData->player.ads.adBoostActiveSeconds;
    PopupPanel::SetEnabled(*_button, data.canPressBoostButton && _boostEvent != nullptr);
    // A NaN time fails this comparison and ends up with the inactive line.
    if (remaining > 0.0) {
        _duration->SetTime(remaining, FancyText::TimeFormat::Verbal);
        _duration->Show(true);
        _inactive->Hide();
    } else {
        _duration->Hide();
        _inactive->Show(true);
    }
    const int segments = static_cast<int>(data.segments.size());
    // The bar is cut again only when the count changes; an empty segment list leaves the old cuts
    // in place.
    if (_bar->NumberOfSegments() != segments && segments > 0) {
        _bar->SetNumberOfSegments(segments);
    }
    for (int i = 0; i < segments; ++i) {
        const UIAdBoostsPageSegment& segment = data.segments[static_cast<size_t>(i)];
        if (i < kBoosts) {
            // Without a definition the row keeps its last icon and texts, but its active state is
            // still updated.
            if (segment.boostDefinition != nullptr) {
                _boosts[static_cast<size_t>(i)].SetData(*segment.boostDefinition);
            }
            _boosts[static_cast<size_t>(i)].SetActive(segment.isActive);
            FancyText* text = _timeTexts[static_cast<size_t>(i)];
            text->SetTime(segment.cumulativeSeconds, FancyText::TimeFormat::VerbalShort);
            // Under the segment's end on the bar (the bar's segments are equal parts).
            const float at =
                (static_cast<float>(i + 1) / static_cast<float>(segments) - 0.5f) * kBarWidth;
            // With three segments the ends lie at about -77, 77 and 230 from the middle. The last
            // text is pulled 30 inward to 200, since centred on the bar's right end it would stick
            // out by half its width.
            text->SetFixed({0.5f, 0.0f}, {at - (i + 1 == segments ? 30.0f : 0.0f), kBarTop + 24.0f},
                           {80.0f, 20.0f});
        } else if (!_reportedMissing) {
            engine::LogWarning("Ad Boosts: Missing ad boost for segment " + std::to_string(i));
            engine::LogWarning("Ad Boosts: Missing time text for segment " + std::to_string(i));
            _reportedMissing = true;
        }
    }
    // Bursts advance for every row, including rows that have no segment this frame.
    for (UIAdBoost& boost : _boosts) {
        boost.Update(unscaledDeltaSeconds);
    }
    _bar->SetValue(data.progressBarValue, false);
    _bar->Update(unscaledDeltaSeconds);
    // The button's centre is written again each frame, so readers of the shared UI data get its
    // current position.
    const engine::ui::Vec2 centre = _button->WorldRect().Center();
    _gameData->ui.tutorialButtons.adBoost = {centre.x, centre.y, 0.0f};
}

}  // namespace VorlApp
