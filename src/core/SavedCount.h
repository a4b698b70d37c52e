#pragma once

#include <cstdint>
#include <limits>

namespace VorlApp {

// Raises a count the save keeps (statistics, run counters, levels) by one. The save accepts
// any non-negative 32-bit count; at the largest one the count stays where it is instead of
// overflowing into a negative number the save would refuse.
inline void IncrementSavedCount(int32_t& count) noexcept {
    if (count < std::numeric_limits<int32_t>::max()) {
        ++count;
    }
}

}  // namespace VorlApp
