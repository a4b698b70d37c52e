#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace VorlApp {

class ArtImage;
class DesktopRewardedAdService;
class FancyBar;
class FancyText;

// The desktop's bonus video on the window: over everything, while the desktop ad service
// plays a video, a short clip of the game's own Jellies knocking a Bot about with the seconds
// left to the reward and a close button that skips it. The whole window takes the pointer
// meanwhile, so nothing below it can be pressed. The video itself (its time, its result) is the
// service's; this only shows it and passes the close button on.
class BonusVideoScreen : public engine::Component {
public:
    // Above the popups (10) and the pages.
    static constexpr int kSortOrder = 20;
    static constexpr int kJellies = 3;

    BonusVideoScreen();
    ~BonusVideoScreen() override;

    // The video to show; none: nothing is ever shown.
    void SetService(std::shared_ptr<DesktopRewardedAdService> service) {
        _service = std::move(service);
    }
    DesktopRewardedAdService* Service() const { return _service.get(); }

    engine::ui::Canvas& Canvas() { return *_canvas; }
    bool IsShowing() const;
    engine::ui::Button* CloseButton() const { return _close; }
    const FancyText* Countdown() const { return _countdown; }
    const FancyBar* Bar() const { return _bar; }

    void Update(const engine::FrameClock& clock) override;
    // One frame of `unscaledDeltaSeconds` (the clip plays while the battle stands still).
    void Step(float unscaledDeltaSeconds);

protected:
    void Awake() override;

private:
    void Build();
    void Animate(float progress);

    std::unique_ptr<engine::ui::Canvas> _canvas;
    std::shared_ptr<DesktopRewardedAdService> _service;
    engine::ui::Image* _root = nullptr;
    engine::ui::Image* _stage = nullptr;
    ArtImage* _jellies[kJellies] = {};
    ArtImage* _bot = nullptr;
    ArtImage* _coin = nullptr;
    FancyText* _countdown = nullptr;
    FancyBar* _bar = nullptr;
    engine::ui::Button* _close = nullptr;
    float _clipTime = 0.0f;
    int _shownVideo = -1;
};

}  // namespace VorlApp
