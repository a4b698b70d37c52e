#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace VorlLib {

// The number type of the whole economy: gold, Bolts, gems, health, damage, costs.
//
// value = (mantissa + fraction / 10^9) * 1000^exponent
//
// A normalised value has 0 <= mantissa < 1000, 0 <= fraction < 10^9, 0 <= exponent <=
// s_maxExponent, and mantissa >= 1 whenever exponent > 0 (so that comparing the fields in the
// order exponent, mantissa, fraction orders the values). Every operation returns a normalised
// value: results below zero become zero, results beyond the largest value saturate at `Largest()`.
// Negate and Abs are the only operations that return values as given (not normalised).
//
// A small value type of three 32-bit integers; nothing here allocates (the texts of ToString
// fit inside the string itself).
class BigInt {
public:
    // Base of the exponent and upper bound (exclusive) of the mantissa.
    static constexpr int s_exponentStep = 1000;
    // The fraction covers three steps of 1000; addition drops an operand more than three
    // steps smaller.
    static constexpr int s_precisionStep = 3;
    // Scale of the fraction (billionths of the mantissa).
    static constexpr int s_precision = 1000000000;
    // Shape of the text accepted by Parse: a decimal mantissa, 'e', a decimal exponent.
    static constexpr std::string_view s_stringToBigIntRule = "[\\d.]+e\\d";
    // Highest exponent a value can reach (about 10^3000000000). Anything larger saturates at
    // (999, s_maxExponent, 999999999), so sums and products of huge values stay ordered.
    static constexpr int s_maxExponent = 1000000000;

    static const BigInt zero;
    static const BigInt one;

    // Stored fields, in save-file order. Writing them directly gives a value that may not be
    // normalised; call Normalize() afterwards.
    int32_t mantissa = 0;
    int32_t exponent = 0;
    int32_t fraction = 0;

    constexpr BigInt() noexcept = default;
    // Stores the three values, then normalises.
    BigInt(int mantissa, int exponent, int fraction) noexcept;
    // BigInt(v, 0, 0).
    BigInt(int value) noexcept;  // NOLINT(google-explicit-constructor): numbers mix freely
    // From a floating value; the float form computes in single precision, the double form in
    // double precision. NaN and negative values give zero, +infinity the largest value.
    BigInt(float value) noexcept;   // NOLINT(google-explicit-constructor)
    BigInt(double value) noexcept;  // NOLINT(google-explicit-constructor)
    // value * 1000^exponent, in single precision.
    BigInt(float value, int exponent) noexcept;

    // Normalises wide parts (used by the save reader for out-of-range fields).
    static BigInt FromParts(int64_t mantissa, int64_t exponent, int64_t fraction) noexcept;
    // (999, s_maxExponent, 999999999): where sums, products and +infinity saturate.
    static BigInt Largest() noexcept;

    int GetMantissa() const noexcept { return mantissa; }
    int GetExponent() const noexcept { return exponent; }
    int GetFraction() const noexcept { return fraction; }

    // Arithmetic; every result is normalised.
    static BigInt Add(const BigInt& left, const BigInt& right) noexcept;
    // Add(left, -right); a larger right operand gives zero.
    static BigInt Subtract(const BigInt& left, const BigInt& right) noexcept;
    static BigInt Multiply(const BigInt& left, const BigInt& right) noexcept;
    // Division by zero gives zero and logs a warning.
    static BigInt Divide(const BigInt& left, const BigInt& right) noexcept;
    // (-mantissa, exponent, -fraction), not normalised.
    static BigInt Negate(const BigInt& value) noexcept;
    // Absolute mantissa and fraction, exponent unchanged, not normalised.
    static BigInt Abs(const BigInt& value) noexcept;
    // Sign (-1, 0, 1) of the mantissa.
    static int Sign(const BigInt& value) noexcept;
    // right when left <= right, else left.
    static BigInt Max(const BigInt& left, const BigInt& right) noexcept;
    // left when left <= right, else right.
    static BigInt Min(const BigInt& left, const BigInt& right) noexcept;
    // min when value < min; value when value <= max; else max.
    static BigInt Clamp(const BigInt& value, const BigInt& min, const BigInt& max) noexcept;
    // Keeps only the digits the text form shows.
    static BigInt Floor(const BigInt& value) noexcept;
    static BigInt Normalize(const BigInt& value) noexcept;

    void Normalize() noexcept;
    bool IsNormalized() const noexcept;

