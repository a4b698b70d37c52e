// Whole numbers that must stay whole, and formulas whose precision the game's economy relies
// on: results are compared exactly, not within a tolerance.

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "balancing/Balancing.h"
#include "balancing/JsonReader.h"
#include "engine/Log.h"

namespace {

using namespace VorlApp;
using VorlLib::BigInt;

// The exact BigInt of a whole number (the int normalisation, widened).
BigInt Whole(long long value) {
    // The whole value goes in as the first part with the other two at zero, so it never passes
    // through a double. The double route is the one that lands a billionth short.
    return BigInt::FromParts(value, 0, 0);
}

TEST(StageBalancing, BoltsRewardIsTheWholeNumberAnIntWouldGive) {
    // A row sets the curve's stage 1 value and the victory count. The multiplier of 2 applies only
    // at a count of 1, so 708 with 1 victory pays 1416, while 1416 with 5 stays 1416. Fractions
    // are dropped, not rounded: 1416.99 pays 1416 and 0.5 pays nothing.
    struct Case {
        double startValue;  // the curve's value at stage 1 without prestige
        int victories;
        BigInt expected;
    };
    // BigInt(1416.0) lands a billionth short, at 1415.999999999; the reward must be 1416.
    const Case cases[] = {
        {1416, 5, BigInt(1416)},
        {708, 1, BigInt(1416)},  // doubled on the first victory
        {1416.99, 5, BigInt(1416)},
        {36.74, 5, BigInt(36)},
        {999999999999999.0, 5, Whole(999999999999999LL)},
        {0.5, 5, BigInt::zero},
    };
    for (const Case& c : cases) {
        BalancingFunctionStageBoltsReward bolts;
        bolts.StartValue = c.startValue;
        StageBalancing stages;
        stages.FirstTimeBoltsMultiplier = 2;
        stages.StageAttributes.resize(1);
        // The record keeps the address of the curve, so bolts has to outlive the call below.
        stages.StageAttributes[0].BoltsReward = &bolts;
        BigInt reward = StageBalancing::CalcStageBoltRewards(stages, 1, c.victories, 0);
        // Equality is exact. The three parts are printed because a value a billionth short would
        // differ only in its lowest digits.
        EXPECT_EQ(reward, c.expected)
            << c.startValue << " Bolts, " << c.victories << " victories: (" << reward.mantissa
            << ", " << reward.exponent << ", " << reward.fraction << ")";
    }
}

TEST(JsonReaderBig, WholeNumbersLoadExactly) {
    struct Case {
        nlohmann::json value;
        BigInt expected;
    };
    // The integer and floating forms of 1416 must load as the same number. In the object form the
    // exponent counts thousands and the fraction billionths: 1.416 x 1000 is 1416.
    const Case cases[] = {
        {1416, BigInt(1416)},
        {1416.0, BigInt(1416)},
        {999999999999999LL, Whole(999999999999999LL)},
        {100, BigInt(100)},
        {0.5, BigInt(0.5)},
        {12.25, BigInt(12.25)},
        {nlohmann::json{{"mantissa", 1}, {"exponent", 1}, {"fraction", 416000000}}, BigInt(1416)},
    };
    for (const Case& c : cases) {
        // A new problem list for each row keeps one failed read from being blamed on the next.
        LoadProblems problems;
        nlohmann::json record = {{"health", c.value}};
        JsonReader reader(problems, "Units.json", record);
        BigInt got = reader.Big("health");
        EXPECT_TRUE(problems.Empty()) << c.value.dump();
        EXPECT_EQ(got, c.expected) << c.value.dump() << " read as (" << got.mantissa << ", "
                                   << got.exponent << ", " << got.fraction << ")";
    }
}

TEST(ToWholeBigInt, TruncatesTowardZeroAndSaturates) {
    // The capture has to exist before the first conversion, since the last check reads the
    // warnings it gathered.
    engine::LogCapture log;
    BalancingFunctionLinear curve;
    curve.name = "WholeCurve";
    EXPECT_EQ(ToWholeBigInt(curve, 1416.9), BigInt(1416));
    // Negative results stop at zero, so -3.5 gives 0 and not -3.
    EXPECT_EQ(ToWholeBigInt(curve, -3.5), BigInt::zero);
    EXPECT_EQ(ToWholeBigInt(curve, 1e300), BigInt(1e300));
    EXPECT_EQ(ToWholeBigInt(curve, std::numeric_limits<double>::infinity()), BigInt::Largest());
    EXPECT_EQ(ToWholeBigInt(curve, std::numeric_limits<double>::quiet_NaN()), BigInt::zero);
    // One warning per curve, as for every other formula result.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "Balancing function 'WholeCurve' gave infinity, counted as the largest number"}));
}

TEST(Balancing, DamageFactorRoundsTheTalentTimesBoostToFloat) {
    BalancingFunctionTalentSimple value;
    value.StartValue = 1.1;
    // Without growth per level the talent value is 1.1 at any level, which leaves float rounding
    // as the only thing under test.
    value.IncreasePerLevel = 0;
    TalentAttributes talent;
    talent.ValueFunction = &value;
    TalentsBalancing talents;
    EncounterUnitBalancing scaling;
    scaling.LevelUpDamageFactor = 3;

    const float boost = 1.3f;
    const float talentTimesBoost = static_cast<float>(1.1) * boost;  // a float product
    // Guards the premise: if the float and double products were equal for these inputs, the
    // comparison below could not tell which one the code uses.
    ASSERT_NE(static_cast<double>(talentTimesBoost),
              static_cast<double>(static_cast<float>(1.1)) * static_cast<double>(boost));
    // The level factor is 3^(level - 1), giving 1, 3 and 9. It multiplies in double, after the
    // talent and boost product was rounded to float.
    const std::pair<int, double> levels[] = {{1, 1.0}, {2, 3.0}, {3, 9.0}};
    for (auto [level, factor] : levels) {
        EXPECT_EQ(Balancing::CalcUnitDamageMultiplier(UnitFaction::Player, level, talents, &talent,
                                                      1, scaling, boost),
                  factor * static_cast<double>(talentTimesBoost))
            << "level " << level;
    }
}

TEST(ZapBalancing, HeldButtonIntervalIsTheDoubleQuotientRoundedOnce) {
    // The interval is 1 / rate, divided in double and narrowed to float at the end. Narrowing the
    // rate first would round twice and could change the last bit, which EXPECT_EQ would notice.
    for (double rate : {1.001, 1.006, 1.009, 2.5, 4.1}) {
        BalancingFunctionTalentSimple value;
        value.StartValue = rate;
        value.IncreasePerLevel = 0;
        TalentAttributes talent;
        talent.ValueFunction = &value;
        ZapBalancing zap;
        zap.ZapTriggerRateTalent = &talent;
        EXPECT_EQ(ZapBalancing::CalculateZapButtonTriggerRate(zap, 1),
                  static_cast<float>(1.0 / rate))
            << rate;
    }
}

}  // namespace
