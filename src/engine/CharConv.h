#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::to_chars and std::from_chars for every number type. The desktop's C++ library has them
// all; the browser build's reads and writes only whole numbers with them, so its floating-point
// numbers go through the C library (which has only the "C" locale there): the shortest text
// that reads back to the same value, as the standard's own shortest form.
template <typename Number>
std::to_chars_result ToChars(char* first, char* last, Number value) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<Number>) {
        constexpr int kMostDigits = std::is_same_v<Number, float> ? 9 : 17;
        char text[48];
        int length = 0;
        for (int digits = 1; digits <= kMostDigits; ++digits) {
            length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            if (static_cast<Number>(std::strtod(text, nullptr)) == value) {
                break;
            }
        }
        if (length <= 0 || length > last - first) {
            return {last, std::errc::value_too_large};
        }
        for (int i = 0; i < length; ++i) {
            first[i] = text[i];
        }
        return {first + length, std::errc()};
    } else {
        return std::to_chars(first, last, value);
    }
#else
    return std::to_chars(first, last, value);
#endif
}

template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars takes no sign, no leading space and no hexadecimal; strtod would.
        if (first == last ||
            !((*first >= '0' && *first <= '9') || *first == '-' || *first == '.')) {
            return {first, std::errc::invalid_argument};
        }
        const std::string copy(first, last);
        char* end = nullptr;
        const double read = std::strtod(copy.c_str(), &end);
        if (end == copy.c_str()) {
            return {first, std::errc::invalid_argument};
        }
        value = static_cast<Number>(read);
        return {first + (end - copy.c_str()), std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
