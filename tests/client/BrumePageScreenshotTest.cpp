#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/DataFolder.h"
#include "support/DesktopProgram.h"
#include "support/PngReader.h"

namespace {

namespace fs = std::filesystem;

using brume_test::BrumeProgram;
using brume_test::kDesktopEnvironment;
using brume_test::kVirtualDisplay;
using brume_test::Shell;
using brume_test::WhyTheWindowCannotRun;

// The page bar's buttons, left to right, and the page each one shows.
constexpr const char* kBarPages[] = {"boosts", "talents", "battle", "prestige", "settings"};
constexpr int kBarButtons = 5;

struct PageCase {
    const char* page;
    // Which bar button is lit: the page's own; none shows through the pause screen's dim.
    int litButton;
    bool pauseScreen;
};

std::ostream& operator<<(std::ostream& out, const PageCase& c) {
    return out << c.page;
}

double Brightness(const brume_test::Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* c = p.At(x, y);
            sum += c[0] + c[1] + c[2];
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Pixels of the lit page button's pale yellow rim.
long CountRim(const brume_test::Picture& p, int x0, int y0, int x1, int y1) {
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* c = p.At(x, y);
            count += c[0] > 200 && c[1] > 170 && c[2] < 170 ? 1 : 0;
        }
    }
    return count;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrumePageScreenshot : public ::testing::TestWithParam<PageCase> {};

// Each page of --page is on the picture: the bar lights its button (the pages open even while
// the young save has them locked), the pause screen's light panel fills the middle over the
// battle.
TEST_P(BrumePageScreenshot, ThePictureShowsTheAskedPage) {
    const PageCase& c = GetParam();
    const fs::path program = BrumeProgram();
    if (const std::string why = WhyTheWindowCannotRun(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const fs::path folder = engine::MakeTemporaryFolder("brume-page");
    fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                  folder / "brume_save.json");
    const fs::path shot = folder / "shot.png";
    const fs::path err = folder / "err.txt";
    const std::string command = std::string(kDesktopEnvironment) + kVirtualDisplay + "\"" +
                                program.string() + "\" --data-dir \"" + folder.string() +
                                "\" --seed 5 --window 540x960 --screenshot \"" + shot.string() +
                                "\" --frames 240 --page " + c.page + " >/dev/null 2>\"" +
                                err.string() + "\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << ReadText(err);

    brume_test::PngReadResult read = brume_test::ReadPng(shot);
    ASSERT_TRUE(read.ok()) << read.error;
    const brume_test::Picture& p = read.picture;
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    // The bar's buttons sit in the bottom strip; the lit one wears the light rim, the others
    // none.
    const int slot = p.width / kBarButtons;
    int lit = -1;
    std::string counts;
    for (int i = 0; i < kBarButtons; ++i) {
        const long rim = CountRim(p, i * slot + 2, 886, (i + 1) * slot - 2, 958);
        counts += std::string(kBarPages[i]) + "=" + std::to_string(rim) + " ";
        if (rim > 100) {
            EXPECT_EQ(lit, -1) << "two buttons lit: " << counts;
            lit = i;
        }
    }
    EXPECT_EQ(lit, c.litButton) << counts;
    // The pause screen's panel: light at its margin in the middle of the screen, the dim
    // around it.
    const double panel = Brightness(p, 88, 450, 134, 620);
    const double beside = Brightness(p, 0, 450, 60, 620);
    if (c.pauseScreen) {
        EXPECT_GT(panel, 600.0);
        EXPECT_GT(panel, beside * 2.0);
    } else {
        EXPECT_LT(panel, 600.0);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BrumePageScreenshot,
    ::testing::Values(PageCase{"battle", 2, false}, PageCase{"talents", 1, false},
                      PageCase{"prestige", 3, false}, PageCase{"boosts", 0, false},
                      PageCase{"settings", 4, false}, PageCase{"pause", -1, true}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.page); });

}  // namespace
