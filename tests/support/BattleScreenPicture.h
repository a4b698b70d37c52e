#pragma once

#include <cstdint>

#include "support/PngReader.h"

namespace brume_test {

// Share of pixels in the rectangle [x0, x1) x [y0, y1) that differ clearly from `colour`.
double ShareUnlike(const Picture& p, int x0, int y0, int x1, int y1, const uint8_t* colour);

// What any picture of the battle screen with a populated grid shows, whichever program drew
// it: not blank, cards on the grid, scenery above it, health bars over the fight, and no
// loading cover left.
void ExpectTheBattleScreen(const Picture& p);

}  // namespace brume_test
