// BigInt's arithmetic is tuned for speed (no jumps on the exponent gap, looked-up divisors,
// early returns for fields already in range). Saved games, balancing and the battle depend on
// the exact results, so this test keeps the straightforward algorithm the type had before
// the tuning as a reference and demands the same bits from every operation: on the number's
// edge cases, every pair of them, and a large seeded stream of ordinary and wild values.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "core/BigIntegerFormat.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

using VorlLib::BigInt;

// The reference: each function as the type computed it before the tuning, step by step.
namespace reference {

// Stands for (m + f / 1e9) * 1000^e, so 1,500,000 is {1, 2, 500000000}. Normalised, m runs from 1
// to 999 and f from 0 to 999999999; m is 0 only when e is 0, for values below one. Inputs may
// break these rules, results of Compose and Wide do not.
struct Value {
    int32_t m;
    int32_t e;
    int32_t f;
};

constexpr int64_t kStep = 1000;
constexpr int64_t kPrecision = 1000000000;
constexpr int64_t kMaxExponent = 1000000000;
// A quarter of the 64-bit range leaves room for the carry from f and the raised exponent without
// overflow.
constexpr int64_t kWideLimit = std::numeric_limits<int64_t>::max() / 4;
constexpr int64_t kPowers[] = {1, 1000, 1000000, 1000000000};
constexpr Value kZero{0, 0, 0};
constexpr Value kLargest{999, 1000000000, 999999999};

Value Fields(int64_t m, int64_t e, int64_t f) {
    return {static_cast<int32_t>(m), static_cast<int32_t>(e), static_cast<int32_t>(f)};
}

// Rounds down where C++ division rounds towards zero: -1 by 1000000000 gives -1, not 0, so a
// negative fraction borrows a whole unit. The divisor must be positive.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    int64_t q = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --q;
    }
    return q;
}

// Normalises any fields, in loops. The order counts: the fraction is carried first, because it can
// change the sign of m, and the exponent's limits are judged last, because both loops move it.
Value Wide(int64_t m, int64_t e, int64_t f) {
    m = std::clamp(m, -kWideLimit, kWideLimit);
    e = std::clamp(e, -kWideLimit, kWideLimit);
    f = std::clamp(f, -kWideLimit, kWideLimit);
    if (f < 0 || f >= kPrecision) {
        int64_t whole = FloorDivide(f, kPrecision);
        m += whole;
        f -= whole * kPrecision;
    }
    // By now {-1, 0, 1000000000} has been carried up to zero and {0, 0, -1} has borrowed its way
    // below it; negative results do not exist here and turn into zero.
    if (m < 0) {
        return kZero;
    }
    // 1234567 becomes 1234 with f 567000000, then 1 with f 234567000 and e 2; digits beyond the
    // ninth place are cut off.
    while (m >= kStep) {
        int64_t rest = m % kStep;
        m /= kStep;
        f = f / kStep + rest * (kPrecision / kStep);
        ++e;
    }
    // Lifts the top three digits of the fraction into m: {0, 2, 5000000} becomes {5, 1, 0}. A
    // nonzero fraction fills m within three rounds; the test for zero keeps a huge exponent from
    // being counted down one by one.
    while (m == 0 && e > 0) {
        if (f == 0) {
            return kZero;
        }
        m = f / (kPrecision / kStep);
        f = (f % (kPrecision / kStep)) * kStep;
        --e;
    }
    if (e < 0) {
        return kZero;
    }
    if (e > kMaxExponent) {
        return kLargest;
    }
    return Fields(m, e, f);
}

