#pragma once

#include "engine/Component.h"

namespace engine {
class ScreenDensity;
}  // namespace engine

namespace engine::ui {
class EventSystem;
}  // namespace engine::ui

namespace VorlApp {

// Makes the distance a press travels before it becomes a drag the same for the finger on every
// screen: at creation, the event system's threshold, set in hundredths of an inch, becomes that
// many hundredths of an inch in pixels of the display the game is shown on.
class EventSystemDragThreshold : public engine::Component {
public:
    // The density taken when the display does not tell its own: a common desktop monitor's.
    static constexpr float kFallbackDotsPerInch = 96.0f;

    // `density` none, or one that cannot tell: the fallback density.
    EventSystemDragThreshold(engine::ui::EventSystem& events, const engine::ScreenDensity* density);

    // Hundredths of an inch -> whole pixels at `dotsPerInch`, rounded to the nearest (halves to
    // the even one).
    static int PixelsFor(float hundredthsOfAnInch, float dotsPerInch);
    // Converts the event system's threshold and logs the change; once.
    void Apply();

protected:
    void Awake() override;

private:
    engine::ui::EventSystem& _events;
    const engine::ScreenDensity* _density;
    bool _applied = false;
};

}  // namespace VorlApp
