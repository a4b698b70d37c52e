#include "core/BigInt.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/BigIntegerFormat.h"
#include "engine/Log.h"

namespace VorlLib {

namespace {

constexpr int64_t kStep = BigInt::s_exponentStep;
constexpr int64_t kPrecision = BigInt::s_precision;
constexpr int64_t kMaxExponent = BigInt::s_maxExponent;
// Wide parts are clamped to this before normalising, so that folding the fraction into the
// mantissa cannot overflow; no real value comes anywhere near it.
constexpr int64_t kWideLimit = std::numeric_limits<int64_t>::max() / 4;

BigInt Fields(int64_t m, int64_t e, int64_t f) noexcept {
    BigInt value;
    if constexpr (std::endian::native == std::endian::little) {
        // Mantissa and exponent as one 64-bit store: field by field, some compilers build the
        // returned pair in memory with two small stores and one wide load, which stalls.
        uint64_t pair =
            static_cast<uint32_t>(m) | (static_cast<uint64_t>(static_cast<uint32_t>(e)) << 32);
        static_assert(offsetof(BigInt, exponent) == offsetof(BigInt, mantissa) + 4);
        std::memcpy(static_cast<void*>(&value.mantissa), &pair, sizeof pair);
    } else {
        value.mantissa = static_cast<int32_t>(m);
        value.exponent = static_cast<int32_t>(e);
    }
    value.fraction = static_cast<int32_t>(f);
    return value;
}

constexpr BigInt kLargest = [] {
    BigInt value;
    value.mantissa = kStep - 1;
    value.exponent = kMaxExponent;
    value.fraction = kPrecision - 1;
    return value;
}();

constexpr bool FieldsNormalized(int64_t m, int64_t e, int64_t f) noexcept {
    return m >= 0 && m < kStep && f >= 0 && f < kPrecision && e >= 0 && e <= kMaxExponent &&
           (m >= 1 || e == 0);
}

int64_t FloorDivide(int64_t value, int64_t divisor) noexcept {
    int64_t q = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --q;
    }
    return q;
}

// Brings any wide parts to the normalised form. Every loop below is bounded: the carry runs at
// most six times for a 64-bit mantissa, the shift down at most three times before the fraction
// is used up.
BigInt Wide(int64_t m, int64_t e, int64_t f) noexcept {
    m = std::clamp(m, -kWideLimit, kWideLimit);
    e = std::clamp(e, -kWideLimit, kWideLimit);
    f = std::clamp(f, -kWideLimit, kWideLimit);

    // Whole units of the fraction (or a borrow for a negative one) move to the mantissa.
    if (f < 0 || f >= kPrecision) {
        int64_t whole = FloorDivide(f, kPrecision);
        m += whole;
        f -= whole * kPrecision;
    }
    // Gold, health and costs never go below zero: a negative result (a subtraction of a larger
    // value) is zero.
    if (m < 0) {
        return BigInt::zero;
    }
    // Carry: each step of 1000 raises the exponent by one and turns the old fraction into
    // billionths of the new mantissa, the remainder of the mantissa in front of it.
    while (m >= kStep) {
        int64_t rest = m % kStep;
        m /= kStep;
        f = f / kStep + rest * (kPrecision / kStep);
        ++e;
    }
    // Shift down: a zero mantissa above exponent 0 takes the fraction's leading digits, so that
    // comparing exponents first stays correct (a zero left by 5 M - 5 M must not beat 999).
    while (m == 0 && e > 0) {
        if (f == 0) {
            return BigInt::zero;
        }
        m = f / (kPrecision / kStep);
        f = (f % (kPrecision / kStep)) * kStep;
        --e;
    }
    if (e < 0) {
        return BigInt::zero;
    }
    if (e > kMaxExponent) {
        return kLargest;
    }
    return Fields(m, e, f);
}

// From a floating value of 10^9 or more (or infinity) times 1000^extra, in T's precision,
// the steps of 1000 found by logarithm in double precision.
template <class T>
BigInt LargeFloating(T value, int64_t extra) noexcept {
    if (std::isinf(value)) {
        return kLargest;
    }
    int64_t steps = static_cast<int64_t>(
        std::floor(std::log(static_cast<double>(value)) / std::log(static_cast<double>(kStep))));
    value = value / static_cast<T>(std::pow(static_cast<double>(kStep), steps));
    // The logarithm may be off by one near a power of 1000; Wide repairs a mantissa of 1000 or 0.
    int64_t whole = static_cast<int64_t>(value);
    T rest = (value - static_cast<T>(whole)) * static_cast<T>(kPrecision);
    return Wide(whole, steps + extra, static_cast<int64_t>(rest));
}

}  // namespace

BigInt BigInt::ComposeSlow(int64_t m, int64_t e, int64_t f) noexcept {
    return Wide(m, e, f);
}

BigInt BigInt::FromLargeFloating(float value, int64_t extra) noexcept {
    return LargeFloating(value, extra);
}