    // -1, 0 or 1, ordering by exponent, then mantissa, then fraction.
    int CompareTo(const BigInt& other) const noexcept;
    bool Equals(const BigInt& other) const noexcept { return *this == other; }

    // (F / 10^9 + M) * 1000^E in double precision (+infinity beyond the double range).
    double ToDouble() const noexcept;
    // (F / 10^9 + M) in single precision, scaled in double precision, rounded to float.
    float ToFloat() const noexcept;
    explicit operator double() const noexcept { return ToDouble(); }
    explicit operator float() const noexcept { return ToFloat(); }

    // "999", "125 k", "12.3 M", "1.05 k", "7.89 Ab"; beyond the suffix table "1.23e1890".
    std::string ToString() const;
    // The text in a notation of BigIntegerFormat (an int, so this header needs no other): 0
    // is ToString(), 1 scientific "1.23e45", 2 engineering "123e42"; any other value is 0.
    std::string ToString(int notation) const;
    explicit operator std::string() const { return ToString(); }

    // "<digits>e<digits>" = BigInt(mantissa, exponent, 0); anything else gives nullopt.
    static std::optional<BigInt> Parse(std::string_view text) noexcept;

    // Compound forms of the operators below.
    BigInt& operator+=(const BigInt& right) noexcept { return *this = Add(*this, right); }
    BigInt& operator-=(const BigInt& right) noexcept { return *this = Subtract(*this, right); }
    BigInt& operator*=(const BigInt& right) noexcept { return *this = Multiply(*this, right); }
    BigInt& operator/=(const BigInt& right) noexcept { return *this = Divide(*this, right); }
    BigInt& operator++() noexcept { return *this = Add(*this, one); }
    BigInt& operator--() noexcept { return *this = Subtract(*this, one); }
    BigInt operator++(int) noexcept {
        BigInt before = *this;
        ++*this;
        return before;
    }
    BigInt operator--(int) noexcept {
        BigInt before = *this;
        --*this;
        return before;
    }
    BigInt operator-() const noexcept { return Negate(*this); }

    // Equality of all three fields; the order is meaningful for normalised values only.
    friend bool operator==(const BigInt& left, const BigInt& right) noexcept {
        return left.mantissa == right.mantissa && left.exponent == right.exponent &&
               left.fraction == right.fraction;
    }
    friend std::strong_ordering operator<=>(const BigInt& left, const BigInt& right) noexcept {
        if (left.exponent != right.exponent) {
            return left.exponent <=> right.exponent;
        }
        if (left.mantissa != right.mantissa) {
            return left.mantissa <=> right.mantissa;
        }
        return left.fraction <=> right.fraction;
    }

private:
    struct Raw {};
    constexpr BigInt(Raw, int32_t m, int32_t e, int32_t f) noexcept
        : mantissa(m), exponent(e), fraction(f) {}

    // Normalising of wide parts. The battle and the merge grid add and multiply every frame, so
    // the common case (at most one unit folded out of the fraction, at most one carry, or a
    // plainly negative result) is inline; everything else goes to ComposeSlow.
    static BigInt Compose(int64_t m, int64_t e, int64_t f) noexcept;
    static BigInt ComposeSlow(int64_t m, int64_t e, int64_t f) noexcept;
    // Compose for the fields of a floating value (a whole part below 1000, its steps, its
    // billionths): fields already in range are returned at once. kShift: also a whole part of
    // 0 above exponent 0 (a quotient below one), as the fraction's leading digits one step down.
    template <bool kShift>
    static BigInt Finish(int64_t m, int64_t e, int64_t f) noexcept;
    // value * 1000^extra in T's precision; values of 10^9 and more (and infinity) go to
    // FromLargeFloating.
    template <class T, bool kShift = false>
    static BigInt FromFloating(T value, int64_t extra) noexcept;
    static BigInt FromLargeFloating(float value, int64_t extra) noexcept;
    static BigInt FromLargeFloating(double value, int64_t extra) noexcept;
    // x / 1000^k in single precision, k = 0, 1 or 2. The divisor is looked up rather than
    // picked: k changes from one product to the next, and a mispredicted jump costs more than
    // the division.
    static float DivideByStep(float x, int64_t k) noexcept {
        static constexpr float kSteps[] = {1.0f, 1e3f, 1e6f};
        return x / kSteps[k];
    }
    // (fraction / 10^9 + mantissa) in single precision.
    static float LeadingFloat(const BigInt& value) noexcept {
        return static_cast<float>(value.fraction) / static_cast<float>(s_precision) +
               static_cast<float>(value.mantissa);
    }
    static BigInt DivideByZero() noexcept;
    static BigInt DivideFar(float quotient, int64_t steps) noexcept;
};