// The short way for fields at most one carry away from normal, such as the sum of two normalised
// numbers; other fields go to Wide, which would give the same result.
Value Compose(int64_t m, int64_t e, int64_t f) {
    // The unsigned casts fold two bounds into one test, as a negative number turns huge: m from 0
    // to 1998, f from -1000000000 to 1999999999, e from 0 to 999999999, so that ++e stays within
    // the limit.
    if (static_cast<uint64_t>(m) < 2 * kStep - 1 &&
        static_cast<uint64_t>(f) + kPrecision < 3 * kPrecision &&
        static_cast<uint64_t>(e) < static_cast<uint64_t>(kMaxExponent)) {
        if (f >= kPrecision) {
            f -= kPrecision;
            ++m;
        } else if (f < 0) {
            f += kPrecision;
            --m;
        }
        // At most 1999 here, so a single step is enough: {1500, 0, 0} becomes {1, 1, 500000000}.
        if (m >= kStep) {
            f = static_cast<int64_t>(static_cast<uint64_t>(f) / kStep) +
                (m - kStep) * (kPrecision / kStep);
            m = 1;
            ++e;
        }
        if (m >= 1 || (m == 0 && e == 0)) {
            return Fields(m, e, f);
        }
    } else if (m < 0 && f < kPrecision) {
        return kZero;
    }
    return Wide(m, e, f);
}

// Takes values from 1e9 up. The quotient of logarithms can land just beside a whole number, so
// steps may be one off near a power of 1000; Wide then repairs a whole part of 1000 or 0.
template <class T>
Value LargeFloating(T value, int64_t extra) {
    if (std::isinf(value)) {
        return kLargest;
    }
    int64_t steps = static_cast<int64_t>(
        std::floor(std::log(static_cast<double>(value)) / std::log(static_cast<double>(kStep))));
    value = value / static_cast<T>(std::pow(static_cast<double>(kStep), steps));
    int64_t whole = static_cast<int64_t>(value);
    T rest = (value - static_cast<T>(whole)) * static_cast<T>(kPrecision);
    return Wide(whole, steps + extra, static_cast<int64_t>(rest));
}

template <class T>
Value FromFloating(T value, int64_t extra) {
    // Written as a negation so that NaN, which fails the comparison, becomes zero together with
    // the negative values.
    if (!(value >= 0)) {
        return kZero;
    }
    if (!(value < static_cast<T>(1e9))) {
        return LargeFloating(value, extra);
    }
    // Counts the thresholds reached: 1500 gives 1, is divided by 1000 to 1.5 and ends as {1, 1,
    // 500000000}.
    int64_t steps = static_cast<int64_t>(value >= static_cast<T>(1e3)) +
                    static_cast<int64_t>(value >= static_cast<T>(1e6));
    value = value / (steps == 0   ? static_cast<T>(1)
                     : steps == 1 ? static_cast<T>(1e3)
                                  : static_cast<T>(1e6));
    int64_t whole = static_cast<int64_t>(value);
    T rest = (value - static_cast<T>(whole)) * static_cast<T>(kPrecision);
    return Compose(whole, steps + extra, static_cast<int64_t>(rest));
}

// The number without its exponent, in float: about seven digits survive, and the products and
// quotients built on it must lose exactly the same ones.
float LeadingFloat(const Value& v) {
    return static_cast<float>(v.f) / static_cast<float>(kPrecision) + static_cast<float>(v.m);
}

Value Add(const Value& left, const Value& right) {
    const bool leftHigh = left.e >= right.e;
    const Value& high = leftHigh ? left : right;
    const Value& low = leftHigh ? right : left;
    const int64_t steps = static_cast<int64_t>(high.e) - low.e;
    if (steps == 0) {
        return Compose(static_cast<int64_t>(high.m) + low.m, high.e,
                       static_cast<int64_t>(high.f) + low.f);
    }
    // The lower number in billionths of the higher one's unit: for 1000 + 500, one step apart, 500
    // * 1000000 gives {1, 1, 500000000}. From four steps on, a normalised number is less than one
    // billionth and counts as nothing.
    const int64_t shifted = steps == 1   ? low.m * int64_t{1000000} + low.f / 1000
                            : steps == 2 ? low.m * int64_t{1000} + low.f / 1000000
                            : steps == 3 ? int64_t{low.m}
                                         : 0;
    return Compose(high.m, high.e, static_cast<int64_t>(high.f) + shifted);
}

