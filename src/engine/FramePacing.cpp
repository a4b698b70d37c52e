#include "engine/FramePacing.h"

#include <cmath>

namespace engine {

double FramePacing::WaitAfter(double elapsedSeconds) const {
    if (!paced || !std::isfinite(elapsedSeconds) || elapsedSeconds < 0.0 ||
        elapsedSeconds >= kFrameBudget) {
        return 0.0;
    }
    // Vertical sync holds the pace when it works; a present that came back in well under the
    // budget shows that it did not wait.
    if (vsyncActive && elapsedSeconds >= kFrameBudget * 0.6) {
        return 0.0;
    }
    return kFrameBudget - elapsedSeconds;
}

}  // namespace engine
