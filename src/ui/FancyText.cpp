/*
 * Turns numbers, big numbers, progress pairs and durations into strings and shows them in a text
 * widget. Each typed setter calls its static formatter and hands the result to SetText, which
 * wraps it in the widget's format string and writes it only if it differs from the last one. Plain
 * numbers and pairs go through Round first and then, in nearly all formats, FixedPoint. The
 * formatters need no widget, but big numbers depend on the notation saved in GameData.
 */
#include "ui/FancyText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/GameData.h"
#include "ui/FontProperties.h"

namespace VorlApp {

FancyText::FancyText(std::string name) : OutlinedText(std::move(name)) {}

std::unique_ptr<engine::ui::Node> FancyText::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new FancyText(*this));
}

// Compares the formatted result, so a new format string takes effect even when `value` is the
// same. `_hasText` lets the first set through whatever its result. The comparison uses `_shown`,
// not `text`, so code that writes `text` directly goes unnoticed here.
void FancyText::SetText(const std::string& value) {
    std::string final = ApplyFormat(_formatString, value);
    if (_hasText && final == _shown) {
        return;
    }
    _hasText = true;
    // Must come before the move below, which leaves `final` unspecified.
    _shown = final;
    text = std::move(final);
    ++_textChanges;
}

void FancyText::SetTextSize(Size size, const FontProperties* fonts) {
    _sizeClass = size;
    if (size == Size::Custom) {
        return;
    }
    const float fontSize = (fonts != nullptr ? *fonts : FontProperties::Game()).SizeOf(size);
    // Compares with the size applied last, not with the style, so a font size set by hand survives
    // a repeated call with the same class.
    if (fontSize == _textSize) {
        return;
    }
    _textSize = fontSize;
    style.fontSize = fontSize;
    style.autoSize = true;
    // A size of 24 may shrink to 12 to fit and does not grow past 24.
    style.minSize = fontSize * 0.5f;
    style.maxSize = fontSize;
}

void FancyText::SetNumber(double number, NumberFormat format, Rounding rounding,
                          int decimalPlaces) {
    SetText(FormatNumber(number, format, rounding, decimalPlaces));
}

void FancyText::SetBigNumber(const VorlLib::BigInt& number, NumberFormat format) {
    SetText(FormatBigNumber(number, format));
}

void FancyText::SetProgressNumbers(float x, float y, NumberFormat format, Rounding rounding,
                                   int decimalPlaces) {
    SetText(FormatProgressNumbers(x, y, format, rounding, decimalPlaces));
}

void FancyText::SetTime(double seconds, TimeFormat format) {
    SetText(FormatTime(seconds, format));
}

void FancyText::SetColor(engine::Color color) {
    if (_hasColor && color == _color) {
        return;
    }
    // The normal colour is saved before the style is overwritten; otherwise the first tint, such
    // as a red price, would become the colour to return to.
    if (!TextColorNormal) {
        TextColorNormal = style.color;
    }
    _hasColor = true;
    _color = color;
    style.color = color;
}

void FancyText::SetGrayedOut(bool grayedOut) {
    if (!TextColorNormal) {
        TextColorNormal = style.color;
    }
    // Ending the grey state returns to TextColorNormal, not to the colour last passed to SetColor.
    style.color = grayedOut ? TextColorGrayedOut : *TextColorNormal;
}

// Rounds to whole numbers, whatever number of decimals is shown later. Halves differ from
// FixedPoint: 2.5 becomes 2 with Rounding::Round, but 3 with Rounding::None and no decimals.
double FancyText::Round(double value, Rounding rounding) {
    switch (rounding) {
        case Rounding::Round:
            // Halves go to the even neighbour.
            return std::nearbyint(value);
        case Rounding::Floor:
            return std::floor(value);
        case Rounding::Ceil:
            return std::ceil(value);
        case Rounding::None:
            break;
    }
    return value;
}

