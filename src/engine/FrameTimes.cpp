/*
 * Keeps the valid frame times and works out the report on demand from a sorted copy, leaving the
 * collected order alone.
 */
#include "engine/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimes::Add(double milliseconds) {
    if (std::isfinite(milliseconds) && milliseconds >= 0.0) {
        _times.push_back(milliseconds);
    }
}

FrameTimes::Summary FrameTimes::Summarize() const {
    Summary s;
    if (_times.empty()) {
        return s;
    }
    std::vector<double> sorted = _times;
    std::sort(sorted.begin(), sorted.end());
    s.count = sorted.size();
    double sum = 0.0;
    for (double t : sorted) {
        sum += t;
    }
    s.meanMs = sum / static_cast<double>(s.count);
    // Nearest rank: the smallest time that at least 95 % of the frames do not exceed.
    const std::size_t rank =
        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(s.count)));
    // With 20 times the rank is 19, the second slowest; with 3 it is ceil(2.85) = 3, the slowest.
    s.p95Ms = sorted[std::clamp<std::size_t>(rank, 1, s.count) - 1];
    s.worstMs = sorted.back();
    return s;
}

}  // namespace engine
