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

void UIStageCompletePopup::BuildContent(engine::ui::Node& root) {
    root.onPointerDown = [this](const engine::ui::PointerEvent&) { Touch(); };
    _panel = PopupPanel::Panel(root, {440, 420});
    _stageCompleteText = PopupPanel::Title(*_panel, "StageCompleteText", "", 30);
    _stageCompleteText->SetCustomFormat("Stage {0} Complete!");
    _talentReward.Build(*_panel, "TalentReward", 112);
    _boltsReward.Build(*_panel, "BoltsReward", 200);
    PopupPanel::Line(*_panel, "TapText", 350, 16, engine::Color::FromHex(0x8C7BA8FF))
        ->SetText("Tap to continue");
}

void UIStageCompletePopup::Fill() {
    const UIData& data = Data().ui.stageCompleteUIData;
    _timer.Reset();
    _withTalent = data.talent != nullptr;
    _stageCompleteText->SetNumber(data.stageNumber, NumberFormat::Number, Rounding::None, 0);
    _talentReward.SetVisible(_withTalent);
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
