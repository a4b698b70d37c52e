#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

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
// A small value type of three 32-bit integers; nothing here allocates except ToString.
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
};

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

// Never throws: anything ReadBigInt rejects reads as zero.
void from_json(const nlohmann::json& j, BigInt& value) noexcept;
void from_json(const nlohmann::ordered_json& j, BigInt& value) noexcept;

}  // namespace VorlLib
