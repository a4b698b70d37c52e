#pragma once

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/UIVideoOfferPopup.h"

namespace engine::ui {
class Button;
}

namespace VorlApp {

class ArtImage;
class FancyText;

// The upgrade card offer: a video raises the merged Jelly by a level. Shows the card before and
// after, the video button (greyed out while no video is ready) and the button that declines.
class UIUpgradeCardPopup : public UIVideoOfferPopup {
public:
    using UIData = UIUpgradeCardPopupUIData;
    using UIVideoOfferPopup::UIVideoOfferPopup;

    const FancyText* OldLevelText() const { return _oldLevelText; }
    const FancyText* NewLevelText() const { return _newLevelText; }
    const FancyText* OldNameText() const { return _oldNameText; }
    const FancyText* NewNameText() const { return _newNameText; }
    const engine::ui::Button* AdButton() const { return _adButton; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;

private:
    FancyText* _oldLevelText = nullptr;
    FancyText* _newLevelText = nullptr;
    FancyText* _oldNameText = nullptr;
    FancyText* _newNameText = nullptr;
    ArtImage* _oldImage = nullptr;
    ArtImage* _newImage = nullptr;
    engine::ui::Button* _adButton = nullptr;
};

}  // namespace VorlApp
