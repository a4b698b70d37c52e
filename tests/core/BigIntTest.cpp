/*
 * Checks BigInt, which holds a number as (mantissa + fraction / 1e9) * 1000^exponent, through
 * construction, normalising, arithmetic, comparing, text and JSON. Most tests build a table of
 * computed values beside hand-written fields and pass it to ExpectCases, which wants equal fields
 * and a normalised result. Raw writes those fields directly, and kLargest is the shared
 * expectation wherever a result grows too big. The last two tests draw values from fixed seeds,
 * one to compare arithmetic with doubles and one to feed wild fields into the operators.
 */
#include "core/BigInt.h"
#include "core/BigIntegerFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using VorlLib::BigInt;

// The stored fields exactly as given, without normalising.
BigInt Raw(int m, int e, int f) {
    // The three-argument constructor normalises, turning (1000, 0, 0) into (1, 1, 0), so the
    // fields are assigned one by one to a default value instead.
    BigInt value;
    value.mantissa = m;
    value.exponent = e;
    value.fraction = f;
    return value;
}

// Overflow saturates: a result too big for the fields becomes this value instead of wrapping
// round. It has the highest mantissa, exponent and fraction that IsNormalized accepts.
const BigInt kLargest = Raw(999, BigInt::s_maxExponent, 999999999);

// The values are computed while a table is being built, so ExpectCases only compares them. The
// name labels the row in a failure message.
struct FieldsCase {
    const char* name;
    BigInt actual;
    BigInt expected;
};

// Uses EXPECT rather than ASSERT, so one bad row does not hide the rows after it.
void ExpectCases(const FieldsCase* begin, const FieldsCase* end) {
    for (const FieldsCase* c = begin; c != end; ++c) {
        EXPECT_EQ(c->actual, c->expected) << c->name;
        // Raw lets a table hold an expected value that breaks the field rules, and an equally
        // wrong result would match it. This second check still fails such a row.
        EXPECT_TRUE(c->actual.IsNormalized()) << c->name;
    }
}

// N is deduced from the array, so a table can grow without a count to keep in step.
template <size_t N>
void ExpectCases(const FieldsCase (&cases)[N]) {
    ExpectCases(cases, cases + N);
}

// A step is a factor of 1000, and what is left over goes into the fraction as billionths of that
// step. 1234567 is 1 at exponent 2 with 0.234567 left, hence 234567000. INT_MAX needs all nine
// fraction digits at exponent 3 and loses none. Negative input becomes zero.
TEST(BigInt, ConstructsFromIntegers) {
    const FieldsCase cases[] = {
        {"0", BigInt(0), Raw(0, 0, 0)},
        {"999", BigInt(999), Raw(999, 0, 0)},
        {"1000", BigInt(1000), Raw(1, 1, 0)},
        {"1234", BigInt(1234), Raw(1, 1, 234000000)},
        {"12345", BigInt(12345), Raw(12, 1, 345000000)},
        {"123456", BigInt(123456), Raw(123, 1, 456000000)},
        {"1234567", BigInt(1234567), Raw(1, 2, 234567000)},
        {"int max", BigInt(INT_MAX), Raw(2, 3, 147483647)},
        {"negative", BigInt(-5), BigInt::zero},
        {"int min", BigInt(INT_MIN), BigInt::zero},
        {"default", BigInt(), Raw(0, 0, 0)},
        {"one", BigInt::one, Raw(1, 0, 0)},
    };
    ExpectCases(cases);
}

// NaN and negative input give zero, and infinity gives the largest value. The two-argument form
// scales by 1000^exponent, so 0.5 at 1 is 500. At exponent -1, 2000 carries up to exponent 0 and
// becomes 2, but 2 has nothing to carry and becomes zero. 1e-12 is below the smallest fraction,
// one billionth.
TEST(BigInt, ConstructsFromFloatingValues) {
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double infD = std::numeric_limits<double>::infinity();
    const FieldsCase cases[] = {
        {"1500.0f", BigInt(1500.0f), Raw(1, 1, 500000000)},
        {"1500.0", BigInt(1500.0), Raw(1, 1, 500000000)},
        {"12500.0f", BigInt(12500.0f), Raw(12, 1, 500000000)},
        {"125000.0", BigInt(125000.0), Raw(125, 1, 0)},
        {"0.5f", BigInt(0.5f), Raw(0, 0, 500000000)},
        {"0.5", BigInt(0.5), Raw(0, 0, 500000000)},
        // Powers of 1000, where the logarithm may land either side of the whole step.
        {"1e6f", BigInt(1e6f), Raw(1, 2, 0)},
        {"1e9", BigInt(1e9), Raw(1, 3, 0)},
        {"1e12", BigInt(1e12), Raw(1, 4, 0)},
        {"NaN", BigInt(nanF), BigInt::zero},
        {"negative", BigInt(-3.5), BigInt::zero},
        {"negative infinity", BigInt(-infD), BigInt::zero},
        {"tiny", BigInt(1e-12), BigInt::zero},
        {"infinity", BigInt(infD), kLargest},
        {"float infinity", BigInt(std::numeric_limits<float>::infinity()), kLargest},
        {"0.5f at 1", BigInt(0.5f, 1), Raw(500, 0, 0)},
        {"1500.0f at 2", BigInt(1500.0f, 2), Raw(1, 3, 500000000)},
        {"2000.0f at -1", BigInt(2000.0f, -1), Raw(2, 0, 0)},
        {"2.0f at -1", BigInt(2.0f, -1), BigInt::zero},
        {"negative at 3", BigInt(-1.0f, 3), BigInt::zero},
        {"NaN at 2", BigInt(nanF, 2), BigInt::zero},
        {"past the largest exponent", BigInt(5.0f, INT_MAX), kLargest},
    };
    ExpectCases(cases);

    // Compares the ratio with 1, since a fixed tolerance would mean nothing at 1e300. The largest
    // double, about 1.8e308, lands at exponent 102 with mantissa 179.
    for (double v : {1e300, 7.77e45, 123456789.0, std::numeric_limits<double>::max()}) {
        BigInt big(v);
        EXPECT_TRUE(big.IsNormalized()) << v;
        EXPECT_NEAR(big.ToDouble() / v, 1.0, 1e-9) << v;
    }
}