inline BigInt BigInt::Compose(int64_t m, int64_t e, int64_t f) noexcept {
    constexpr int64_t step = s_exponentStep;
    constexpr int64_t precision = s_precision;
    // Unsigned comparisons test both ends of each range at once.
    if (static_cast<uint64_t>(m) < 2 * step - 1 &&
        static_cast<uint64_t>(f) + precision < 3 * precision &&
        static_cast<uint64_t>(e) < static_cast<uint64_t>(s_maxExponent)) {
        // The value in billionths of one unit: the fraction's whole units and a carry into the
        // next step both follow from it, with no jumps (sums of random values fold and carry
        // about half the time each). Below zero is a larger value subtracted.
        const int64_t total = m * precision + f;
        if (total >= 0) {
            const uint64_t units = static_cast<uint64_t>(total);
            const bool carry = units >= static_cast<uint64_t>(step * precision);
            const uint64_t whole = units / static_cast<uint64_t>(precision);
            const uint64_t rest = units - whole * static_cast<uint64_t>(precision);
            // A carry turns the old fraction into billionths of the new mantissa of one.
            const uint64_t carried =
                (units - static_cast<uint64_t>(step * precision)) / static_cast<uint64_t>(step);
            const int64_t mantissa = carry ? 1 : static_cast<int64_t>(whole);
            const int64_t fraction = static_cast<int64_t>(carry ? carried : rest);
            e += static_cast<int64_t>(carry);
            if (mantissa >= 1 || e == 0) {
                return BigInt(Raw{}, static_cast<int32_t>(mantissa), static_cast<int32_t>(e),
                              static_cast<int32_t>(fraction));
            }
        }
    } else if (m < 0 && f < precision) {
        // Below zero (a larger value subtracted): gold, health and costs stop at zero.
        return BigInt(Raw{}, 0, 0, 0);
    }
    return ComposeSlow(m, e, f);
}

template <class T, bool kShift>
inline BigInt BigInt::FromFloating(T value, int64_t extra) noexcept {
    if (!(value >= 0)) {  // negative or NaN
        return BigInt(Raw{}, 0, 0, 0);
    }
    if (!(value < static_cast<T>(1e9))) {
        return FromLargeFloating(value, extra);
    }
    // Whole steps of 1000 in the value, found by comparison.
    int64_t steps = static_cast<int64_t>(value >= static_cast<T>(1e3)) +
                    static_cast<int64_t>(value >= static_cast<T>(1e6));
    if constexpr (std::is_same_v<T, float>) {
        value = DivideByStep(value, steps);
    } else if (steps != 0) {
        // Factors of the battle (a double below 1000) skip the division.
        value = value / (steps == 1 ? static_cast<T>(1e3) : static_cast<T>(1e6));
    }
    // Conversion to an integer truncates toward zero; the value is finite and below 1000.
    int64_t whole = static_cast<int64_t>(value);
    T rest = (value - static_cast<T>(whole)) * static_cast<T>(s_precision);
    return Finish<kShift>(whole, steps + extra, static_cast<int64_t>(rest));
}

template <bool kShift>
inline BigInt BigInt::Finish(int64_t m, int64_t e, int64_t f) noexcept {
    constexpr int64_t step = s_exponentStep;
    constexpr int64_t digits = s_precision / s_exponentStep;
    // A value below one above exponent 0 (a quotient of a smaller leading part) takes the
    // fraction's leading digits, one step down, as Compose would; quotients fall either side of
    // one at random, so the step is picked rather than jumped to. Anything out of range after
    // it (a whole part of 1000, an exponent past the largest) goes to Compose as it came.
    const bool shift = kShift & (m == 0) & (e > 0) & (f >= digits);
    const int64_t shiftedMantissa = shift ? f / digits : m;
    const int64_t shiftedFraction = shift ? f % digits * step : f;
    const int64_t shiftedExponent = e - static_cast<int64_t>(shift);
    // Fields in range are the normalised value itself: one test instead of Compose's steps.
    const bool normal =
        (static_cast<uint64_t>(shiftedMantissa) < static_cast<uint64_t>(step)) &
        ((shiftedMantissa != 0) | (shiftedExponent == 0)) &
        (static_cast<uint64_t>(shiftedFraction) < static_cast<uint64_t>(s_precision)) &
        (static_cast<uint64_t>(shiftedExponent) < static_cast<uint64_t>(s_maxExponent));
    if (normal) {
        return BigInt(Raw{}, static_cast<int32_t>(shiftedMantissa),
                      static_cast<int32_t>(shiftedExponent), static_cast<int32_t>(shiftedFraction));
    }
    return Compose(m, e, f);
}

