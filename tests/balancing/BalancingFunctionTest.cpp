/*
 * Pins the arithmetic of the balancing curves and their conversion to the economy's big integers.
 * The first test runs a table of worked values through the one- and two-argument forms of
 * Evaluate; the second makes functions by kind name. The last one checks EvaluateToBigInt, which
 * turns infinity into the largest number and NaN into 0 and warns once for each function.
 */
#include "balancing/BalancingFunction.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

using namespace VorlApp;

struct FormulaCase {
    const char* what;
    // Borrowed: it points to a local of the test, which outlives the table.
    const BalancingFunction* function;
    // Selects the overload of Evaluate; with 1 the y column is ignored.
    int arguments;  // 1 or 2
    double x;
    double y;
    double expected;
};

TEST(BalancingFunction, FormulasGiveTheWorkedValuesWithNewAssetParameters) {
    // Functions left untouched here are tested with their default parameters, so changing a
    // default in the class changes the expected values below.
    BalancingFunctionCardCost card;
    BalancingFunctionCost cost;
    BalancingFunctionCost cost1Based;
    cost1Based.Is1Based = true;
    BalancingFunctionPercentageLimit limit;
    BalancingFunctionPercentageLimit negativeLimit;
    negativeLimit.Limit = -2;
    negativeLimit.Percentage = 0.5;
    BalancingFunctionStageBoltsReward bolts;
    BalancingFunctionTalentSimple simple;
    BalancingFunctionTalentWithMilestones milestones;
    BalancingFunctionTalentWithMilestones negativeAddend;
    negativeAddend.MilestoneAddend = -5;
    BalancingFunctionLinearSimple linearSimple;
    // At x = 3 the expected 49 is 7 + 7 × 3 × 2: the growth counts steps above x = 1, where the
    // base value itself is returned.
    linearSimple.BaseValue = 7;
    linearSimple.Multiplier = 3;
    BalancingFunctionLinear linear;
    // For x = 2 the inner part is 3 × 2 + 4 = 10, and the result 2 × 10 + 1 = 21.
    linear.Multiplier = 2;
    linear.Addend = 1;
    linear.XMultiplier = 3;
    linear.XAddend = 4;
    BalancingFunctionExponential exponential;
    // For x = 1 the exponent is 2 × 1 + 1 = 3. With the default base that gives 3 × 2^3 + 1 = 25.
    exponential.Multiplier = 3;
    exponential.Addend = 1;
    exponential.ExponentMultiplier = 2;
    exponential.ExponentAddend = 1;
    BalancingFunctionPower power;
    // For x = 1 the base is 2 × 1 + 1 = 3, squared by the default exponent, so the result is 3 × 9
    // + 4 = 31.
    power.BaseMultiplier = 2;
    power.BaseAddend = 1;
    power.Multiplier = 3;
    power.Addend = 4;

    // The cost rows are powers of 1.5: x = 2 gives 2.25, and a scale of 2 doubles the exponent,
    // 1.5^4 = 5.0625. The milestone rows double with each milestone: 1.5, 3, 6.
    const FormulaCase cases[] = {
        {"card level 1, none bought", &card, 2, 1, 0, 10},
        {"card level 1, one bought", &card, 2, 1, 1, 20.5},
        {"card level 2, none bought", &card, 2, 2, 0, 20},
        {"card level 3, two bought", &card, 2, 3, 2, 64.1},
        {"cost x=0", &cost, 1, 0, 0, 1},
        {"cost x=1", &cost, 1, 1, 0, 1.5},
        {"cost x=2", &cost, 1, 2, 0, 2.25},
        {"cost x=3", &cost, 1, 3, 0, 3.375},
        {"cost x=2 scale 2", &cost, 2, 2, 2, 5.0625},
        {"1-based cost starts at x=1", &cost1Based, 1, 1, 0, 1},
        {"1-based cost with scale", &cost1Based, 2, 1, 3, 1},
        {"percentage limit level 0", &limit, 1, 0, 0, 0},
        {"percentage limit level 1", &limit, 1, 1, 0, 0.1},
        {"percentage limit level 2", &limit, 1, 2, 0, 0.19},
        {"negative limit level 1", &negativeLimit, 1, 1, 0, -0.5},
        {"stage bolts stage 1", &bolts, 2, 1, 0, 30},
        {"stage bolts stage 3", &bolts, 2, 3, 0, 45},
        {"stage bolts stage 3, two prestiges", &bolts, 2, 3, 2, 90},
        {"talent simple level 5", &simple, 1, 5, 0, 1.5},
        {"milestones level 5, none", &milestones, 2, 5, 0, 1.5},
        {"milestones level 5, one", &milestones, 2, 5, 1, 3},
        {"milestones level 5, two", &milestones, 2, 5, 2, 6},
        {"milestone NaN counts as none", &milestones, 2, 5, std::nan(""), 1.5},
        {"negative addend never lowers", &negativeAddend, 2, 5, 1, 3},
        {"linear simple at 1 is the base", &linearSimple, 1, 1, 0, 7},
        {"linear simple at 3", &linearSimple, 1, 3, 0, 49},
        {"linear", &linear, 1, 2, 0, 21},
        {"exponential", &exponential, 1, 1, 0, 25},
        {"power", &power, 1, 1, 0, 31},
        // The evaluation a kind does not define gives 0.
        {"card cost with one argument", &card, 1, 3, 0, 0},
        {"talent simple with two arguments", &simple, 2, 5, 1, 0},
        {"milestones with one argument", &milestones, 1, 5, 0, 0},
    };
    for (const FormulaCase& c : cases) {
        double got = c.arguments == 1 ? c.function->Evaluate(c.x) : c.function->Evaluate(c.x, c.y);
        // A tolerance is needed because values such as 0.19 have no exact binary form.
        EXPECT_NEAR(got, c.expected, 1e-9) << c.what;
    }
}