// Normalising carries a fraction of a billion or more into the mantissa, borrows for a negative
// one, and moves the exponent until the mantissa fits. (0, 1, 123456789) is 0.123456789 * 1000, so
// it becomes 123 with fraction 456789000. (1, 1, -1) is a millionth under 1000, so it becomes 999
// with fraction 999999000. A negative total gives zero, and so does an exponent still below 0
// after carrying.
TEST(BigInt, NormalisesFields) {
    const FieldsCase cases[] = {
        {"1000", BigInt(1000, 0, 0), Raw(1, 1, 0)},
        {"fraction into mantissa", BigInt(5, 0, 1500000000), Raw(6, 0, 500000000)},
        {"shift down", BigInt(0, 1, 500000000), Raw(500, 0, 0)},
        {"shift down small", BigInt(0, 1, 500000), Raw(0, 0, 500000000)},
        {"shift down digits", BigInt(0, 1, 123456789), Raw(123, 0, 456789000)},
        {"shift down thrice", BigInt(0, 3, 5), Raw(5, 0, 0)},
        {"borrow", BigInt(2, 0, -1), Raw(1, 0, 999999999)},
        {"borrow across a step", BigInt(1, 1, -1), Raw(999, 0, 999999000)},
        {"already normal", BigInt(999, 0, 999999999), Raw(999, 0, 999999999)},
        {"wide carry", BigInt(999999, 0, 999999999), Raw(999, 1, 999999999)},
        // A zero mantissa above exponent 0 would compare above 999.
        {"empty step", BigInt(0, 1, 0), BigInt::zero},
        {"empty high step", BigInt(0, 7, 0), BigInt::zero},
        {"negative fraction only", BigInt(0, 0, -1), BigInt::zero},
        {"negative mantissa", BigInt(-3, 0, 0), BigInt::zero},
        {"negative high", BigInt(-3, 5, 999999999), BigInt::zero},
        {"negative exponent", BigInt(5, -1, 0), BigInt::zero},
        {"carry out of a negative exponent", BigInt(5000, -1, 0), Raw(5, 0, 0)},
        {"at the largest exponent", BigInt(1, BigInt::s_maxExponent, 0),
         Raw(1, BigInt::s_maxExponent, 0)},
        {"carry past the largest exponent", BigInt(1000, BigInt::s_maxExponent, 0), kLargest},
        {"all max", BigInt(INT_MAX, INT_MAX, INT_MAX), kLargest},
        {"all min", BigInt(INT_MIN, INT_MIN, INT_MIN), BigInt::zero},
        {"min exponent", BigInt(1, INT_MIN, 0), BigInt::zero},
        {"wide parts", BigInt::FromParts(5000000000LL, 0, 0), Raw(5, 3, 0)},
        {"wide extreme", BigInt::FromParts(LLONG_MAX, LLONG_MAX, LLONG_MAX), kLargest},
        {"wide negative", BigInt::FromParts(LLONG_MIN, 0, LLONG_MAX), BigInt::zero},
    };
    ExpectCases(cases);

    // Out-of-range wide parts, as a damaged save can hold: normalised, never undefined.
    const BigInt wideFraction = BigInt::FromParts(0, 0, LLONG_MAX);
    // LLONG_MAX billionths are about 9.2 billion whole units, so the value must end up at exponent
    // 3, above the 1,000,000,000 compared on the next line.
    EXPECT_TRUE(wideFraction.IsNormalized()) << wideFraction;
    EXPECT_GT(wideFraction, BigInt(1000000000));
    // The negative fraction is worth about -9.2 billion whole units, which outweighs the mantissa
    // of 5. On the next line it is the exponent that no carry from 5 can lift back to 0.
    EXPECT_EQ(BigInt::FromParts(5, 0, LLONG_MIN), BigInt::zero);
    EXPECT_EQ(BigInt::FromParts(5, LLONG_MIN, 0), BigInt::zero);

    // The member Normalize rewrites its own object, while the static one used in other tests
    // returns the normalised value.
    BigInt inPlace = Raw(1500, 0, 0);
    inPlace.Normalize();
    EXPECT_EQ(inPlace, Raw(1, 1, 500000000));
}

