#pragma once

#include <memory>
#include <optional>

#include "core/State.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"

namespace VorlApp {

class GameData;
class PointerHandNode;

// The tutorial's pointing hand on the screen: it follows `State.tutorialData.pointerData`,
// shown exactly while the tutorials want it, at the position they give (canvas units, the same
// on every canvas of the game) and with their motion: a tap presses the finger down again and
// again with a ripple, a highlight circles the spot with a soft halo, a drag holds the finger
// pressed while the tutorial moves it from card to slot and lets go at the slot. It takes no
// touches: the player presses what it shows.
class UITutorialPointer : public engine::Component {
public:
    using Motion = State::TutorialData::PointerData::Motion;

    // Over the advisor (the quest tutorial points while the advisor speaks), under the bonus
    // video.
    static constexpr int kSortOrder = 15;
    // Seconds of one press of a tap, and of one pulse of a highlight.
    static constexpr float kTapSeconds = 1.0f;
    static constexpr float kHighlightSeconds = 1.2f;
    // Height of the hand in canvas units.
    static constexpr float kHandSize = 96.0f;

    // `gameData` none: the shared GameData::Instance().
    explicit UITutorialPointer(GameData* gameData = nullptr);
    ~UITutorialPointer() override;

    // Where the Zap button is on screen (canvas units), set by the screens that show it: while
    // the Zap tutorial's overlay is up the hand taps it (the tutorial itself points at nothing).
    std::optional<engine::ui::Vec2> ZapButton;

    void Update(const engine::FrameClock& clock) override;
    void Step(float unscaledDeltaSeconds);

    engine::ui::Canvas& Canvas() { return *_canvas; }
    bool IsVisible() const { return _isVisible; }
    Motion GetMotion() const { return _motion; }
    // Where the fingertip is, in canvas units.
    engine::ui::Vec2 Tip() const;

private:
    GameData* _gameData = nullptr;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    PointerHandNode* _hand = nullptr;
    Motion _motion = Motion::None;
    bool _isVisible = false;
    float _motionTime = 0.0f;
};

}  // namespace VorlApp
