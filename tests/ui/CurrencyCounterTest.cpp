/*
 * Feeds balances to a currency counter and checks its text and its bump, which the first balance
 * and a falling one must not start.
 */
#include "ui/CurrencyCounter.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"

namespace VorlApp {
namespace {

using VorlLib::BigInt;

TEST(CurrencyCounter, ShowsTheSuffixedNumberAndBumpsOnlyWhenTheBalanceGrows) {
    engine::ui::Canvas canvas;
    CurrencyCounter counter;
    counter.Build(canvas, {10, 10}, {170, 42});
    counter.Update(BigInt(12450), 0.0f);
    EXPECT_EQ(counter.Shown(), BigInt(12450).ToString());
    EXPECT_EQ(counter.Bump(), 0.0f);

    counter.Update(BigInt(12000), 0.0f);
    EXPECT_EQ(counter.Bump(), 0.0f);
    counter.Update(BigInt(2, 2, 0), 0.0f);
    EXPECT_EQ(counter.Shown(), BigInt(2, 2, 0).ToString());
    EXPECT_EQ(counter.Bump(), 1.0f);
    counter.Update(BigInt(2, 2, 0), 0.1f);
    // A tenth of a second takes 0.4 off the bump; a further second leaves it at 0, not below.
    EXPECT_NEAR(counter.Bump(), 0.6f, 1e-5f);
    counter.Update(BigInt(2, 2, 0), 1.0f);
    EXPECT_EQ(counter.Bump(), 0.0f);
}

}  // namespace
}  // namespace VorlApp