// Normalised means a mantissa of 0 to 999, a fraction of 0 to 999999999 and an exponent of 0 to
// s_maxExponent, with a mantissa of 0 allowed only at exponent 0. (0, 1, 5) breaks the last rule:
// it is worth 0.000005 and belongs at exponent 0 with fraction 5000.
TEST(BigInt, IsNormalizedHasExclusiveBoundsAndNoEmptySteps) {
    struct Case {
        BigInt value;
        bool normalized;
    };
    const Case cases[] = {
        {Raw(0, 0, 0), true},           {Raw(0, 0, 999999999), true},
        {Raw(999, 5, 999999999), true}, {Raw(1, BigInt::s_maxExponent, 0), true},
        {Raw(1000, 0, 0), false},       {Raw(5, 0, 1000000000), false},
        {Raw(0, 1, 0), false},          {Raw(0, 1, 5), false},
        {Raw(-1, 0, 0), false},         {Raw(1, 0, -1), false},
        {Raw(1, -1, 0), false},         {Raw(1, BigInt::s_maxExponent + 1, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.IsNormalized(), c.normalized) << c.value;
    }
}

// The smaller operand is shifted down to the larger exponent before adding. Three steps down, 7
// becomes 7 billionths, the last digits of the fraction. Four steps down, even 999 is worth less
// than one billionth, so dropping it loses nothing the fields could hold. Swapping the operands
// must not change the result.
TEST(BigInt, AddsWithThreeStepCutOff) {
    const FieldsCase cases[] = {
        {"1 k + 500", BigInt::Add(Raw(1, 1, 0), Raw(500, 0, 0)), Raw(1, 1, 500000000)},
        {"999 + 1", BigInt(999) + 1, Raw(1, 1, 0)},
        {"four steps apart: dropped", Raw(5, 4, 0) + Raw(7, 0, 0), Raw(5, 4, 0)},
        {"three steps apart: kept", Raw(5, 3, 0) + Raw(7, 0, 0), Raw(5, 3, 7)},
        {"smaller on the left", Raw(7, 0, 0) + Raw(5, 3, 0), Raw(5, 3, 7)},
        {"smaller fraction shifts", Raw(1, 1, 0) + Raw(2, 0, 345678901), Raw(1, 1, 2345678)},
        {"same exponent", Raw(400, 2, 600000000) + Raw(700, 2, 500000000), Raw(1, 3, 101100000)},
        // The carry past 1000 rescales the fraction to the new exponent.
        {"999.5 + 1", Raw(999, 0, 500000000) + Raw(1, 0, 0), Raw(1, 1, 500000)},
        {"999.5 k + 600", Raw(999, 1, 500000000) + 600, Raw(1, 2, 100000)},
        {"float operand", BigInt(1) + 0.5f, Raw(1, 0, 500000000)},
        {"double operand", BigInt(1000) + 250.0, Raw(1, 1, 250000000)},
        {"largest + largest", kLargest + kLargest, kLargest},
        {"largest + one", kLargest + BigInt::one, kLargest},
    };
    ExpectCases(cases);

    // Starts just below a step, so the first increment has to carry: 999 becomes (1, 1, 0). The
    // postfix form must still return the old 999. One more at exponent 1 is a thousandth, which is
    // 1000000 in the fraction.
    BigInt counter = 999;
    EXPECT_EQ(counter++, BigInt(999));
    EXPECT_EQ(counter, Raw(1, 1, 0));
    EXPECT_EQ(++counter, Raw(1, 1, 1000000));
    counter += Raw(2, 1, 0);
    EXPECT_EQ(counter, Raw(3, 1, 1000000));
}

// Results below zero stop at zero, because a normalised value has no sign. Distance works
// differently on each side: a subtrahend four steps smaller is ignored, while one four steps
// larger gives zero. Taking 1 from 1000 has to borrow across a step and come down to 999 at
// exponent 0.
TEST(BigInt, SubtractsAndStopsAtZero) {
    const FieldsCase cases[] = {
        {"1.5 k - 500", Raw(1, 1, 500000000) - 500, Raw(1, 1, 0)},
        {"1 k - 1", BigInt(1000) - 1, Raw(999, 0, 0)},
        {"1 k - a millionth", BigInt(1000) - Raw(0, 0, 1000), Raw(999, 0, 999999000)},
        {"2.5 M - 1 M", Raw(2, 2, 500000000) - Raw(1, 2, 0), Raw(1, 2, 500000000)},
        {"float operand", BigInt(3) - 0.5f, Raw(2, 0, 500000000)},
        {"3 - 5", BigInt(3) - 5, BigInt::zero},
        {"5 M - 5 M", Raw(5, 2, 0) - Raw(5, 2, 0), BigInt::zero},
        {"5 - 5 k", BigInt(5) - BigInt(5000), BigInt::zero},
        {"5 - 5 T", BigInt(5) - Raw(5, 4, 0), BigInt::zero},
        {"far smaller dropped", Raw(5, 4, 0) - BigInt(5), Raw(5, 4, 0)},
        {"negated then normalised", BigInt::Normalize(-BigInt(5)), BigInt::zero},
        {"zero minus one", BigInt::Subtract(BigInt::zero, BigInt::one), BigInt::zero},
    };
    ExpectCases(cases);

    BigInt counter = 1;
    --counter;
    EXPECT_EQ(counter, BigInt::zero);
    // A decrement at zero must stay there and not leave a mantissa of -1.
    counter--;
    EXPECT_EQ(counter, BigInt::zero);
}

// Comparison looks at the exponent first. If 5 M - 5 M kept its exponent, as (0, 2, 0), it would
// rank above 999, so a subtraction that empties the mantissa has to bring the exponent back to 0
// as well.
TEST(BigInt, EmptiedValuesCompareAsZero) {
    // A Bot whose health is exactly used up has none left.
    BigInt health = Raw(5, 2, 0);
    health -= Raw(5, 2, 0);
    EXPECT_EQ(health, BigInt::zero);
    EXPECT_LE(health, BigInt::zero);
    // Spending all gold leaves less than the cheapest card, not more.
    BigInt gold = BigInt(5000000) - BigInt(5000000);
    EXPECT_LT(gold, BigInt(999));
}

// Mantissas multiply and exponents add: 50 k * 20 k is 1000 at exponent 2, which carries to 1 at
// exponent 3. The operands in the table are exact in binary, so exact fields can be expected. A
// negative factor gives zero, and a product past the largest exponent gives kLargest.
TEST(BigInt, MultipliesInSinglePrecision) {
    const FieldsCase cases[] = {
        {"2 * 3", BigInt(2) * 3, Raw(6, 0, 0)},
        {"1.5 k * 2", Raw(1, 1, 500000000) * 2, Raw(3, 1, 0)},
        {"50 k * 20 k", Raw(50, 1, 0) * Raw(20, 1, 0), Raw(1, 3, 0)},
        {"by a double", Raw(2, 1, 0) * 1.5, Raw(3, 1, 0)},
        {"by a float", Raw(2, 1, 0) * 0.25f, Raw(500, 0, 0)},
        {"by zero", Raw(2, 7, 0) * 0, BigInt::zero},
        {"by a negative", Raw(2, 7, 0) * -1.0, BigInt::zero},
        {"largest squared", kLargest * kLargest, kLargest},
        {"past the largest exponent", Raw(1, BigInt::s_maxExponent, 0) * Raw(1, 1, 0), kLargest},
    };
    ExpectCases(cases);

    // In single precision, neighbouring values near 998001 are 0.0625 apart, so the check allows
    // 0.1 instead of asking for exact fields.
    BigInt product = BigInt(999) * BigInt(999);
    EXPECT_NEAR(product.ToDouble(), 998001.0, 0.1);
}

TEST(BigInt, DividesInSinglePrecision) {
    const FieldsCase cases[] = {
        {"6 / 3", BigInt(6) / 3, Raw(2, 0, 0)},
        {"3 k / 2", BigInt(3000) / 2, Raw(1, 1, 500000000)},
        {"9 M / 3 k", Raw(9, 2, 0) / Raw(3, 1, 0), Raw(3, 1, 0)},
        {"5 / 2 k", BigInt(5) / BigInt(2000), Raw(0, 0, 2500000)},
        {"by a float", BigInt(3) / 0.5f, Raw(6, 0, 0)},
        {"by a double", BigInt(3) / 4.0, Raw(0, 0, 750000000)},
        {"far smaller", BigInt(5) / Raw(1, 20, 0), BigInt::zero},
        {"largest / billionth", kLargest / Raw(0, 0, 1), kLargest},
    };
    ExpectCases(cases);

    // Dividing by one billionth gives 999e9, three steps up. A billionth has no exact binary form,
    // so the ratio is checked to one part in a million.
    BigInt quotient = BigInt(999) / Raw(0, 0, 1);
    EXPECT_TRUE(quotient.IsNormalized());
    EXPECT_NEAR(quotient.ToDouble() / 999e9, 1.0, 1e-6);
}

TEST(BigInt, DivisionByZeroGivesZeroWithOneWarning) {
    // (0, 5, 0) is zero although its exponent is not, so the zero test has to work on values that
    // are not normalised too.
    const BigInt zeros[] = {BigInt::zero, BigInt(), Raw(0, 5, 0), Raw(0, 0, 0)};
    for (const BigInt& divisor : zeros) {
        // A fresh capture for each divisor makes the count of one apply to that division alone.
        engine::LogCapture log;
        EXPECT_EQ(BigInt(7) / divisor, BigInt::zero) << divisor;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << divisor;
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "BigInt division by zero; the result is zero"));
    }
}

