#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Frame times collected for a report: how long frames take on average, how slow the slowest
// twentieth is, and the worst one.
class FrameTimes {
public:
    struct Summary {
        std::size_t count = 0;
        double meanMs = 0.0;
        // The time that 95 % of the frames stay within (nearest rank).
        double p95Ms = 0.0;
        double worstMs = 0.0;
    };

    void Clear() { _times.clear(); }
    // Negative and non-finite times (a clock that went wrong) are not counted.
    void Add(double milliseconds);
    std::size_t Count() const { return _times.size(); }
    // All zeros when nothing was added.
    Summary Summarize() const;

private:
    std::vector<double> _times;
};

}  // namespace engine
