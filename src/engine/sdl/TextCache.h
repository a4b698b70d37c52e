#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/TextMeasurer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// The real fonts: opens each face at each whole pixel size on demand,
// measures texts for auto sizing, and keeps the white texture of every text
// drawn lately (colour and gradients are applied when the texture is drawn,
// so one texture serves every colour). The least recently used textures are
// freed beyond `maxTextures`, and the least recently used font sizes beyond
// `maxFonts`.
class TextCache final : public TextMeasurer {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextCache(SDL_Renderer* renderer, size_t maxTextures = 256, size_t maxFonts = 48);
    ~TextCache() override;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Sets the font files; a missing file is logged once when first needed,
    // and its texts are then measured by the fixed-advance rule and not drawn.
    void SetFontFiles(std::string regular, std::string bold);

    ui::Vec2 Measure(std::string_view text, float fontSize, FontWeight weight) const override;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // The texture of `text`; null texture when the font is missing or the
    // text renders to nothing. Valid until the next call.
    Texture Get(std::string_view text, float fontSize, FontWeight weight, TextAlign align);

    size_t TextureCount() const;
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
