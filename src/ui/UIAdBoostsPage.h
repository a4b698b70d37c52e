#pragma once

#include <array>
#include <vector>

#include "ui/UIAdBoost.h"

namespace engine::ui {
class Button;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyBar;
class FancyText;
class GameData;
class GameEvent;

// The boosts page: the boosts of the ad boost timer's segments, the timer bar cut into the
// segments with each segment's end under it, the time left (or that no boost runs), and the
// button that asks for a video (the UI root's `AdBoost` event; the root runs the timer).
class UIAdBoostsPage {
public:
    static constexpr int kBoosts = 3;

    void Build(engine::ui::Node& parent, GameData& gameData);
    // The UI root's boost event (none: the button does nothing).
    void SetBoostEvent(GameEvent* event) { _boostEvent = event; }
    // One frame, in real time (the bar moves while the battle is paused).
    void Update(float unscaledDeltaSeconds);

    engine::ui::Node* Root() const { return _root; }
    engine::ui::Button* BoostButton() const { return _button; }
    const UIAdBoost& Boost(int i) const { return _boosts[static_cast<size_t>(i)]; }
    const FancyBar* TimeBar() const { return _bar; }
    const FancyText* DurationText() const { return _duration; }
    const FancyText* InactiveText() const { return _inactive; }
    const FancyText* TimeText(int i) const { return _timeTexts[static_cast<size_t>(i)]; }

private:
    GameData* _gameData = nullptr;
    GameEvent* _boostEvent = nullptr;
    engine::ui::Node* _root = nullptr;
    std::array<UIAdBoost, kBoosts> _boosts;
    FancyBar* _bar = nullptr;
    std::array<FancyText*, kBoosts> _timeTexts{};
    FancyText* _duration = nullptr;
    FancyText* _inactive = nullptr;
    engine::ui::Button* _button = nullptr;
    // A missing row or time text is reported once, not every frame.
    bool _reportedMissing = false;
};

}  // namespace VorlApp
