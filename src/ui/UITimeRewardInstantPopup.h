#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/UIRewardWidget.h"
#include "ui/UIVideoOfferPopup.h"

namespace engine::ui {
class Button;
}

namespace VorlApp {

class FancyText;

// The time warp popup: watching a video skips time ahead and pays the gold of those hours.
// Without a video there is only the note that none is available and the close button.
class UITimeRewardInstantPopup : public UIVideoOfferPopup {
public:
    using UIData = UITimeRewardInstantPopupUIData;
    using UIVideoOfferPopup::UIVideoOfferPopup;

    const FancyText* GoldProductionText() const { return _goldProductionText; }
    const FancyText* TimeSkippedText() const { return _timeSkippedText; }
    const FancyText* AdNotAvailableText() const { return _adNotAvailableText; }
    const engine::ui::Button* GetButton() const { return _getButton; }
    const UIRewardWidget& Reward() const { return _reward; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;
    void Tick(float deltaSeconds) override;

private:
    FancyText* _goldProductionText = nullptr;
    FancyText* _timeSkippedText = nullptr;
    FancyText* _adNotAvailableText = nullptr;
    engine::ui::Button* _getButton = nullptr;
    UIRewardWidget _reward;
};

}  // namespace VorlApp
