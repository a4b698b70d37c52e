#pragma once

#include <functional>
#include <memory>

#include "ui/PopupBase.h"

namespace engine {
class AnimatorController;
}
namespace engine::ui {
class Node;
}

namespace VorlApp {

class GameData;

// What the game's popup views share: their nodes in the popup canvas follow the view's enabled
// state (the popup switcher activates and deactivates the view), the data is marked stale when
// the view is activated and read on its next frame, and the panel pops in when it shows.
class UIPopupView : public PopupBase {
public:
    // Seconds of the pop-in and of the closing fade.
    static constexpr float kShowSeconds = 0.18f;
    static constexpr float kCloseSeconds = 0.2f;

    // The views' show and closing animation: "Show" pops the view in, "Confirm" and "Cancel"
    // fade it out and end with their done events (the switcher then hides it). For an
    // animator on the view's object, stepped with unscaled time (popups run while the battle
    // stands still).
    static std::shared_ptr<const engine::AnimatorController> Animation();

    // `gameData` none: the shared instance.
    explicit UIPopupView(GameData* gameData = nullptr) : _gameData(gameData) {}

    // Makes the view's nodes under `parent` (hidden until the view is active); returns its root.
    engine::ui::Node* Build(engine::ui::Node& parent);
    engine::ui::Node* Root() const { return _root; }

    // Whether a rewarded video can be shown for this popup now; none: never (the desktop has
    // no ad network).
    std::function<bool()> VideoIsReady;

    void Update(const engine::FrameClock& clock) override;
    // One frame with `deltaSeconds` of unscaled time (popups run while the battle is paused).
    void Step(float deltaSeconds);
    // True from activation until the data was read and shown.
    bool IsStale() const { return _stale; }
    // Seconds since the view was filled and shown.
    float VisibleTime() const { return _visibleTime; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    GameData& Data() const;
    bool VideoReady() const { return VideoIsReady && VideoIsReady(); }
    // Builds the panel's content under the root (the dim).
    virtual void BuildContent(engine::ui::Node& root) = 0;
    // Reads the data record into the texts.
    virtual void Fill() = 0;
    // Every frame after the fill.
    virtual void Tick(float deltaSeconds) { (void)deltaSeconds; }

    engine::ui::Node* _panel = nullptr;

private:
    GameData* _gameData;
    engine::ui::Node* _root = nullptr;
    bool _stale = false;
    bool _shown = false;
    float _visibleTime = 0.0f;
};

}  // namespace VorlApp
