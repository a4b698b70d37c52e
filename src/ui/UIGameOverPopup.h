#pragma once

#include "app/Event.h"
#include "ui/PopupCloseTimer.h"
#include "ui/UIPopupView.h"

namespace VorlApp {

// The game over popup: the Bots won, the stage starts again. It closes itself; a touch closes
// it sooner.
class UIGameOverPopup : public UIPopupView {
public:
    using UIPopupView::UIPopupView;

    float MinVisibleTime = 0.5f;
    float MaxVisibleTime = 3.0f;

    Event CloseEvent;
    Event* ConfirmButtonEvent() override { return &CloseEvent; }

    void Touch() { _timer.touched = true; }

protected:
    void OnEnable() override;
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override { _timer.Reset(); }
    void Tick(float deltaSeconds) override;

private:
    PopupCloseTimer _timer;
};

}  // namespace VorlApp