BigInt BigInt::FromLargeFloating(double value, int64_t extra) noexcept {
    return LargeFloating(value, extra);
}

namespace {

// The text of a normalised value, built in place: at most 15 characters ("9.99e3000000002").
class Text {
public:
    void Number(int64_t number) noexcept {
        auto [end, error] = std::to_chars(_end, _chars + sizeof _chars, number);
        (void)error;
        _end = end;
    }
    void TwoDigits(int64_t number) noexcept {
        if (number < 10) {
            Char('0');
        }
        Number(number);
    }
    void Char(char c) noexcept { *_end++ = c; }
    void Append(std::string_view part) noexcept {
        // An empty suffix may have no storage at all; copying zero bytes from null is still
        // undefined, so it is not copied.
        if (part.empty()) {
            return;
        }
        std::memcpy(_end, part.data(), part.size());
        _end += part.size();
    }
    std::string String() const { return std::string(_chars, static_cast<size_t>(_end - _chars)); }

private:
    char _chars[32];
    char* _end = _chars;
};

template <class Json>
void WriteJson(Json& j, const BigInt& value) {
    j = Json::object();
    j["mantissa"] = value.mantissa;
    j["exponent"] = value.exponent;
    j["fraction"] = value.fraction;
}

// Whether wide parts stand for a value below zero: the test Wide makes once the fraction's
// whole units have moved to the mantissa (the exponent only scales by a positive factor).
bool WideIsNegative(int64_t m, int64_t f) noexcept {
    m = std::clamp(m, -kWideLimit, kWideLimit);
    f = std::clamp(f, -kWideLimit, kWideLimit);
    return m + FloorDivide(f, kPrecision) < 0;
}

template <class Json>
bool ReadJson(const Json& j, BigInt& out, std::string& problem, bool& negative) noexcept {
    if (!j.is_object()) {
        problem = "is not an object";
        return false;
    }
    int64_t parts[3] = {};
    static constexpr const char* kNames[] = {"mantissa", "exponent", "fraction"};
    for (int i = 0; i < 3; ++i) {
        auto it = j.find(kNames[i]);
        if (it == j.end()) {
            problem = std::string("has no \"") + kNames[i] + "\"";
            return false;
        }
        if (it->is_number_unsigned()) {
            uint64_t raw = it->template get<uint64_t>();
            parts[i] = static_cast<int64_t>(std::min<uint64_t>(raw, kWideLimit));
        } else if (it->is_number_integer()) {
            parts[i] = it->template get<int64_t>();
        } else {
            problem = std::string("\"") + kNames[i] + "\" is not an integer";
            return false;
        }
    }
    negative = WideIsNegative(parts[0], parts[2]);
    out = BigInt::FromParts(parts[0], parts[1], parts[2]);
    return true;
}

}  // namespace

BigInt BigInt::FromParts(int64_t mantissa, int64_t exponent, int64_t fraction) noexcept {
    return Compose(mantissa, exponent, fraction);
}

BigInt BigInt::Largest() noexcept {
    return kLargest;
}

BigInt BigInt::DivideByZero() noexcept {
    engine::LogWarning("BigInt division by zero; the result is zero");
    return zero;
}

BigInt BigInt::DivideFar(float quotient, int64_t steps) noexcept {
    // A divisor five or more steps larger: a quotient of the leading parts below 10^5 scales to
    // less than 10^-10, whose billionths truncate to zero (as do a negative quotient and NaN).
    // Only wild quotients need the power itself.
    if (!(quotient >= 1e5f)) {
        return zero;
    }
    const float scale = static_cast<float>(std::pow(static_cast<double>(kStep), steps));
    return FromFloating<float>(quotient * scale, 0);
}

BigInt BigInt::Abs(const BigInt& value) noexcept {
    auto absolute = [](int32_t v) {
        return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                        : (v < 0 ? -v : v);
    };
    return BigInt(Raw{}, absolute(value.mantissa), value.exponent, absolute(value.fraction));
}

int BigInt::Sign(const BigInt& value) noexcept {
    return value.mantissa > 0 ? 1 : (value.mantissa < 0 ? -1 : 0);
}

BigInt BigInt::Max(const BigInt& left, const BigInt& right) noexcept {
    return left <= right ? right : left;
}

BigInt BigInt::Min(const BigInt& left, const BigInt& right) noexcept {
    return left <= right ? left : right;
}

BigInt BigInt::Clamp(const BigInt& value, const BigInt& min, const BigInt& max) noexcept {
    if (value < min) {
        return min;
    }
    return value <= max ? value : max;
}

BigInt BigInt::Floor(const BigInt& value) noexcept {
    BigInt result = Normalize(value);
    if (result.exponent >= 1 && result.mantissa < 100) {
        int32_t shown = result.mantissa >= 10 ? 100000000 : 10000000;
        result.fraction = result.fraction / shown * shown;
    } else {
        result.fraction = 0;
    }
    return result;
}

