#include "ui/EventSystemDragThreshold.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/ScreenDensity.h"
#include "engine/ui/EventSystem.h"

namespace VorlApp {

namespace {

// The numbers as the log shows them: whole ones without a fraction.
std::string NumberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

EventSystemDragThreshold::EventSystemDragThreshold(engine::ui::EventSystem& events,
                                                   const engine::ScreenDensity* density)
    : _events(events), _density(density) {}

int EventSystemDragThreshold::PixelsFor(float hundredthsOfAnInch, float dotsPerInch) {
    const double pixels =
        static_cast<double>(dotsPerInch) * static_cast<double>(hundredthsOfAnInch) / 100.0;
    if (!std::isfinite(pixels) || pixels <= 0.0) {
        return 0;
    }
    // No finger needs more than a few inches; the bound keeps a wild density from overflowing.
    constexpr double kMaxPixels = 100000.0;
    // Halves go to the even neighbour, as the game rounds everywhere else.
    return static_cast<int>(std::nearbyint(std::fmin(pixels, kMaxPixels)));
}

void EventSystemDragThreshold::Awake() {
    Apply();
}

void EventSystemDragThreshold::Apply() {
    if (_applied) {
        return;
    }
    _applied = true;
    // Once converted, the threshold is the display's already (the main scene came back after a
    // progress reset): converting it again would count pixels as hundredths of an inch.
    if (_events.DragThresholdInPixels()) {
        return;
    }
    float dpi = kFallbackDotsPerInch;
    if (_density != nullptr) {
        if (const std::optional<float> known = _density->DotsPerInch();
            known.has_value() && std::isfinite(*known) && *known > 0.0f) {
            dpi = *known;
        }
    }
    const float before = _events.DragThreshold();
    const int after = PixelsFor(before, dpi);
    _events.SetDragThresholdPixels(static_cast<float>(after));
    engine::LogInfo("Screen DPI = " + NumberText(dpi) + "\nDrag Threshold = " + NumberText(before) +
                    " -> " + std::to_string(after));
}

}  // namespace VorlApp