// Flips m and f but not e, which leaves an unnormalised operand for Add to borrow from. INT32_MIN
// has no positive partner and becomes INT32_MAX.
Value Negate(const Value& v) {
    auto flip = [](int32_t x) { return x == INT32_MIN ? INT32_MAX : -x; };
    return {flip(v.m), v.e, flip(v.f)};
}

Value Subtract(const Value& left, const Value& right) {
    return Add(left, Negate(right));
}

// The exponents are added apart from the float product: 500 * 4000 is 500 * 4 = 2000 with one step
// extra, giving {2, 2, 0}.
Value Multiply(const Value& left, const Value& right) {
    float product = LeadingFloat(left) * LeadingFloat(right);
    return FromFloating<float>(product, static_cast<int64_t>(left.e) + right.e);
}

Value Divide(const Value& left, const Value& right) {
    float divisor = LeadingFloat(right);
    if (divisor == 0.0f) {
        return kZero;
    }
    float quotient = LeadingFloat(left) / divisor;
    int64_t steps = static_cast<int64_t>(left.e) - right.e;
    if (steps >= 0) {
        return FromFloating<float>(quotient, steps);
    }
    // A negative exponent would end as zero, so the float itself is scaled down: 1 / 2000 is 0.5 *
    // 0.001. The scale is computed in double and then rounded to float; another way to get it
    // could change the last bits.
    float scale = steps >= -3 ? static_cast<float>(1.0 / static_cast<double>(kPowers[-steps]))
                              : static_cast<float>(std::pow(static_cast<double>(kStep), steps));
    return FromFloating<float>(quotient * scale, 0);
}

// Compares the fields as they are, without normalising: {1000, 0, 0} ranks below {1, 1, 0} though
// both mean 1000.
int Compare(const Value& l, const Value& r) {
    if (l.e != r.e) {
        return l.e < r.e ? -1 : 1;
    }
    if (l.m != r.m) {
        return l.m < r.m ? -1 : 1;
    }
    return l.f < r.f ? -1 : (l.f > r.f ? 1 : 0);
}

void AppendNumber(std::string& text, int64_t number) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error;
    text.append(digits, end);
}

// Keeps the zero in 1.05, which would otherwise read 1.5.
void AppendTwoDigits(std::string& text, int64_t number) {
    if (number < 10) {
        text.push_back('0');
    }
    AppendNumber(text, number);
}

std::string Text(const Value& raw) {
    const Value v = Compose(raw.m, raw.e, raw.f);
    const int64_t m = v.m;
    const int64_t e = v.e;
    const int64_t f = v.f;
    std::string text;
    if (!VorlLib::BigIntegerFormat::HasSuffix(e)) {
        int64_t digits = m >= 100 ? 3 : (m >= 10 ? 2 : 1);
        // The three leading digits as one number, cut and not rounded: m 12 with f 345000000 gives
        // 123, printed as 1.23e and the power 3 * e + 1.
        int64_t shown = m >= 100 ? m : (m >= 10 ? m * 10 + f / 100000000 : m * 100 + f / 10000000);
        AppendNumber(text, shown / 100);
        text.push_back('.');
        AppendTwoDigits(text, shown % 100);
        text.push_back('e');
        AppendNumber(text, e * 3 + digits - 1);
        return text;
    }
    AppendNumber(text, m);
    // Three digits again, split by the size of m: 123, 12.3 or 1.23. With exponent 0 only the
    // whole part is shown.
    if (e != 0 && m < 100) {
        text.push_back('.');
        if (m >= 10) {
            AppendNumber(text, f / 100000000);
        } else {
            AppendTwoDigits(text, f / 10000000);
        }
    }
    text.append(VorlLib::BigIntegerFormat::Suffix(e));
    return text;
}

}  // namespace reference

BigInt Raw(const reference::Value& v) {
    BigInt value;
    value.mantissa = v.m;
    value.exponent = v.e;
    value.fraction = v.f;
    return value;
}