// Prints the value, splits off sign and fraction, then groups the whole digits: 1234.5 with one
// decimal gives "1234" and ".5", then "1,234.5".
std::string FancyText::FixedPoint(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    // Away from zero at the last shown digit; values too large for that are whole anyway.
    double scale = std::pow(10.0, decimals);
    if (std::fabs(value) * scale < 1e15) {
        value = std::round(value * scale) / scale;
    }
    // The longest finite double has 309 whole digits; sign, point, 15 decimals and the terminator
    // bring that to 327.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string raw = buffer;
    // The sign is taken off so that grouping counts digits only; left in, -123456 would read
    // "-,123,456".
    bool negative = !raw.empty() && raw[0] == '-';
    if (negative) {
        raw.erase(0, 1);
    }
    size_t point = raw.find('.');
    std::string whole = raw.substr(0, point);
    std::string rest = point == std::string::npos ? std::string() : raw.substr(point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three; `i > 0` keeps one
        // from leading "123".
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += whole[i];
    }
    // "-0" reads as 0.
    bool zero = grouped.find_first_not_of("0,") == std::string::npos &&
                rest.find_first_not_of("0.") == std::string::npos;
    // -0.004 with two decimals rounds to "-0.00" and comes out as "0.00".
    return (negative && !zero ? "-" : "") + grouped + rest;
}