inline BigInt::BigInt(int mantissa, int exponent, int fraction) noexcept
    : BigInt(Compose(mantissa, exponent, fraction)) {}
inline BigInt::BigInt(int value) noexcept : BigInt(Compose(value, 0, 0)) {}
inline BigInt::BigInt(float value) noexcept : BigInt(FromFloating<float>(value, 0)) {}
inline BigInt::BigInt(double value) noexcept : BigInt(FromFloating<double>(value, 0)) {}
inline BigInt::BigInt(float value, int exponent) noexcept
    : BigInt(FromFloating<float>(value, exponent)) {}

inline BigInt BigInt::Add(const BigInt& left, const BigInt& right) noexcept {
    // The larger operand's fields and the smaller one's, widened once for both paths below
    // (picked by value: measured faster than picking references on every operand stream).
    const bool leftHigh = left.exponent >= right.exponent;
    struct Parts {
        int64_t mantissa, exponent, fraction;
    };
    const Parts high{leftHigh ? left.mantissa : right.mantissa,
                     leftHigh ? left.exponent : right.exponent,
                     leftHigh ? left.fraction : right.fraction};
    const Parts low{leftHigh ? right.mantissa : left.mantissa,
                    leftHigh ? right.exponent : left.exponent,
                    leftHigh ? right.fraction : left.fraction};
    const int64_t steps = high.exponent - low.exponent;
    if (steps == 0) {
        return Compose(high.mantissa + low.mantissa, high.exponent, high.fraction + low.fraction);
    }
    // The smaller operand moves into the fraction: its mantissa times 1000^(3 - steps), its
    // fraction truncated by 1000^steps. More than three steps smaller lies below the fraction's
    // last digit and is dropped.
    const int64_t shifted = steps == 1   ? low.mantissa * int64_t{1000000} + low.fraction / 1000
                            : steps == 2 ? low.mantissa * int64_t{1000} + low.fraction / 1000000
                            : steps == 3 ? int64_t{low.mantissa}
                                         : 0;
    return Compose(high.mantissa, high.exponent, high.fraction + shifted);
}

inline BigInt BigInt::Negate(const BigInt& value) noexcept {
    // Negating the most negative int would overflow; it is not a value anyone holds.
    auto flip = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; };
    return BigInt(Raw{}, flip(value.mantissa), value.exponent, flip(value.fraction));
}

inline BigInt BigInt::Subtract(const BigInt& left, const BigInt& right) noexcept {
    return Add(left, Negate(right));
}

inline BigInt BigInt::Multiply(const BigInt& left, const BigInt& right) noexcept {
    float product = LeadingFloat(left) * LeadingFloat(right);
    return FromFloating<float>(product, static_cast<int64_t>(left.exponent) + right.exponent);
}

inline BigInt BigInt::Divide(const BigInt& left, const BigInt& right) noexcept {
    const float divisor = LeadingFloat(right);
    if (divisor == 0.0f) {
        return DivideByZero();
    }
    const float quotient = LeadingFloat(left) / divisor;
    const int64_t steps = static_cast<int64_t>(left.exponent) - right.exponent;
    if (steps >= -4) {
        // A larger dividend keeps the steps in the exponent; a larger divisor (up to four steps)
        // scales the quotient by 1000^steps rounded to single precision (the double reciprocal
        // of 1000^k, rounded; std::pow gives the same for four steps). Either is as likely, so
        // both take one path: scaling by 1 is exact.
        static constexpr float kScales[] = {1.0f, static_cast<float>(1e-3),
                                            static_cast<float>(1e-6), static_cast<float>(1e-9),
                                            static_cast<float>(1e-12)};
        const bool larger = steps >= 0;
        const int64_t scale = larger ? 0 : -steps;
        const int64_t extra = larger ? steps : 0;
        const float scaled = quotient * kScales[scale];
        // Leading parts below 1000 over leading parts of at least one give a quotient below
        // 1000: no step of 1000 to divide out (dividing by one is exact), so the division is
        // skipped rather than made.
        if (scaled >= 0.0f && scaled < static_cast<float>(s_exponentStep)) {
            const int64_t whole = static_cast<int64_t>(scaled);
            const float rest =
                (scaled - static_cast<float>(whole)) * static_cast<float>(s_precision);
            return Finish<true>(whole, extra, static_cast<int64_t>(rest));
        }
        return FromFloating<float, true>(scaled, extra);
    }
    return DivideFar(quotient, steps);
}

