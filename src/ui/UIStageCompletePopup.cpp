#include "ui/UIStageCompletePopup.h"

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/ui/Image.h"
#include "ui/FancyText.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

void UIStageCompletePopup::OnEnable() {
    UIPopupView::OnEnable();
    _timer.Reset();
}

namespace {
// The panel's layout, from its top edge: the reward lines follow one another from the first
// line's place, and the tap hint and the panel's foot keep their distance below the last one.
constexpr float kPanelWidth = 440.0f;
constexpr float kFirstLineY = 112.0f;
constexpr float kLineStep = 88.0f;
constexpr float kLineHeight = 72.0f;
constexpr float kTapBelowLastLine = 40.0f;
constexpr float kFootBelowTap = 60.0f;
}  // namespace

void UIStageCompletePopup::BuildContent(engine::ui::Node& root) {
    root.onPointerDown = [this](const engine::ui::PointerEvent&) { Touch(); };
    _panel = PopupPanel::Panel(root, {kPanelWidth, 0.0f});
    _stageCompleteText = PopupPanel::Title(*_panel, "StageCompleteText", "", 30);
    _stageCompleteText->SetCustomFormat("Stage {0} Complete!");
    _talentReward.Build(*_panel, "TalentReward", kFirstLineY);
    _boltsReward.Build(*_panel, "BoltsReward", kFirstLineY + kLineStep);
    _tapText = PopupPanel::Line(*_panel, "TapText", 0.0f, 16, engine::Color::FromHex(0x8C7BA8FF));
    _tapText->SetText("Tap to continue");
    LayOut(true);
}

void UIStageCompletePopup::LayOut(bool withTalent) {
    // Only the lines shown take a place: without an upgrade the Bolts line is the first one.
    float y = kFirstLineY;
    if (withTalent) {
        _talentReward.Root()->anchoredPosition.y = y;
        y += kLineStep;
    }
    _boltsReward.Root()->anchoredPosition.y = y;
    const float tapY = y + kLineHeight + kTapBelowLastLine;
    _tapText->anchoredPosition.y = tapY;
    _panel->sizeDelta.y = tapY + kFootBelowTap;
}

void UIStageCompletePopup::Fill() {
    const UIData& data = Data().ui.stageCompleteUIData;
    _timer.Reset();
    _withTalent = data.talent != nullptr;
    _stageCompleteText->SetNumber(data.stageNumber, NumberFormat::Number, Rounding::None, 0);
    _talentReward.SetVisible(_withTalent);
    LayOut(_withTalent);
    if (_withTalent) {
        _talentReward.SetTalentReward(*data.talent);
    }
    const CurrencyBalancing* currencies =
        Data().Balancing != nullptr ? Data().Balancing->currencies : nullptr;
    _boltsReward.SetCurrencyReward(currencies != nullptr ? currencies->BoltsDefinition : nullptr,
                                   data.bolts);
}

void UIStageCompletePopup::Tick(float deltaSeconds) {
    float shortest = _withTalent ? MinVisibleTimeWithTalent : MinVisibleTime;
    float longest = _withTalent ? MaxVisibleTimeWithTalent : MaxVisibleTime;
    if (_timer.Step(deltaSeconds, shortest, longest)) {
        CloseEvent.Raise();
    }
}

}  // namespace VorlApp