// For normalised values the exponent decides, then the mantissa, then the fraction, which is why
// (1, 2, 0) beats (999, 1, 999999999). CompareTo must return exactly -1, 0 or 1, and the operators
// and Equals must agree with it.
TEST(BigInt, OrdersByExponentThenMantissaThenFraction) {
    struct Case {
        BigInt left;
        BigInt right;
        int order;
    };
    const Case cases[] = {
        {Raw(999, 0, 0), Raw(1, 1, 0), -1},
        {Raw(2, 1, 5), Raw(2, 1, 4), 1},
        {Raw(2, 1, 5), Raw(2, 1, 5), 0},
        {Raw(3, 1, 0), Raw(2, 1, 999999999), 1},
        {Raw(1, 2, 0), Raw(999, 1, 999999999), 1},
        {BigInt::zero, Raw(0, 0, 1), -1},
        {kLargest, Raw(1, BigInt::s_maxExponent, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left.CompareTo(c.right), c.order) << c.left << " vs " << c.right;
        // Swapping the sides must flip the sign, so each row also tests the opposite order.
        EXPECT_EQ(c.right.CompareTo(c.left), -c.order) << c.left << " vs " << c.right;
        EXPECT_EQ(c.left == c.right, c.order == 0);
        EXPECT_EQ(c.left != c.right, c.order != 0);
        EXPECT_EQ(c.left < c.right, c.order < 0);
        EXPECT_EQ(c.left <= c.right, c.order <= 0);
        EXPECT_EQ(c.left > c.right, c.order > 0);
        EXPECT_EQ(c.left >= c.right, c.order >= 0);
        EXPECT_EQ(c.left.Equals(c.right), c.order == 0);
    }
    // Plain integers convert to BigInt on either side of a comparison.
    EXPECT_TRUE(BigInt(1000) > 999);
    EXPECT_TRUE(5 < BigInt(6));
}

// Low, mid and high all have mantissa 5 and differ only in exponent, so a pick made by mantissa
// alone would fail. Both clamp bounds are inclusive.
TEST(BigInt, PicksMaxMinAndClamps) {
    const BigInt low = 5, mid = 5000, high = Raw(5, 2, 0);
    const FieldsCase cases[] = {
        {"max", BigInt::Max(low, high), high},
        {"max reversed", BigInt::Max(high, low), high},
        {"min", BigInt::Min(low, high), low},
        {"min reversed", BigInt::Min(high, low), low},
        {"clamp below", BigInt::Clamp(BigInt(1), low, high), low},
        {"clamp at min", BigInt::Clamp(low, low, high), low},
        {"clamp inside", BigInt::Clamp(mid, low, high), mid},
        {"clamp at max", BigInt::Clamp(high, low, high), high},
        {"clamp above", BigInt::Clamp(Raw(1, 3, 0), low, high), high},
    };
    ExpectCases(cases);
}

// These work on the fields as they stand. Normalising would turn the negative results into zero
// and lose the sign.
TEST(BigInt, SignAbsAndNegateKeepTheFields) {
    EXPECT_EQ(BigInt::Negate(Raw(5, 2, 7)), Raw(-5, 2, -7));
    EXPECT_EQ(-Raw(5, 2, 7), Raw(-5, 2, -7));
    EXPECT_EQ(BigInt::Abs(Raw(-5, 2, -7)), Raw(5, 2, 7));
    // The negative of INT_MIN does not fit in an int, so Abs gives INT_MAX for such a field.
    EXPECT_EQ(BigInt::Abs(Raw(INT_MIN, 0, INT_MIN)), Raw(INT_MAX, 0, INT_MAX));
    // The mantissa decides the sign even when the fraction has the opposite one.
    EXPECT_EQ(BigInt::Sign(Raw(-5, 2, 7)), -1);
    EXPECT_EQ(BigInt::Sign(BigInt::zero), 0);
    EXPECT_EQ(BigInt::Sign(Raw(5, 0, 0)), 1);
}

// Floor cuts to the three digits the text shows: two decimals for a one-digit mantissa, one for
// two digits, none for three. At exponent 0 the whole fraction goes, so 7.9 becomes 7.
TEST(BigInt, FloorKeepsTheShownDigits) {
    const FieldsCase cases[] = {
        {"1.23 k", BigInt::Floor(Raw(1, 1, 234567890)), Raw(1, 1, 230000000)},
        {"12.3 M", BigInt::Floor(Raw(12, 2, 345678901)), Raw(12, 2, 300000000)},
        {"123 k", BigInt::Floor(Raw(123, 1, 345678901)), Raw(123, 1, 0)},
        {"7.9 at exponent 0", BigInt::Floor(Raw(7, 0, 900000000)), Raw(7, 0, 0)},
        {"normalises first", BigInt::Floor(Raw(1234, 0, 0)), Raw(1, 1, 230000000)},
    };
    ExpectCases(cases);
}

TEST(BigInt, ConvertsToFloatingValues) {
    EXPECT_DOUBLE_EQ(Raw(1, 1, 500000000).ToDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(Raw(7, 3, 0)), 7e9);
    EXPECT_FLOAT_EQ(Raw(1, 1, 500000000).ToFloat(), 1500.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Raw(12, 4, 0)), 12e12f);
    EXPECT_EQ(BigInt::zero.ToDouble(), 0.0);
    // 1000^20 is 1e60, beyond the range of a float, so the conversion gives infinity. The largest
    // value does the same even as a double.
    EXPECT_TRUE(std::isinf(Raw(1, 20, 0).ToFloat()));
    EXPECT_TRUE(std::isinf(kLargest.ToDouble()));
}