inline constexpr BigInt BigInt::zero{BigInt::Raw{}, 0, 0, 0};
inline constexpr BigInt BigInt::one{BigInt::Raw{}, 1, 0, 0};

inline int BigInt::CompareTo(const BigInt& other) const noexcept {
    auto order = *this <=> other;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

inline BigInt operator+(const BigInt& left, const BigInt& right) noexcept {
    return BigInt::Add(left, right);
}
inline BigInt operator+(const BigInt& left, int right) noexcept {
    return BigInt::Add(left, BigInt(right));
}
inline BigInt operator+(const BigInt& left, float right) noexcept {
    return BigInt::Add(left, BigInt(right));
}
inline BigInt operator+(const BigInt& left, double right) noexcept {
    return BigInt::Add(left, BigInt(right));
}

inline BigInt operator-(const BigInt& left, const BigInt& right) noexcept {
    return BigInt::Subtract(left, right);
}
inline BigInt operator-(const BigInt& left, int right) noexcept {
    return BigInt::Subtract(left, BigInt(right));
}
inline BigInt operator-(const BigInt& left, float right) noexcept {
    return BigInt::Subtract(left, BigInt(right));
}
inline BigInt operator-(const BigInt& left, double right) noexcept {
    return BigInt::Subtract(left, BigInt(right));
}

inline BigInt operator*(const BigInt& left, const BigInt& right) noexcept {
    return BigInt::Multiply(left, right);
}
inline BigInt operator*(const BigInt& left, int right) noexcept {
    return BigInt::Multiply(left, BigInt(right));
}
inline BigInt operator*(const BigInt& left, float right) noexcept {
    return BigInt::Multiply(left, BigInt(right));
}
inline BigInt operator*(const BigInt& left, double right) noexcept {
    return BigInt::Multiply(left, BigInt(right));
}

inline BigInt operator/(const BigInt& left, const BigInt& right) noexcept {
    return BigInt::Divide(left, right);
}
inline BigInt operator/(const BigInt& left, int right) noexcept {
    return BigInt::Divide(left, BigInt(right));
}
inline BigInt operator/(const BigInt& left, float right) noexcept {
    return BigInt::Divide(left, BigInt(right));
}
inline BigInt operator/(const BigInt& left, double right) noexcept {
    return BigInt::Divide(left, BigInt(right));
}

// Debug form "1.23 k (1, 1, 234000000)": the text, then the stored fields.
std::ostream& operator<<(std::ostream& out, const BigInt& value);

// Save-file form {"mantissa": m, "exponent": e, "fraction": f}, in that order with ordered_json.
void to_json(nlohmann::json& j, const BigInt& value);
void to_json(nlohmann::ordered_json& j, const BigInt& value);

// Lenient save reader: false (with `problem` describing why, `out` untouched) unless `j` is an
// object with integer fields "mantissa", "exponent" and "fraction". Otherwise `out` is the
// normalised value of those fields, even when they are out of range or not normalised.
bool ReadBigInt(const nlohmann::json& j, BigInt& out, std::string& problem) noexcept;
bool ReadBigInt(const nlohmann::ordered_json& j, BigInt& out, std::string& problem) noexcept;
// The same; `negative` also tells whether the fields stood for a value below zero, which reads
// as zero (a damaged price or health the reader wants to report).
bool ReadBigInt(const nlohmann::json& j, BigInt& out, std::string& problem,
                bool& negative) noexcept;
bool ReadBigInt(const nlohmann::ordered_json& j, BigInt& out, std::string& problem,
                bool& negative) noexcept;

// Never throws: anything ReadBigInt rejects reads as zero.
void from_json(const nlohmann::json& j, BigInt& value) noexcept;
void from_json(const nlohmann::ordered_json& j, BigInt& value) noexcept;

}  // namespace VorlLib
