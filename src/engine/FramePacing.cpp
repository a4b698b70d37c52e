#include "engine/FramePacing.h"

#include <cmath>

namespace engine {

double FramePacing::WaitAfter(double elapsedSeconds) const {
    if (!paced || !std::isfinite(elapsedSeconds) || elapsedSeconds < 0.0 ||
        elapsedSeconds >= frameBudget) {
        return 0.0;
    }
    // Vertical sync holds the pace when it works; a present that came back in well under the
    // budget shows that it did not wait.
    if (vsyncActive && elapsedSeconds >= frameBudget * 0.6) {
        return 0.0;
    }
    return frameBudget - elapsedSeconds;
}

}  // namespace engine