struct TextCase {
    BigInt value;
    const char* text;
};

// Digits are cut, not rounded, so 999.5 reads 999. Decimals keep their leading zero: fraction
// 50000000 reads 1.05. Past exponent 629 the power is three times the exponent plus the extra
// mantissa digits, so (12, 630, 300000000) is 1.23e1891. For the largest value that power is
// 3000000002, more than a 32-bit int holds.
TEST(BigInt, WritesShortText) {
    const TextCase cases[] = {
        {BigInt::zero, "0"},
        {BigInt(999), "999"},
        {Raw(999, 0, 500000000), "999"},
        {Raw(0, 0, 500000000), "0"},
        {BigInt(1000, 0, 0), "1.00 k"},
        {BigInt(1234), "1.23 k"},
        {BigInt(12345), "12.3 k"},
        {BigInt(125000), "125 k"},
        {BigInt(12500.0f), "12.5 k"},
        {BigInt(1500.0), "1.50 k"},
        {Raw(1, 1, 50000000), "1.05 k"},
        {Raw(12, 2, 300000000), "12.3 M"},
        {Raw(1, 3, 0), "1.00 B"},
        {Raw(45, 4, 600000000), "45.6 T"},
        {Raw(7, 5, 890000000), "7.89 Aa"},
        {Raw(789, 6, 0), "789 Ab"},
        {Raw(1, 29, 0), "1.00 Ay"},
        {Raw(1, 30, 0), "1.00 Ba"},
        {Raw(123, 629, 0), "123 Yy"},
        // Past the suffix table: powers of ten with the same three digits.
        {Raw(1, 630, 230000000), "1.23e1890"},
        {Raw(12, 630, 300000000), "1.23e1891"},
        {Raw(123, 631, 0), "1.23e1895"},
        {Raw(5, 681, 0), "5.00e2043"},
        {kLargest, "9.99e3000000002"},
        // Text of a value that is not normalised is the text of its normalised value.
        {Raw(1500, 0, 0), "1.50 k"},
        {Raw(0, 2, 0), "0"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text) << c.value;
        EXPECT_EQ(static_cast<std::string>(c.value), c.text);
    }
}

