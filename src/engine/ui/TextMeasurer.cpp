/*
 * Estimates text size from fixed per-character proportions and searches for the largest font size
 * that fits a box. FitFontSize works through the TextMeasurer interface, so its result is as exact
 * as the measurer it is given.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int CountCodePoints(std::string_view text) {
    int count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so "é" (C3 A9) counts once.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {
            ++count;
        }
    }
    return count;
}

ui::Vec2 FixedAdvanceTextMeasurer::Measure(std::string_view text, float fontSize,
                                           FontWeight weight) const {
    float perCodePoint = _advance * fontSize * (weight == FontWeight::Bold ? _boldFactor : 1.0f);
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        widest = std::max(widest, static_cast<float>(CountCodePoints(line)) * perCodePoint);
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // With the default factors, "ab" above "cde" at size 10 in the regular weight is 3 * 5.5 =
    // 16.5 wide and 2 * 12 = 24 high.
    return {widest, static_cast<float>(lines) * _lineHeight * fontSize};
}

float FitFontSize(const TextMeasurer& measurer, std::string_view text, ui::Vec2 box, float minSize,
                  float maxSize, FontWeight weight) {
    // An infinite or NaN bound cannot be cast to int below, so the finite one is returned
    // unmeasured.
    if (!std::isfinite(minSize) || !std::isfinite(maxSize)) {
        return std::isfinite(minSize) ? minSize : (std::isfinite(maxSize) ? maxSize : 0.0f);
    }
    if (minSize > maxSize) {
        std::swap(minSize, maxSize);
    }
    auto fits = [&](float size) {
        ui::Vec2 s = measurer.Measure(text, size, weight);
        return s.x <= box.x && s.y <= box.y;
    };
    int low = static_cast<int>(std::ceil(minSize));
    int high = static_cast<int>(std::floor(maxSize));
    if (low > high) {
        // No whole size in the range: the range's own ends are all there is.
        return fits(maxSize) ? maxSize : minSize;
    }
    if (!fits(static_cast<float>(low))) {
        return minSize;
    }
    // Text size grows with the font size, so the sizes that fit are a prefix.
    while (low < high) {
        // Rounding up makes the loop end: with 10 and 11 left it tries 11, where rounding down
        // would retry 10 without end.
        int mid = low + (high - low + 1) / 2;
        if (fits(static_cast<float>(mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<float>(low);
}

}  // namespace engine