// An unknown or empty kind gives a null pointer instead of throwing, so the caller has to check
// the result.
TEST(BalancingFunction, KindsAreMadeByTheirDataNamesOnly) {
    auto made = MakeBalancingFunction("BalancingFunctionTalentWithMilestones");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), "BalancingFunctionTalentWithMilestones");
    EXPECT_EQ(MakeBalancingFunction("BalancingFunctionFoo"), nullptr);
    EXPECT_EQ(MakeBalancingFunction(""), nullptr);
}

TEST(BalancingFunction, NonFiniteResultsReachTheEconomyAsZeroOrTheLargestNumberWithOneWarning) {
    engine::LogCapture log;
    BalancingFunctionExponential runaway;
    runaway.name = "RunawayCurve";
    runaway.Base = 10;
    // 10^400 is beyond a double.
    EXPECT_EQ(EvaluateToBigInt(runaway, 400), VorlLib::BigInt::Largest());
    // A second overflow of the same function gives the same capped value but adds no second
    // warning.
    EXPECT_EQ(EvaluateToBigInt(runaway, 500), VorlLib::BigInt::Largest());
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Warning),
        (std::vector<std::string>{
            "Balancing function 'RunawayCurve' gave infinity, counted as the largest number"}));

    // The base becomes 0 × 1 - 1 = -1, and its square root is NaN, whatever the argument.
    BalancingFunctionPower root;
    root.name = "SquareRootOfMinusOne";
    root.Exponent = 0.5;
    root.BaseAddend = -1;
    root.BaseMultiplier = 0;
    EXPECT_EQ(EvaluateToBigInt(root, 1), VorlLib::BigInt::zero);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Balancing function 'SquareRootOfMinusOne' gave NaN, counted as 0"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);

    // Finite values convert silently.
    EXPECT_EQ(EvaluateToBigInt(runaway, 2), VorlLib::BigInt(100));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
