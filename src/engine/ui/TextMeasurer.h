#pragma once

#include <string_view>

#include "engine/ui/Geometry.h"

namespace engine {

// The two faces the game's texts use.
enum class FontWeight { Regular, Bold };

// Tells how large a text is when drawn, so texts can shrink to fit their box.
// The window backend measures with the real font; headless runs use the
// fixed-advance measurer below, which is close enough for layout decisions.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height in pixels of `text` at `fontSize` pixels. Lines are
    // split at '\n'; the width is the widest line, the height counts every
    // line at the font's line spacing. The empty text has width 0 and the
    // height of one line.
    virtual ui::Vec2 Measure(std::string_view text, float fontSize, FontWeight weight) const = 0;
};

// Every code point advances by `advance` times the font size, every line is
// `lineHeight` times the font size; bold is `boldFactor` wider.
class FixedAdvanceTextMeasurer final : public TextMeasurer {
public:
    explicit FixedAdvanceTextMeasurer(float advance = 0.55f, float lineHeight = 1.2f,
                                      float boldFactor = 1.1f)
        : _advance(advance), _lineHeight(lineHeight), _boldFactor(boldFactor) {}

    ui::Vec2 Measure(std::string_view text, float fontSize, FontWeight weight) const override;

private:
    float _advance;
    float _lineHeight;
    float _boldFactor;
};

// The largest whole font size in [minSize, maxSize] at which `text` fits in
// `box`; minSize when even that is too large (the text then overflows rather
// than vanishing). Sizes are whole pixels because the font renderer takes
// whole sizes. A reversed range is swapped.
float FitFontSize(const TextMeasurer& measurer, std::string_view text, ui::Vec2 box, float minSize,
                  float maxSize, FontWeight weight);

// Number of UTF-8 code points in `text` (continuation bytes not counted).
int CountCodePoints(std::string_view text);

}  // namespace engine
