#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/UIPopupView.h"
#include "ui/UIRewardWidget.h"

namespace engine::ui {
class Button;
}

namespace VorlApp {

class FancyText;

// The level-up popup: the player's new level and what it brings, with one "Get" button.
class UILevelUpPopup : public UIPopupView {
public:
    using UIData = UILevelUpPopupUIData;
    using UIPopupView::UIPopupView;

    Event OnGetPressed;
    Event* ConfirmButtonEvent() override { return &OnGetPressed; }

    const FancyText* LevelText() const { return _levelText; }
    const UIRewardWidget& Reward() const { return _reward; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;

private:
    FancyText* _levelText = nullptr;
    UIRewardWidget _reward;
};

}  // namespace VorlApp
