#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/UIFirstStartPopup.h"

namespace VorlApp {

// The first-start scene's screen: the consent popup on its own canvas. It only shows the
// popup; what accepting does is the scene's GDPRController's.
class FirstStartScreen : public engine::Component {
public:
    FirstStartScreen();

    engine::ui::Canvas& Canvas() { return *_canvas; }
    UIFirstStartPopup& Popup() { return _popup; }

    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;

private:
    std::unique_ptr<engine::ui::Canvas> _canvas;
    UIFirstStartPopup _popup;
};

}  // namespace VorlApp