// Scientific keeps one digit before the point, while engineering keeps the power a multiple of
// three. 12345 is therefore 1.23e4 in one and 12.3e3 in the other, both cut to three digits.
TEST(BigInt, WritesEachNotation) {
    using Notation = VorlLib::BigIntegerFormat::Notation;
    struct NotationCase {
        BigInt value;
        const char* suffixes;
        const char* scientific;
        const char* engineering;
    };
    const NotationCase cases[] = {
        // Below 1000 every notation writes the plain whole number.
        {BigInt::zero, "0", "0", "0"},
        {BigInt(7), "7", "7", "7"},
        {Raw(999, 0, 500000000), "999", "999", "999"},
        {BigInt(1000), "1.00 k", "1.00e3", "1.00e3"},
        {BigInt(1234), "1.23 k", "1.23e3", "1.23e3"},
        {BigInt(12345), "12.3 k", "1.23e4", "12.3e3"},
        {BigInt(125000), "125 k", "1.25e5", "125e3"},
        {Raw(1, 1, 50000000), "1.05 k", "1.05e3", "1.05e3"},
        {Raw(12, 2, 300000000), "12.3 M", "1.23e7", "12.3e6"},
        {Raw(789, 6, 0), "789 Ab", "7.89e20", "789e18"},
        {Raw(1, 15, 230000000), "1.23 Ak", "1.23e45", "1.23e45"},
        {Raw(123, 14, 0), "123 Aj", "1.23e44", "123e42"},
        {Raw(123, 629, 0), "123 Yy", "1.23e1889", "123e1887"},
        // Past the suffix table the game's own notation turns scientific too.
        {Raw(12, 630, 300000000), "1.23e1891", "1.23e1891", "12.3e1890"},
        {kLargest, "9.99e3000000002", "9.99e3000000002", "999e3000000000"},
    };
    for (const NotationCase& c : cases) {
        // ToString takes the notation as a plain int, which is why the enum is cast and why
        // unknown numbers can reach it.
        EXPECT_EQ(c.value.ToString(static_cast<int>(Notation::Suffixes)), c.suffixes) << c.value;
        EXPECT_EQ(c.value.ToString(), c.suffixes) << c.value;
        EXPECT_EQ(c.value.ToString(static_cast<int>(Notation::Scientific)), c.scientific)
            << c.value;
        EXPECT_EQ(c.value.ToString(static_cast<int>(Notation::Engineering)), c.engineering)
            << c.value;
        // A notation the game does not know writes the default.
        EXPECT_EQ(c.value.ToString(7), c.suffixes) << c.value;
        EXPECT_EQ(c.value.ToString(-1), c.suffixes) << c.value;
    }
}

