#pragma once

#include "app/Event.h"
#include "ui/UIPopupView.h"

namespace VorlApp {

// A popup that offers its reward for a rewarded video or plainly: the video button is its yes
// (confirm), the close button its no (cancel).
class UIVideoOfferPopup : public UIPopupView {
public:
    using UIPopupView::UIPopupView;

    Event OnAdVideoPressed;
    Event OnClosePressed;
    Event* ConfirmButtonEvent() override { return &OnAdVideoPressed; }
    Event* CancelButtonEvent() override { return &OnClosePressed; }
};

}  // namespace VorlApp