namespace {

// Up to 15 significant digits without grouping or trailing zeros; from 1E+15 on it switches to an
// exponent.
std::string General(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

// A prefix put before a text by appending (the compiler's overlap check misreads the
// literal-plus-temporary form and warns in optimised builds).
std::string Prefixed(const char* prefix, const std::string& text) {
    std::string out(prefix);
    out += text;
    return out;
}

// Takes a fraction: 0.125 with one decimal reads "12.5%".
std::string Percent(double value, int decimals) {
    return FancyText::FixedPoint(value * 100.0, decimals) + "%";
}

}  // namespace

std::string FancyText::FormatNumber(double number, NumberFormat format, Rounding rounding,
                                    int decimalPlaces) {
    // Rounding acts before the percent scaling, so 0.126 needs Rounding::None to read "12.6%";
    // Floor would make it 0 first.
    double n = Round(number, rounding);
    switch (format) {
        case NumberFormat::None:
            return General(n);
        case NumberFormat::Number:
            return FixedPoint(n, decimalPlaces);
        case NumberFormat::PlusNumber:
        case NumberFormat::PlusMultiplier:
            return Prefixed("+ ", FixedPoint(n, decimalPlaces));
        case NumberFormat::Percentage:
            return Percent(n, decimalPlaces);
        case NumberFormat::PlusPercentage:
            return Prefixed("+ ", Percent(n, decimalPlaces));
        case NumberFormat::Multiplier:
            return Prefixed("x ", FixedPoint(n, decimalPlaces));
        case NumberFormat::PerSecond:
            return FixedPoint(n, decimalPlaces) + " / sec";
    }
    return {};
}

std::string FancyText::BigNumberText(const VorlLib::BigInt& number) {
    return number.ToString(VorlApp::GameData::Instance().player.numberNotation);
}

// Unlike FormatNumber, the percent form only appends the sign and does not multiply by 100. No
// rounding or decimals apply, as the notation decides the digits.
std::string FancyText::FormatBigNumber(const VorlLib::BigInt& number, NumberFormat format) {
    std::string t = BigNumberText(number);
    switch (format) {
        case NumberFormat::None:
        case NumberFormat::Number:
            return t;
        case NumberFormat::PlusNumber:
        case NumberFormat::PlusPercentage:
        case NumberFormat::PlusMultiplier:
            return Prefixed("+ ", t);
        case NumberFormat::Percentage:
            return t + " %";
        case NumberFormat::Multiplier:
            return Prefixed("x ", t);
        case NumberFormat::PerSecond:
            return t + " / sec";
    }
    return {};
}

// A prefix or suffix appears once for the whole pair. In the percent forms only `y` is scaled, so
// 3 and 0.5 read "3 / 50%" without decimals.
std::string FancyText::FormatProgressNumbers(double x, double y, NumberFormat format,
                                             Rounding rounding, int decimalPlaces) {
    std::string a = FixedPoint(Round(x, rounding), decimalPlaces);
    double ry = Round(y, rounding);
    std::string b = FixedPoint(ry, decimalPlaces);
    switch (format) {
        case NumberFormat::Number:
            return a + " / " + b;
        case NumberFormat::PlusNumber:
        case NumberFormat::PlusMultiplier:
            return Prefixed("+ ", a) + " / " + b;
        case NumberFormat::Percentage:
            return a + " / " + Percent(ry, decimalPlaces);
        case NumberFormat::PlusPercentage:
            return Prefixed("+ ", a) + " / " + Percent(ry, decimalPlaces);
        case NumberFormat::Multiplier:
            return Prefixed("x ", a) + " / " + b;
        case NumberFormat::PerSecond:
            return a + " / " + b + " / sec";
        // A pair has no plain form, so the result is empty, whereas FormatNumber prints a number
        // for None.
        case NumberFormat::None:
            break;
    }
    return {};
}

// 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds: Verbal gives "1 d 2 h", VerbalShort
// "1 d", the clock forms "26:03:04", "26:03" and "1563:04".
std::string FancyText::FormatTime(double seconds, TimeFormat format) {
    // Whole seconds of the span, truncated toward zero.
    int64_t total = std::isfinite(seconds) ? static_cast<int64_t>(seconds) : 0;
    bool verbal = format == TimeFormat::Verbal || format == TimeFormat::VerbalShort;
    if (verbal && total <= 0) {
        return "0 sec";
    }
    // The clock forms drop the sign, so -75 reads "1:15"; verbal forms have already returned for
    // zero and below.
    int64_t magnitude = total < 0 ? -total : total;
    int64_t days = magnitude / 86400;
    int64_t hours = magnitude / 3600 % 24;
    int64_t minutes = magnitude / 60 % 60;
    int64_t secs = magnitude % 60;
    auto n = [](int64_t v) { return std::to_string(v); };
    // Pads the fields after the first colon, so 5 minutes 7 seconds read "5:07".
    auto two = [](int64_t v) { return Prefixed(v < 10 ? "0" : "", std::to_string(v)); };
    switch (format) {
        case TimeFormat::Verbal:
            if (days > 0) {
                return n(days) + " d " + n(hours) + " h";
            }
            if (hours > 0) {
                return n(hours) + " h " + n(minutes) + " min";
            }
            if (minutes > 0) {
                return n(minutes) + " min " + n(secs) + " sec";
            }
            return n(secs) + " sec";
        case TimeFormat::VerbalShort:
            if (days > 0) {
                return n(days) + " d";
            }
            if (hours > 0) {
                return n(hours) + " h";
            }
            if (minutes > 0) {
                return n(minutes) + " min";
            }
            return n(secs) + " sec";
        // The clock forms carry the larger units into their leading field: a 26-hour offline
        // time reads 26:00:00, not 2:00:00, and 75 minutes read 75:00.
        case TimeFormat::HoursMinutesSeconds:
            return n(magnitude / 3600) + ":" + two(minutes) + ":" + two(secs);
        case TimeFormat::HoursMinutes:
            return n(magnitude / 3600) + ":" + two(minutes);
        case TimeFormat::MinutesSeconds:
            return n(magnitude / 60) + ":" + two(secs);
    }
    return "0 sec";
}

// Copies the format piece by piece, putting `value` in at each placeholder. A format without one
// comes back unchanged and `value` is not shown.
std::string FancyText::ApplyFormat(const std::string& format, const std::string& value) {
    std::string out;
    size_t at = 0;
    while (true) {
        size_t hit = format.find("{0}", at);
        if (hit == std::string::npos) {
            out.append(format, at, std::string::npos);
            return out;
        }
        out.append(format, at, hit - at);
        out += value;
        // Searching resumes in `format` behind the three placeholder characters, never in the
        // inserted value, so a value containing "{0}" is kept as it is and the loop ends.
        at = hit + 3;
    }
}

}  // namespace VorlApp