// The number after the e counts steps of 1000, not powers of ten: 5e2 is 5 * 1000^2, five million.
// This is not the form ToString writes, so "1.23 k" is refused.
TEST(BigInt, ParsesDigitsAroundE) {
    const FieldsCase accepted[] = {
        {"5e2", *BigInt::Parse("5e2"), Raw(5, 2, 0)},
        {"1000e0", *BigInt::Parse("1000e0"), Raw(1, 1, 0)},
        {"0e0", *BigInt::Parse("0e0"), BigInt::zero},
        {"0e9", *BigInt::Parse("0e9"), BigInt::zero},
        {"007e01", *BigInt::Parse("007e01"), Raw(7, 1, 0)},
        {"huge exponent", *BigInt::Parse("1e2000000000"), kLargest},
        {"int max", *BigInt::Parse("2147483647e0"), Raw(2, 3, 147483647)},
    };
    ExpectCases(accepted);

    // Only digits, one lower-case e and digits are accepted, with no sign, point or space. Each
    // number must also fit an int: 2147483648 is one too many, while an exponent of 2000000000
    // fits and saturates.
    const char* rejected[] = {"",      "e",    "5",    "5e",     "e5",           "5.5e2",
                              "-5e2",  "5e-2", "+5e2", " 5e2",   "5e2 ",         "5E2",
                              "5e2e3", "5ee2", "abc",  "1.23 k", "2147483648e0", "5e99999999999"};
    for (const char* text : rejected) {
        EXPECT_FALSE(BigInt::Parse(text).has_value()) << '"' << text << '"';
    }
    // The length is passed explicitly because a plain C string would end at the embedded null,
    // leaving just "5" to test.
    EXPECT_FALSE(BigInt::Parse(std::string_view("5\0e2", 4)).has_value());
}

TEST(BigInt, WritesTheSaveFileForm) {
    // ordered_json keeps insertion order, so comparing the dumped text also pins the field order.
    // The plain json type sorts its keys and is compared by value instead.
    nlohmann::ordered_json ordered = BigInt(12345);
    EXPECT_EQ(ordered.dump(), R"({"mantissa":12,"exponent":1,"fraction":345000000})");
    nlohmann::json plain = BigInt(12345);
    EXPECT_EQ(plain, nlohmann::json::parse(R"({"mantissa":12,"exponent":1,"fraction":345000000})"));

    for (BigInt value : {BigInt::zero, BigInt(999), Raw(7, 5, 890000000), kLargest}) {
        nlohmann::ordered_json j = value;
        // Starts at one so that a read which reports success but writes nothing fails on the zero
        // row.
        BigInt back = BigInt::one;
        std::string problem;
        EXPECT_TRUE(VorlLib::ReadBigInt(j, back, problem)) << problem;
        EXPECT_EQ(back, value);
        EXPECT_EQ(j.get<BigInt>(), value);
        EXPECT_EQ(nlohmann::json(value).get<BigInt>(), value);
    }
}

TEST(BigInt, ReadsSavedNumbersLeniently) {
    struct Case {
        const char* json;
        BigInt expected;
    };
    // Key order and extra keys do not matter, and integers out of range are normalised rather than
    // refused. Mantissa 3 with fraction -1500000000 is 3 - 1.5, so it reads as 1.5. The fraction
    // 18446744073709551615 is beyond signed 64-bit range and must read the same as LLONG_MAX / 4.
    const Case cases[] = {
        {R"({"mantissa":1500,"exponent":0,"fraction":0})", Raw(1, 1, 500000000)},
        {R"({"fraction":5,"exponent":1,"mantissa":2})", Raw(2, 1, 5)},
        {R"({"mantissa":0,"exponent":1,"fraction":0})", BigInt::zero},
        {R"({"mantissa":-4,"exponent":2,"fraction":0})", BigInt::zero},
        {R"({"mantissa":5,"exponent":-1,"fraction":0})", BigInt::zero},
        {R"({"mantissa":5000000000,"exponent":0,"fraction":0})", Raw(5, 3, 0)},
        {R"({"mantissa":1,"exponent":99999999999,"fraction":0})", kLargest},
        {R"({"mantissa":1,"exponent":0,"fraction":18446744073709551615})",
         BigInt::FromParts(1, 0, LLONG_MAX / 4)},
        {R"({"mantissa":3,"exponent":0,"fraction":-1500000000})", Raw(1, 0, 500000000)},
        {R"({"mantissa":3,"exponent":0,"fraction":0,"extra":true})", Raw(3, 0, 0)},
    };
    for (const Case& c : cases) {
        BigInt out;
        std::string problem;
        EXPECT_TRUE(VorlLib::ReadBigInt(nlohmann::ordered_json::parse(c.json), out, problem))
            << c.json;
        EXPECT_EQ(out, c.expected) << c.json;
        EXPECT_TRUE(out.IsNormalized()) << c.json;
    }
}

