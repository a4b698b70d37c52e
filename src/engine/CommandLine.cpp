/*
 * Steps through an argument list and reads numbers strictly: the whole text must be a number, and
 * the number's output is written only on success. The cursor starts one before the first argument,
 * so Next must come before Current. TakeValue leaves the cursor on the value, so the following
 * Next goes on to the argument after it.
 */
#include "engine/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

bool ArgumentCursor::HasValue() const {
    // Only a leading "--" marks an option, so "-3" still counts as a value.
    return _index + 1 < _args.size() && _args[_index + 1].rfind("--", 0) != 0;
}

bool ArgumentCursor::TakeValue(std::string& out) {
    if (!HasValue()) {
        out.clear();
        return false;
    }
    out = _args[++_index];
    return true;
}

namespace {
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    T value{};
    auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars reports success for "12x" and stops at the x; comparing ptr with last turns that
    // down.
    if (text.empty() || ec != std::errc() || ptr != last) {
        return false;
    }
    out = value;
    return true;
}
}  // namespace

bool ParseWholeNumber(const std::string& text, uint64_t& out) {
    return ParseWhole(text, out);
}

bool ParseWholeNumber(const std::string& text, int& out) {
    return ParseWhole(text, out);
}

bool ParseFiniteNumber(const std::string& text, double& out) {
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    size_t digits = 0;
    bool point = false;
    // This scan keeps out forms the parsers below would take, such as "inf". "-" and "." get
    // through it and fail on the digit count.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) {
        return false;
    }
    double value = 0.0;
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library reads no floating-point numbers with from_chars; its C
    // library has no locale but "C", so strtod reads the same text.
    const std::string copy(text);
    char* parsedEnd = nullptr;
    value = std::strtod(copy.c_str(), &parsedEnd);
    if (parsedEnd != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return false;
    }
#else
    // from_chars reads the same text whatever the process's locale.
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return false;
    }
#endif
    out = value;
    return true;
}

}  // namespace engine
