/*
 * Turns a fraction into a text bar and rewrites it in place on one terminal line. Update reduces
 * progress to a whole percent and prints Render's text only when that percent differs from the
 * last one drawn, so a changed status alone does not redraw.
 */
#include "sim/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace brume_sim {

std::string ProgressBar::Render(double fraction, int width) {
    if (!std::isfinite(fraction)) {
        fraction = 0.0;
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounds down: 0.99 of 30 cells is 29.7 and fills 29, so at that width the last cell waits for
    // the end.
    int filled = static_cast<int>(fraction * width);
    // Appended piece by piece: "[" + std::string(...) trips a false overlap warning of the
    // optimiser.
    std::string bar;
    bar.reserve(static_cast<size_t>(width) + 8);
    bar += '[';
    bar.append(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width - filled), '.');
    bar += ']';
    char percent[8];
    std::snprintf(percent, sizeof percent, " %3d%%", static_cast<int>(fraction * 100.0));
    return bar + percent;
}

void ProgressBar::Update(double done, double total, const std::string& status) {
    if (!_enabled || total <= 0.0) {
        return;
    }
    int percent = static_cast<int>(std::clamp(done / total, 0.0, 1.0) * 100.0);
    if (percent == _lastPercent) {
        return;
    }
    _lastPercent = percent;
    std::fprintf(_out, "\r%s %s\x1b[K", Render(done / total, 30).c_str(), status.c_str());
    std::fflush(_out);
}

void ProgressBar::Finish() {
    // -1 means nothing was drawn, so there is no line to clear.
    if (_enabled && _lastPercent >= 0) {
        std::fprintf(_out, "\r\x1b[K");
        std::fflush(_out);
    }
}

}  // namespace brume_sim
