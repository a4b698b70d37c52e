#pragma once

#include <cstddef>
#include <functional>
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
// measures texts for auto sizing, and keeps the white image of every text
// drawn lately (colour and gradients are applied when the image is drawn,
// so one image serves every colour).
//
// The images live in one atlas texture, so that neighbouring texts go out in
// one geometry call; it also holds the disc sheet (with its white square) that
// shapes are drawn from, so that they share the texts' calls. The atlas is sized for
// what one screen shows; when it is full it is emptied as a whole (the texts still needed are drawn
// again) and `onAtlasReset` is called first, so that the renderer can draw what it holds that uses
// the old images. Texts too big for the atlas get textures of their own, at most `maxTextures` of
// them (least recently used freed first). One font per weight stays open, set to each size in turn.
class TextCache final : public TextMeasurer {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kAtlasHeight = 512;

    explicit TextCache(SDL_Renderer* renderer, size_t maxTextures = 16);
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
        // Where the image is in the texture (x, y, width, height in [0, 1]).
        ui::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    };
    // The image of `text`; null texture when the font is missing or the
    // text renders to nothing. Valid until the next call.
    Texture Get(std::string_view text, float fontSize, FontWeight weight, TextAlign align);

    // The atlas (null when it cannot be made: shapes are then drawn as
    // untextured geometry) and where the disc sheet is in it, in texels.
    SDL_Texture* Atlas() const;
    ui::Vec2 DiscSheetAt() const;
    // Called before the atlas is emptied.
    std::function<void()> onAtlasReset;

    // Texts known (in the atlas or with their own texture).
    size_t TextureCount() const;
    // How often the atlas was emptied so far: more than now and then means one
    // screen shows more text than it holds.
    size_t AtlasResets() const;
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
