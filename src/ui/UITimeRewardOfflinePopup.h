#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/PopupPanel.h"
#include "ui/UIRewardWidget.h"
#include "ui/UIVideoOfferPopup.h"

namespace VorlApp {

class FancyText;

// The welcome-back popup: how long the player was away, the gold per hour the grid makes and
// the gold earned meanwhile, with a video button that multiplies it and a plain "Get".
class UITimeRewardOfflinePopup : public UIVideoOfferPopup {
public:
    using UIData = UITimeRewardOfflinePopupUIData;
    using UIVideoOfferPopup::UIVideoOfferPopup;

    const FancyText* GoldProductionText() const { return _goldProductionText; }
    const FancyText* OfflineTimeText() const { return _offlineTimeText; }
    const UIRewardWidget& Reward() const { return _reward; }
    const PopupPanel::VideoChoice& Buttons() const { return _buttons; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;

private:
    FancyText* _goldProductionText = nullptr;
    FancyText* _offlineTimeText = nullptr;
    UIRewardWidget _reward;
    PopupPanel::VideoChoice _buttons;
};

}  // namespace VorlApp
