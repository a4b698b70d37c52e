/*
 * Checks the text bar's exact form, with fractions outside 0 to 1 clamped to empty or full.
 */
#include "sim/ProgressBar.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressBar, RendersClampedFractions) {
    EXPECT_EQ(brume_sim::ProgressBar::Render(0.5, 10), "[#####.....]  50%");
    EXPECT_EQ(brume_sim::ProgressBar::Render(2.0, 4), "[####] 100%");
    EXPECT_EQ(brume_sim::ProgressBar::Render(-1.0, 4), "[....]   0%");
}

}  // namespace
