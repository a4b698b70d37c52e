#include "support/BattleScreenPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brume_test {

double ShareUnlike(const Picture& p, int x0, int y0, int x1, int y1, const uint8_t* colour) {
    long differ = 0;
    long total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* c = p.At(x, y);
            int d = std::abs(c[0] - colour[0]) + std::abs(c[1] - colour[1]) +
                    std::abs(c[2] - colour[2]);
            differ += d > 24 ? 1 : 0;
            ++total;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(differ) / static_cast<double>(total);
}

void ExpectTheBattleScreen(const Picture& p) {
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    // Not blank: the top left corner's colour is not everywhere.
    EXPECT_GT(ShareUnlike(p, 0, 0, p.width, p.height, p.At(0, 0)), 0.3);
    // The grid region holds cards, not just the panel behind them: compared with the panel's
    // colour at its margin, much of the card area differs.
    const uint8_t* panel = p.At(8, 700);
    EXPECT_GT(ShareUnlike(p, 20, 440, 520, 900, panel), 0.25);
    // The battle area is not the grid: its scenery differs from the panel colour too.
    EXPECT_GT(ShareUnlike(p, 0, 60, p.width, 380, panel), 0.5);
    // The battle runs and is drawn live: the Jellies in the fight carry their health bars.
    long barPixels = 0;
    for (int y = 60; y < 400; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* c = p.At(x, y);
            barPixels += std::abs(c[0] - 0x6B) + std::abs(c[1] - 0xE3) + std::abs(c[2] - 0x6B) < 30;
        }
    }
    EXPECT_GT(barPixels, 100) << "no health bar over the battle";
    // The loading cover has gone: its purple no longer fills the middle of the screen.
    const uint8_t cover[3] = {0x6B, 0x55, 0xC8};
    EXPECT_GT(ShareUnlike(p, 0, 0, p.width, 300, cover), 0.8);
}

}  // namespace brume_test
