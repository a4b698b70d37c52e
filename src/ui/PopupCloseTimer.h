#pragma once

namespace VorlApp {

// The closing rule of the popups that close themselves: each closes once its longest time is
// up, or once it was touched and its shortest time is up, and says so once per showing.
struct PopupCloseTimer {
    float visibleTime = 0.0f;
    bool touched = false;
    bool closed = false;

    void Reset() { *this = PopupCloseTimer{}; }
    // One frame; true on the frame the popup should close.
    bool Step(float deltaSeconds, float minVisibleTime, float maxVisibleTime) {
        bool close = false;
        if (!closed &&
            (visibleTime > maxVisibleTime || (touched && visibleTime > minVisibleTime))) {
            closed = true;
            close = true;
        }
        visibleTime += deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
        return close;
    }
};

}  // namespace VorlApp
