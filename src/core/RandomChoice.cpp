/*
 * Pulls an out-of-range index to the nearest valid one.
 */
#include "core/RandomChoice.h"

namespace VorlLib {

int Random::ClampIndex(int index, int count) {
    if (index < 0) {
        return 0;
    }
    // With count 3, index 3 becomes 2.
    return index >= count ? count - 1 : index;
}

}  // namespace VorlLib
