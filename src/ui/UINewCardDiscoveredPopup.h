#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/PopupPanel.h"
#include "ui/UIRewardWidget.h"
#include "ui/UIVideoOfferPopup.h"

namespace VorlApp {

class ArtImage;
class FancyText;

// The new card popup: the Jelly level just discovered, its name and description, the gold it
// brings, a video button that multiplies the gold and a plain "Get".
class UINewCardDiscoveredPopup : public UIVideoOfferPopup {
public:
    using UIData = UINewCardDiscoveredPopupUIData;
    using UIVideoOfferPopup::UIVideoOfferPopup;

    const FancyText* LevelText() const { return _levelText; }
    const FancyText* NameText() const { return _nameText; }
    const FancyText* DescriptionText() const { return _descriptionText; }
    const ArtImage* Image() const { return _image; }
    const UIRewardWidget& Reward() const { return _reward; }
    const PopupPanel::VideoChoice& Buttons() const { return _buttons; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;

private:
    FancyText* _levelText = nullptr;
    FancyText* _nameText = nullptr;
    FancyText* _descriptionText = nullptr;
    ArtImage* _image = nullptr;
    UIRewardWidget _reward;
    PopupPanel::VideoChoice _buttons;
};

}  // namespace VorlApp