// Same bits in all three fields.
testing::AssertionResult Same(const char* what, const BigInt& actual,
                              const reference::Value& expected, const reference::Value& a,
                              const reference::Value& b) {
    if (actual.mantissa == expected.m && actual.exponent == expected.e &&
        actual.fraction == expected.f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << what << " of (" << a.m << ", " << a.e << ", " << a.f << ") and (" << b.m << ", "
           << b.e << ", " << b.f << "): (" << actual.mantissa << ", " << actual.exponent << ", "
           << actual.fraction << "), before the tuning (" << expected.m << ", " << expected.e
           << ", " << expected.f << ")";
}

// Checks every operation on one pair (and the floating constructors on a factor); true when
// all agree, so that a stream can stop at its first disagreement.
bool SameOnPair(const reference::Value& a, const reference::Value& b, float factor) {
    using namespace reference;
    const BigInt x = Raw(a);
    const BigInt y = Raw(b);
    bool same = true;
    auto check = [&](testing::AssertionResult result) {
        EXPECT_TRUE(result);
        same = same && static_cast<bool>(result);
    };
    check(Same("sum", BigInt::Add(x, y), Add(a, b), a, b));
    check(Same("difference", BigInt::Subtract(x, y), Subtract(a, b), a, b));
    check(Same("product", BigInt::Multiply(x, y), Multiply(a, b), a, b));
    check(Same("quotient", BigInt::Divide(x, y), Divide(a, b), a, b));
    check(Same("normalised", BigInt::Normalize(x), Compose(a.m, a.e, a.f), a, b));
    // The factor goes through double here and through float in the two checks that follow, and the
    // two can round to different bits.
    check(Same("product by a double", x * static_cast<double>(factor),
               Multiply(a, FromFloating<double>(static_cast<double>(factor), 0)), a, b));
    check(Same("quotient by a float", x / factor, Divide(a, FromFloating<float>(factor, 0)), a, b));
    check(Same("sum with a float", x + factor, Add(a, FromFloating<float>(factor, 0)), a, b));
    const int order = Compare(a, b);
    EXPECT_EQ(x.CompareTo(y), order)
        << a.m << " " << a.e << " " << a.f << " vs " << b.m << " " << b.e << " " << b.f;
    same = same && x.CompareTo(y) == order;
    const bool ordered = (x < y) == (order < 0) && (x <= y) == (order <= 0) &&
                         (x > y) == (order > 0) && (x >= y) == (order >= 0) &&
                         (x == y) == (order == 0);
    EXPECT_TRUE(ordered);
    return same && ordered;
}

bool SameText(const reference::Value& a) {
    const std::string text = Raw(a).ToString();
    EXPECT_EQ(text, reference::Text(a)) << a.m << " " << a.e << " " << a.f;
    return text == reference::Text(a);
}

// The values where the number's rules change: zero and one, each end of the mantissa and the
// fraction, carries and borrows, the exponents at which suffixes and the saturation start,
// and fields no normalised value has (negative, past their ranges, the 32-bit extremes).
std::vector<reference::Value> EdgeValues() {
    const int32_t mantissas[] = {0,   1,    9,    10, 99,   100,       998,
                                 999, 1000, 1999, -1, -999, INT32_MAX, INT32_MIN};
    const int32_t exponents[] = {0,          1,          4,  5,         630,      999999999,
                                 1000000000, 1000000001, -1, INT32_MAX, INT32_MIN};
    const int32_t fractions[] = {0,       1,          999,       1000,      999999,
                                 1000000, 500000000,  999999000, 999999999, 1000000000,
                                 -1,      -999999999, INT32_MAX, INT32_MIN};
    std::vector<reference::Value> values;
    // A full cross of the three lists would give 2156 values and over 4.6 million pairs. Crossing
    // m and e with three fractions, then all fractions with a few m and e, gives 462 + 126 = 588
    // values and 345744 pairs.
    for (int32_t m : mantissas) {
        for (int32_t e : exponents) {
            for (int32_t f : {0, 1, 999999999}) {
                values.push_back({m, e, f});
            }
        }
    }
    for (int32_t f : fractions) {
        for (int32_t m : {0, 1, 999}) {
            for (int32_t e : {0, 1, 4}) {
                values.push_back({m, e, f});
            }
        }
    }
    return values;
}

TEST(BigIntReference, EdgeCasesGiveTheSameBitsAsBefore) {
    engine::LogCapture log;  // the zero divisors among them warn
    const std::vector<reference::Value> edges = EdgeValues();
    // The last one becomes zero like the first, as negative sources do. The factors take turns
    // over the 588 values of b, so every a meets all seven.
    const float factors[] = {0.0f, 0.5f, 1.0f, 999.9999f, 1000.0f, 1e9f, -2.0f};
    size_t pairs = 0;
    for (const reference::Value& a : edges) {
        ASSERT_TRUE(SameText(a));
        for (const reference::Value& b : edges) {
            ASSERT_TRUE(SameOnPair(a, b, factors[pairs % std::size(factors)]));
            ++pairs;
        }
    }
}

// A random value: mostly normalised over the whole exponent range, with more weight where the
// economy lives (small exponents, neighbouring exponents), and some wild fields.
reference::Value RandomValue(engine::Random& random) {
    auto bits = [&random] { return static_cast<int32_t>(random.NextBits()); };
    switch (random.Range(0, 8)) {
        case 0:
            // Braces evaluate from left to right, so the draws keep their order with every
            // compiler.
            return {bits(), bits(), bits()};
        case 1:
            // Straddles the bounds of Compose's short way: m below 0 and above 1998, e below 0, f
            // down to -1250000000.
            return {random.Range(-3, 2003), random.Range(-2, 6), random.Range(-5, 5) * 250000000};
        case 2:
            return {random.Range(0, 1000), 0, random.Range(0, 1000000000)};
        case 3:
            return {random.Range(1, 1000), random.Range(999999990, 1000000001),
                    random.Range(0, 1000000000)};
        default:
            return {random.Range(1, 1000), random.Range(0, 1200), random.Range(0, 1000000000)};
    }
}

TEST(BigIntReference, RandomStreamGivesTheSameBitsAsBefore) {
    engine::LogCapture log;
    engine::Random random(7919);
    for (int i = 0; i < 400000; ++i) {
        reference::Value a = RandomValue(random);
        reference::Value b = RandomValue(random);
        // Every fourth pair lies close together, where sums carry and borrow.
        if (i % 4 == 0) {
            // Gaps of up to four steps reach each branch of Add. The sum is taken in 64 bits, as a
            // wild exponent can lie at the end of the 32-bit range.
            b.e = static_cast<int32_t>(
                std::clamp<int64_t>(int64_t{a.e} + random.Range(-4, 5), INT32_MIN, INT32_MAX));
        }
        const float factor = random.Range(0.0f, 4.0f) * (i % 16 == 0 ? 1e6f : 1.0f);
        ASSERT_TRUE(SameOnPair(a, b, factor)) << "pair " << i;
        ASSERT_TRUE(SameText(a)) << "pair " << i;
    }
}

TEST(BigIntReference, FloatingConstructorsGiveTheSameBitsAsBefore) {
    engine::Random random(104729);
    const reference::Value none{0, 0, 0};
    auto same = [&](const BigInt& actual, const reference::Value& expected, double source) {
        return Same("from a floating value", actual, expected, none, none) << " (" << source << ")";
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.0,
                                  999.0,
                                  999.9999,
                                  1000.0,
                                  1e6,
                                  1e9,
                                  1e12,
                                  1e300,
                                  -1.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min()};
    for (int i = 0; i < 50000; ++i) {
        // Uniform in the logarithm, from 10^-12 to 10^40.
        values.push_back(std::pow(10.0, random.Range(-12.0f, 40.0f)));
    }
    for (double v : values) {
        const float single = static_cast<float>(v);
        ASSERT_TRUE(same(BigInt(v), reference::FromFloating<double>(v, 0), v));
        ASSERT_TRUE(same(BigInt(single), reference::FromFloating<float>(single, 0), v));
        // Starts seven steps of 1000 higher: 1.0 gives {1, 7, 0}, while 0.0 stays zero.
        ASSERT_TRUE(same(BigInt(single, 7), reference::FromFloating<float>(single, 7), v));
    }
}

}  // namespace
