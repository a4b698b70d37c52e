/*
 * Draws the tutorial hand on a canvas of its own and decides each frame whether, where and how it
 * moves. Step reads the tutorial data, picks between the tutorial's own pointer and the Zap hint,
 * and copies tip, motion and time into the hand node. The node's Draw then turns these three
 * values into a picture and keeps no state of its own. The motion time restarts whenever the hand
 * appears or its motion changes.
 */
#include "ui/UITutorialPointer.h"

#include <algorithm>
#include <cmath>

#include "art/PointerHandArt.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/ui/Node.h"

namespace VorlApp {

// The hand over the whole canvas: it draws itself at its tip with the motion of the moment.
class PointerHandNode : public engine::ui::Node {
public:
    PointerHandNode() : Node("TutorialPointerHand") {
        // The node stretches over the whole canvas, so it would otherwise catch touches meant for
        // the game below.
        raycastTarget = false;
        blocksRaycasts = false;
    }

    engine::ui::Vec2 tip;
    UITutorialPointer::Motion motion = UITutorialPointer::Motion::None;
    float time = 0.0f;

protected:
    PointerHandNode(const PointerHandNode&) = default;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override {
        // Plain `new`, because std::make_unique cannot reach the protected copy constructor.
        return std::unique_ptr<engine::ui::Node>(new PointerHandNode(*this));
    }

    void Draw(engine::ui::DrawContext& context) const override {
        using Motion = UITutorialPointer::Motion;
        // Canvas units to the window's pixels: the node fills the canvas from its corner.
        const engine::ui::Rect& r = context.rect;
        const float k = context.unitScale;
        const engine::ui::Vec2 at{r.x + tip.x * k, r.y + tip.y * k};
        const float size = UITutorialPointer::kHandSize * k;
        float press = 0.0f;
        switch (motion) {
            case Motion::Tap: {
                // `t` is the phase of the current tap, from 0 up to 1. The press reaches 1 at
                // 0.25, holds until 0.45 and is back to 0 at 0.85; at 0.65 it is 1 - 0.2 / 0.4 =
                // 0.5.
                const float t = std::fmod(time, UITutorialPointer::kTapSeconds) /
                                UITutorialPointer::kTapSeconds;
                // Down quickly, a short hold, up slowly.
                press = t < 0.25f ? t / 0.25f
                                  : (t < 0.45f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.45f) / 0.4f));
                // The ripple starts when the finger is fully down and runs from 0 to 1 over the
                // rest of the tap.
                if (t >= 0.25f) {
                    PointerHandArt::Ripple(context.list, at, size * 0.45f, (t - 0.25f) / 0.75f,
                                           context.alpha);
                }
                break;
            }
            case Motion::Highlight:
                // The halo gets the time in pulses, not wrapped to one: after 3 seconds it is 3 /
                // 1.2 = 2.5. The finger sways between a press of 0 and 0.4.
                PointerHandArt::Halo(context.list, at, size * 0.6f,
                                     time / UITutorialPointer::kHighlightSeconds, context.alpha);
                press = 0.2f + 0.2f * std::sin(time * 3.0f);
                break;
            case Motion::Drag_PickUp:
                press = 1.0f;
                break;
            case Motion::Drag_Drop:
                press = 0.3f;
                PointerHandArt::Ripple(context.list, at, size * 0.5f, std::fmod(time, 1.0f),
                                       context.alpha);
                break;
            case Motion::None:
                break;
        }
        // Drawn last so the hand lies over its ripple or halo. With Motion::None it still appears,
        // with the finger up.
        PointerHandArt::Draw(context.list, at, size, press, context.alpha);
    }
};

UITutorialPointer::UITutorialPointer(GameData* gameData)
    : _gameData(gameData), _canvas(std::make_unique<engine::ui::Canvas>("TutorialPointer")) {
    _canvas->sortOrder = kSortOrder;
    _hand = _canvas->CreateChild<PointerHandNode>();
    _hand->SetStretch();
    _hand->active = false;
}

UITutorialPointer::~UITutorialPointer() = default;

engine::ui::Vec2 UITutorialPointer::Tip() const {
    return _hand->tip;
}

void UITutorialPointer::Update(const engine::FrameClock& clock) {
    // Unscaled time keeps the hand moving when the game's time is slowed or stopped.
    Step(clock.UnscaledDeltaTime());
}

void UITutorialPointer::Step(float unscaledDeltaSeconds) {
    GameData& data = GameData::Or(_gameData);
    const State::TutorialData& wishes = data.state.tutorialData;
    const State::TutorialData::PointerData& pointer = wishes.pointerData;
    // The Zap overlay: the hand taps the Zap button until the tutorial has its Zaps.
    const bool zapHint = !pointer.isVisible && wishes.zapOverlayActive && ZapButton.has_value();
    // A popup covers what the hand would point at: the hand waits for it to close.
    const bool visible =
        (pointer.isVisible || zapHint) && data.ui.currentPopUp == UI::PopupID::None;
    // Compares with the last step, so it has to come before `_isVisible` is overwritten.
    const bool appeared = visible && !_isVisible;
    _isVisible = visible;
    _hand->active = visible;
    if (!visible) {
        return;
    }
    // A zero, negative or non-finite delta leaves the time as it is; a single NaN would otherwise
    // stick in the sum.
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0f) {
        _motionTime += unscaledDeltaSeconds;
    }
    const Motion motion = zapHint ? Motion::Tap : pointer.motion;
    // The tip follows on each visible step without restarting the motion, so a drag can move the
    // hand smoothly.
    _hand->tip = zapHint ? *ZapButton : engine::ui::Vec2{pointer.position.x, pointer.position.y};
    // Resets after the delta was added, so a new motion is first drawn at time 0.
    if (appeared || motion != _motion) {
        _motion = motion;
        _motionTime = 0.0f;
    }
    _hand->motion = _motion;
    _hand->time = _motionTime;
}

}  // namespace VorlApp