BigInt BigInt::Normalize(const BigInt& value) noexcept {
    return Compose(value.mantissa, value.exponent, value.fraction);
}

void BigInt::Normalize() noexcept {
    *this = Normalize(*this);
}

bool BigInt::IsNormalized() const noexcept {
    return FieldsNormalized(mantissa, exponent, fraction);
}

double BigInt::ToDouble() const noexcept {
    double leading = static_cast<double>(fraction) / static_cast<double>(kPrecision) + mantissa;
    return leading * std::pow(static_cast<double>(kStep), exponent);
}

float BigInt::ToFloat() const noexcept {
    double scaled =
        static_cast<double>(LeadingFloat(*this)) * std::pow(static_cast<double>(kStep), exponent);
    if (scaled > FLT_MAX) {
        return std::numeric_limits<float>::infinity();
    }
    if (scaled < -FLT_MAX) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(scaled);
}

std::string BigInt::ToString() const {
    return ToString(static_cast<int>(BigIntegerFormat::Notation::Suffixes));
}

std::string BigInt::ToString(int notation) const {
    const BigInt value = Normalize(*this);
    const int64_t m = value.mantissa;
    const int64_t e = value.exponent;
    const int64_t f = value.fraction;
    // The text is made in a buffer and copied once: the longest ("9.99e3000000002", 15
    // characters) fits inside the string itself, so no text touches the heap.
    Text text;
    const auto chosen = static_cast<BigIntegerFormat::Notation>(notation);
    const bool scientific = chosen == BigIntegerFormat::Notation::Scientific && e > 0;
    const bool engineering = chosen == BigIntegerFormat::Notation::Engineering && e > 0;
    if (scientific || (!engineering && !BigIntegerFormat::HasSuffix(e))) {
        // Past the suffix table: three significant digits in powers of ten, "1.23e1890".
        int64_t digits = m >= 100 ? 3 : (m >= 10 ? 2 : 1);
        int64_t shown = m >= 100 ? m : (m >= 10 ? m * 10 + f / 100000000 : m * 100 + f / 10000000);
        text.Number(shown / 100);
        text.Char('.');
        text.TwoDigits(shown % 100);
        text.Char('e');
        text.Number(e * 3 + digits - 1);
        return text.String();
    }
    text.Number(m);
    if (e != 0 && m < 100) {
        text.Char('.');
        if (m >= 10) {
            text.Number(f / 100000000);
        } else {
            text.TwoDigits(f / 10000000);
        }
    }
    if (engineering) {
        text.Char('e');
        text.Number(e * 3);
        return text.String();
    }
    text.Append(BigIntegerFormat::Suffix(e));
    return text.String();
}

std::optional<BigInt> BigInt::Parse(std::string_view text) noexcept {
    size_t split = text.find('e');
    if (split == std::string_view::npos) {
        return std::nullopt;
    }
    auto parseInt = [](std::string_view digits) -> std::optional<int> {
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
            return std::nullopt;
        }
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        return value;
    };
    std::optional<int> m = parseInt(text.substr(0, split));
    std::optional<int> e = parseInt(text.substr(split + 1));
    if (!m || !e) {
        return std::nullopt;
    }
    return BigInt(*m, *e, 0);
}

std::ostream& operator<<(std::ostream& out, const BigInt& value) {
    return out << value.ToString() << " (" << value.mantissa << ", " << value.exponent << ", "
               << value.fraction << ")";
}

void to_json(nlohmann::json& j, const BigInt& value) {
    WriteJson(j, value);
}
void to_json(nlohmann::ordered_json& j, const BigInt& value) {
    WriteJson(j, value);
}

bool ReadBigInt(const nlohmann::json& j, BigInt& out, std::string& problem) noexcept {
    bool negative = false;
    return ReadJson(j, out, problem, negative);
}
bool ReadBigInt(const nlohmann::ordered_json& j, BigInt& out, std::string& problem) noexcept {
    bool negative = false;
    return ReadJson(j, out, problem, negative);
}
bool ReadBigInt(const nlohmann::json& j, BigInt& out, std::string& problem,
                bool& negative) noexcept {
    negative = false;
    return ReadJson(j, out, problem, negative);
}
bool ReadBigInt(const nlohmann::ordered_json& j, BigInt& out, std::string& problem,
                bool& negative) noexcept {
    negative = false;
    return ReadJson(j, out, problem, negative);
}

void from_json(const nlohmann::json& j, BigInt& value) noexcept {
    std::string problem;
    if (!ReadBigInt(j, value, problem)) {
        value = BigInt::zero;
    }
}
void from_json(const nlohmann::ordered_json& j, BigInt& value) noexcept {
    std::string problem;
    if (!ReadBigInt(j, value, problem)) {
        value = BigInt::zero;
    }
}

}  // namespace VorlLib
