#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/PopupCloseTimer.h"
#include "ui/UIPopupView.h"
#include "ui/UIRewardWidget.h"

namespace VorlApp {

class FancyText;

// The stage complete popup: the stage won, the Bolts it paid and the upgrade it unlocked, if
// any. It closes itself; a touch closes it sooner.
class UIStageCompletePopup : public UIPopupView {
public:
    using UIData = UIStageCompletePopupUIData;
    using UIPopupView::UIPopupView;

    float MinVisibleTime = 0.5f;
    float MaxVisibleTime = 3.0f;
    float MinVisibleTimeWithTalent = 1.5f;
    float MaxVisibleTimeWithTalent = 5.0f;

    Event CloseEvent;
    Event* ConfirmButtonEvent() override { return &CloseEvent; }

    // A touch on the popup.
    void Touch() { _timer.touched = true; }

    const FancyText* StageCompleteText() const { return _stageCompleteText; }
    const UIRewardWidget& TalentReward() const { return _talentReward; }
    const UIRewardWidget& BoltsReward() const { return _boltsReward; }

protected:
    void OnEnable() override;
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;
    void Tick(float deltaSeconds) override;

private:
    // Places the lines that are shown, one below the other, and fits the panel around them.
    void LayOut(bool withTalent);

    FancyText* _stageCompleteText = nullptr;
    FancyText* _tapText = nullptr;
    UIRewardWidget _talentReward;
    UIRewardWidget _boltsReward;
    PopupCloseTimer _timer;
    bool _withTalent = false;
};

}  // namespace VorlApp
