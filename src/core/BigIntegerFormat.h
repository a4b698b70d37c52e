#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VorlLib {

// Suffixes of the text form of BigInt, indexed by its exponent (power of 1000):
// "", " k", " M", " B", " T", then " Aa" .. " Ay", " Ba" .. " Yy" (exponents 5 .. 629; the
// letters Z and z are never used). Entries 630 .. 680 are empty.
class BigIntegerFormat {
public:
    // How a big number is written: with the suffixes above ("1.23 Ab", the default),
    // scientific ("1.23e45") or engineering, in powers of 1000 ("123e42"). Values below 1000
    // are plain whole numbers in every notation. The values are the ones saved.
    enum class Notation : int { Suffixes = 0, Scientific = 1, Engineering = 2 };
    static constexpr int s_notationCount = 3;

    static constexpr size_t s_count = 681;
    // First exponent without a suffix.
    static constexpr int s_firstUnnamed = 630;

    static const std::array<std::string_view, s_count> Format;

    // The suffix of an exponent; empty for negative exponents and those past the table.
    static std::string_view Suffix(int64_t exponent) noexcept;
    // Whether the exponent has a suffix of its own (0 .. 629; 0 has the empty one).
    static bool HasSuffix(int64_t exponent) noexcept {
        return exponent >= 0 && exponent < s_firstUnnamed;
    }
};

}  // namespace VorlLib