TEST(BigInt, RejectsSavedNumbersOfTheWrongShape) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // The fields are checked with mantissa first, so an empty object reports that one. Nothing is
    // coerced: 1.5, "2", true and null all count as not an integer.
    const Case cases[] = {
        {"null", "is not an object"},
        {"[12, 1, 0]", "is not an object"},
        {"\"5e2\"", "is not an object"},
        {"12", "is not an object"},
        {R"({"mantissa":12,"exponent":1})", "has no \"fraction\""},
        {R"({})", "has no \"mantissa\""},
        {R"({"mantissa":1.5,"exponent":0,"fraction":0})", "\"mantissa\" is not an integer"},
        {R"({"mantissa":1,"exponent":"2","fraction":0})", "\"exponent\" is not an integer"},
        {R"({"mantissa":1,"exponent":2,"fraction":true})", "\"fraction\" is not an integer"},
        {R"({"mantissa":1,"exponent":2,"fraction":null})", "\"fraction\" is not an integer"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(c.json);
        // The 42 shows that a failed read leaves its target as it was.
        BigInt out = Raw(42, 0, 0);
        std::string problem;
        EXPECT_FALSE(VorlLib::ReadBigInt(j, out, problem)) << c.json;
        EXPECT_EQ(problem, c.problem) << c.json;
        EXPECT_EQ(out, Raw(42, 0, 0)) << c.json;
        // get has no way to report a problem, so it gives zero for the same input.
        EXPECT_EQ(j.get<BigInt>(), BigInt::zero) << c.json;
    }
}

// Random normalised values up to 1000^8, where doubles hold them exactly enough to check against.
BigInt RandomValue(engine::Random& random) {
    int exponent = random.Range(0, 9);
    // Above exponent 0 a mantissa of 0 would not be normalised, so the range starts at 1 there.
    // The check below also relies on Range leaving out its upper bound, since a mantissa of 1000
    // would fail it.
    int mantissa = random.Range(exponent == 0 ? 0 : 1, 1000);
    int fraction = random.Range(0, BigInt::s_precision);
    BigInt value = Raw(mantissa, exponent, fraction);
    // ASSERT returns without a value, so it cannot be used in a function that returns one.
    EXPECT_TRUE(value.IsNormalized()) << value;
    return value;
}

TEST(BigInt, ArithmeticAgreesWithDoubles) {
    engine::Random random(2024);
    for (int i = 0; i < 20000; ++i) {
        const BigInt a = RandomValue(random);
        const BigInt b = RandomValue(random);
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        // Adds both operands to the message of any failure in this round.
        SCOPED_TRACE(testing::Message() << a << " and " << b);

        const BigInt sum = a + b;
        ASSERT_TRUE(sum.IsNormalized()) << sum;
        EXPECT_NEAR(sum.ToDouble(), x + y, (x + y) * 1e-6);

        const BigInt difference = a - b;
        ASSERT_TRUE(difference.IsNormalized()) << difference;
        if (x >= y) {
            // The tolerance follows x rather than the difference, because two close values can
            // leave a tiny result whose relative error is large.
            EXPECT_NEAR(difference.ToDouble(), x - y, x * 1e-6);
        } else {
            EXPECT_EQ(difference, BigInt::zero);
        }

        const BigInt product = a * b;
        ASSERT_TRUE(product.IsNormalized()) << product;
        // Looser than for sums, to leave room for single precision.
        EXPECT_NEAR(product.ToDouble(), x * y, x * y * 1e-5);

        const BigInt quotient = a / b;
        ASSERT_TRUE(quotient.IsNormalized()) << quotient;
        // Small quotients are skipped because the fraction stops at one billionth. At 1e-3 that
        // step is already a millionth of the value, and further down it would outgrow the
        // tolerance.
        if (x / y >= 1e-3) {
            EXPECT_NEAR(quotient.ToDouble(), x / y, x / y * 1e-5);
        }

        ASSERT_TRUE(BigInt::Floor(a).IsNormalized());
        // A value has at most twelve significant digits and a double keeps about fifteen, so
        // different values stay different and in the same order.
        EXPECT_EQ(a < b, x < y);
        EXPECT_EQ(a == b, x == y);
    }
}

TEST(BigInt, NormalisingAnyFieldsGivesANormalisedValue) {
    engine::Random random(99);
    engine::LogCapture log;  // wild divisors include zeros, each of which warns
    for (int i = 0; i < 20000; ++i) {
        auto field = [&random] { return static_cast<int32_t>(random.NextBits()); };
        // Mix wild fields with small ones, where the edge cases live.
        auto small = [&random] { return random.Range(-3, 1003); };
        // The moduli 2, 3 and 5 share no factor, so every mix of wild and small fields comes up
        // within 30 rounds.
        BigInt wild =
            Raw(i % 2 ? field() : small(), i % 3 ? small() : field(), i % 5 ? field() : small());
        BigInt normal = BigInt::Normalize(wild);
        ASSERT_TRUE(normal.IsNormalized()) << wild << " -> " << normal;
        // Normalising a second time must change nothing.
        EXPECT_EQ(BigInt::Normalize(normal), normal);
        // The wild value goes into the operators without being normalised first, so they must cope
        // with any fields and still return a normalised result.
        ASSERT_TRUE((wild + normal).IsNormalized()) << wild;
        ASSERT_TRUE((normal - wild).IsNormalized()) << wild;
        ASSERT_TRUE((wild * normal).IsNormalized()) << wild;
        ASSERT_TRUE((normal / wild).IsNormalized()) << wild;
    }
}

}  // namespace
