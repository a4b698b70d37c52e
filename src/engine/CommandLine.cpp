#include "engine/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

bool ArgumentCursor::HasValue() const {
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
    // strtod would skip leading spaces; a value with spaces is a typing error.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine
