#pragma once

#include <memory>
#include <optional>
#include <string>

#include "art/OutlinedText.h"
#include "balancing/NumberFormat.h"
#include "core/BigInt.h"
#include "engine/Color.h"

namespace VorlApp {

struct FontProperties;

// A text's size class: its font size comes from the shared `FontProperties`. The values are the
// stored ints (so `S` is 0 and `XS` 4).
enum class FancyTextSize : int {
    Custom = -1,
    XS = 4,
    S = 0,
    M = 1,
    L = 2,
    XL = 3,
    XXL = 5,
};

// The one way the game's numbers, prices and durations become text: a small closed set of
// formats, wrapped in a per-widget format string ("Level {0}"), written to the text only when
// it really changed. Numbers follow English conventions (1,234.5 and 12.5%): the desktop game
// ships in English only.
class FancyText : public OutlinedText {
public:
    enum class TimeFormat : int {
        Verbal = 0,
        HoursMinutesSeconds = 1,
        HoursMinutes = 2,
        MinutesSeconds = 3,
        VerbalShort = 4,
    };
    using Size = FancyTextSize;

    explicit FancyText(std::string name = {});

    // The placeholder's text is put into the format string; nothing happens when the result
    // equals what is shown.
    void SetText(const std::string& value);
    // Replaces the format string (one "{0}" placeholder); the shown text changes with the next
    // set.
    void SetCustomFormat(std::string format) { _formatString = std::move(format); }
    void SetNumber(double number, NumberFormat format, Rounding rounding, int decimalPlaces);
    void SetBigNumber(const VorlLib::BigInt& number, NumberFormat format);
    void SetProgressNumbers(float x, float y, NumberFormat format, Rounding rounding,
                            int decimalPlaces);
    void SetTime(double seconds, TimeFormat format);
    void SetColor(engine::Color color);
    // Colours the text with the greyed-out or the normal colour (the last SetColor stays).
    void SetGrayedOut(bool grayedOut);
    void Show(bool show) { alpha = show ? 1.0f : 0.0f; }
    void Hide() { Show(false); }

    // Gives the text a size class: its size comes from `fonts` (the game's own sizes when
    // none), and it shrinks down to half that size when the text would not fit its box.
    // `Custom` leaves the text's own size alone. Nothing changes when the size is the one
    // applied last.
    void SetTextSize(Size size, const FontProperties* fonts = nullptr);
    Size TextSize() const { return _sizeClass; }

    engine::Color TextColorGrayedOut = engine::Color::FromHex(0x9A94A8FF);
    // The colour while not greyed out; none takes the style's colour at the first change.
    std::optional<engine::Color> TextColorNormal;
    // How many times the shown text really changed (texts are rebuilt only then).
    int TextChanges() const { return _textChanges; }

    // --- the formats themselves ----------------------------------------------
    static double Round(double value, Rounding rounding);
    static std::string FormatNumber(double number, NumberFormat format, Rounding rounding,
                                    int decimalPlaces);
    static std::string FormatBigNumber(const VorlLib::BigInt& number, NumberFormat format);
    // A big number as the player chose to see them (the saved `numberNotation`): every screen
    // writes its big numbers through this.
    static std::string BigNumberText(const VorlLib::BigInt& number);
    static std::string FormatProgressNumbers(double x, double y, NumberFormat format,
                                             Rounding rounding, int decimalPlaces);
    static std::string FormatTime(double seconds, TimeFormat format);
    // Fixed point with group separators ("N" with `decimals`), a midpoint rounding away from 0.
    static std::string FixedPoint(double value, int decimals);
    // `format` with every "{0}" replaced by `value`.
    static std::string ApplyFormat(const std::string& format, const std::string& value);

protected:
    FancyText(const FancyText&) = default;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;

private:
    std::string _formatString = "{0}";
    std::string _shown;
    bool _hasText = false;
    int _textChanges = 0;
    engine::Color _color = engine::Color::White();
    bool _hasColor = false;
    Size _sizeClass = Size::Custom;
    // The font size a size class applied last; 0 before any.
    float _textSize = 0.0f;
};

}  // namespace VorlApp
