/*
 * Runs the desktop game twice from the same saved game, with the same seed, window size and frame
 * count, so that --cheats is the one option that changes the picture, and compares the two
 * screenshots pixel by pixel. Each run gets a fresh folder and a fresh copy of the save, because
 * the game saves on quitting and a second run in the same folder would start from a later state.
 * One rectangle must differ a lot and another hardly at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/DataFolder.h"
#include "support/DesktopProgram.h"
#include "support/FileText.h"
#include "support/PngReader.h"

namespace {

namespace fs = std::filesystem;

using brume_test::BrumeProgram;
using brume_test::kDesktopEnvironment;
using brume_test::kVirtualDisplay;
using brume_test::Shell;
using brume_test::WhyTheWindowCannotRun;

// Share of pixels of the rectangle that differ clearly between two pictures of one size.
double ShareDiffering(const brume_test::Picture& a, const brume_test::Picture& b, int x0, int y0,
                      int x1, int y1) {
    // The rectangle is half open, with x1 and y1 left out, and must lie inside both pictures, as
    // this function checks no bounds.
    long differ = 0;
    long total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            // The differences of the three channels are summed: 8 on each gives 24 and still
            // counts as equal, 9 on each gives 27 and counts as different.
            differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
            ++total;
        }
    }
    // An empty rectangle gives 0.0 instead of a division by zero.
    return total > 0 ? static_cast<double>(differ) / static_cast<double>(total) : 0.0;
}

// The same saved game taken twice, with and without --cheats: the panel covers the top left of
// the picture and leaves the grid below as it was; neither run misses a start-up service.
TEST(BrumeCheatsPanel, WithCheatsTheScreenshotShowsThePanelOverTheGame) {
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    brume_test::Picture shots[2];
    for (int withCheats = 0; withCheats < 2; ++withCheats) {
        const fs::path folder = engine::MakeTemporaryFolder("brume-cheats-panel");
        fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                      folder / "brume_save.json");
        const fs::path shot = folder / "shot.png";
        const std::string command = std::string(kDesktopEnvironment) + kVirtualDisplay + "\"" +
                                    BrumeProgram().string() + "\" --data-dir \"" + folder.string() +
                                    "\" --seed 5 --window 540x960 --screenshot \"" + shot.string() +
                                    "\" --frames 90" + (withCheats != 0 ? " --cheats" : "");
        ASSERT_EQ(Shell(command), 0) << command;
        brume_test::PngReadResult read = brume_test::ReadPng(shot);
        ASSERT_TRUE(read.ok()) << read.error;
        shots[withCheats] = std::move(read.picture);
        const std::string log = brume_test::ReadFileBytes(folder / "brume.log");
        // An empty log would pass the next check for nothing, so the log must first prove that the
        // game wrote to it.
        ASSERT_NE(log.find("GameClient > "), std::string::npos) << "the log is the whole log";
        EXPECT_EQ(log.find("start-up hook"), std::string::npos) << log;
        fs::remove_all(folder);
    }
    // Both pictures are read at the same coordinates below, so their sizes have to agree first.
    ASSERT_EQ(shots[0].width, shots[1].width);
    ASSERT_EQ(shots[0].height, shots[1].height);
    // The rectangle is 280 by 250, or 70,000 pixels, so more than 21,000 must change.
    EXPECT_GT(ShareDiffering(shots[0], shots[1], 20, 30, 300, 280), 0.3) << "no panel";
    // Here 540 by 420 makes 226,800 pixels, and fewer than 4,536 may change, which leaves room for
    // small differences between two runs.
    EXPECT_LT(ShareDiffering(shots[0], shots[1], 0, 480, 540, 900), 0.02)
        << "the grid is not the same game under the panel";
}

}  // namespace
