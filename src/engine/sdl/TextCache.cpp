#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/DiscSheet.h"
#include "engine/Log.h"
#include "engine/ShelfPacker.h"

namespace engine::sdl {

namespace {
int WholeSize(float fontSize) {
    if (!(fontSize >= 1.0f)) {
        return 1;
    }
    return static_cast<int>(std::lround(std::min(fontSize, 1000.0f)));
}
}  // namespace

struct TextCache::Impl {
    SDL_Renderer* renderer = nullptr;
    size_t maxTextures = 16;
    std::string files[2] = {kRegularFont, kBoldFont};
    std::unordered_set<std::string> reportedMissing;
    FixedAdvanceTextMeasurer fallback;

    // One open font per weight, set to the size each text asks for: every size kept open
    // would hold its own copy of the font's tables and glyphs, the better part of a megabyte
    // each, while texts are only rendered and measured when they are not cached yet.
    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    OpenFont fonts[2];
    std::unordered_set<int> reportedSizes;

    // Texts too big for the atlas, with textures of their own; least recently used first.
    struct TextEntry {
        std::string key;
        Texture texture;
    };
    std::list<TextEntry> texts;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex;

    // The texts in the atlas (and the texts that render to nothing, remembered so that they
    // are not tried every frame).
    SDL_Texture* atlas = nullptr;
    bool atlasTried = false;
    ShelfPacker packer{kAtlasWidth, kAtlasHeight};
    std::unordered_map<std::string, Texture> inAtlas;
    // Beyond this many texts known the atlas is emptied too: failures take no room in it.
    static constexpr size_t kMaxAtlasEntries = 2048;
    // Shapes are drawn from the discs in the top left corner (see DiscSheet).
    const DiscSheet sheet;
    ShelfPacker::Spot sheetAt;
    size_t atlasResets = 0;
    std::function<void()>* onReset = nullptr;

    // Auto-sized texts are measured at several sizes every frame; the
    // answers never change for a given font, so they are kept (and simply
    // forgotten all at once when there are too many).
    std::unordered_map<std::string, ui::Vec2> measured;
    static constexpr size_t kMaxMeasured = 8192;

    ~Impl() { Clear(); }

    void Clear() {
        if (atlas != nullptr) {
            SDL_DestroyTexture(atlas);
            atlas = nullptr;
        }
        atlasTried = false;
        inAtlas.clear();
        packer.Reset();
        for (auto& t : texts) {
            if (t.texture.texture != nullptr) {
                SDL_DestroyTexture(t.texture.texture);
            }
        }
        texts.clear();
        textIndex.clear();
        for (OpenFont& f : fonts) {
            if (f.font != nullptr) {
                TTF_CloseFont(f.font);
            }
            f = {};
        }
        measured.clear();
    }

    // Makes the atlas on first use, with the disc sheet in the top left corner.
    SDL_Texture* Atlas() {
        if (atlasTried) {
            return atlas;
        }
        atlasTried = true;
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  kAtlasWidth, kAtlasHeight);
        if (atlas == nullptr) {
            LogWarning(std::string("TextCache > cannot make the text atlas: ") + SDL_GetError() +
                       "; every text gets a texture of its own.");
            return nullptr;
        }
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
        // Whatever the driver starts a texture with, the atlas starts transparent.
        std::vector<Uint32> clear(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0u);
        SDL_UpdateTexture(atlas, nullptr, clear.data(), kAtlasWidth * 4);
        PlaceSheet();
        const std::vector<std::uint32_t> discs = sheet.Pixels();
        SDL_Rect where{sheetAt.x, sheetAt.y, sheet.Width(), sheet.Height()};
        SDL_UpdateTexture(atlas, &where, discs.data(), sheet.Width() * 4);
        return atlas;
    }

    // The sheet is the first thing placed in an empty atlas, so it always lands in the same
    // corner and its texels, written once, stay.
    void PlaceSheet() {
        packer.Reset();
        sheetAt = packer.Place(sheet.Width(), sheet.Height()).value_or(ShelfPacker::Spot{});
    }

    void ResetAtlas() {
        if (onReset != nullptr && *onReset) {
            (*onReset)();
        }
        ++atlasResets;
        inAtlas.clear();
        PlaceSheet();
    }

    // Copies the text's image into the atlas with a transparent border round it (what was
    // there before may be an old text's); false when it does not fit even in an empty atlas.
    bool IntoAtlas(SDL_Surface* surface, Texture& made) {
        const int w = surface->w + 2, h = surface->h + 2;
        std::optional<ShelfPacker::Spot> spot = packer.Place(w, h);
        if (!spot) {
            if (w > kAtlasWidth || h > kAtlasHeight / 4) {
                return false;
            }
            ResetAtlas();
            spot = packer.Place(w, h);
            if (!spot) {
                return false;
            }
        }
        std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch);
            std::copy(row, row + surface->w,
                      pixels.begin() + static_cast<ptrdiff_t>((y + 1) * w + 1));
        }
        SDL_UnlockSurface(surface);
        SDL_Rect where{spot->x, spot->y, w, h};
        if (SDL_UpdateTexture(atlas, &where, pixels.data(), w * 4) != 0) {
            return false;
        }
        made.texture = atlas;
        made.width = surface->w;
        made.height = surface->h;
        made.uv = {static_cast<float>(spot->x + 1) / kAtlasWidth,
                   static_cast<float>(spot->y + 1) / kAtlasHeight,
                   static_cast<float>(surface->w) / kAtlasWidth,
                   static_cast<float>(surface->h) / kAtlasHeight};
        return true;
    }

    TTF_Font* Font(FontWeight weight, int size) {
        const int face = weight == FontWeight::Bold ? 1 : 0;
        OpenFont& open = fonts[face];
        if (open.font == nullptr) {
            const std::string& file = files[face];
            open.font = TTF_OpenFont(file.c_str(), size);
            if (open.font == nullptr) {
                if (reportedMissing.insert(file).second) {
                    LogError("TextCache > cannot open the font \"" + file +
                             "\": " + TTF_GetError());
                }
                return nullptr;
            }
            TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
            open.size = size;
            return open.font;
        }
        if (open.size != size) {
            // Text textures made at the old size stay valid: they are plain images.
            if (TTF_SetFontSize(open.font, size) != 0) {
                if (reportedSizes.insert(size * 2 + face).second) {
                    LogError("TextCache > the font \"" + files[face] + "\" cannot be set to " +
                             std::to_string(size) + " points: " + TTF_GetError());
                }
                return nullptr;
            }
            open.size = size;
        }
        return open.font;
    }
};

TextCache::TextCache(SDL_Renderer* renderer, size_t maxTextures) : _impl(std::make_unique<Impl>()) {
    _impl->renderer = renderer;
    _impl->maxTextures = std::max<size_t>(maxTextures, 1);
}

TextCache::~TextCache() = default;

void TextCache::SetFontFiles(std::string regular, std::string bold) {
    _impl->Clear();
    _impl->files[0] = std::move(regular);
    _impl->files[1] = std::move(bold);
    _impl->reportedMissing.clear();
    _impl->reportedSizes.clear();
}

ui::Vec2 TextCache::Measure(std::string_view text, float fontSize, FontWeight weight) const {
    int size = WholeSize(fontSize);
    std::string key =
        std::to_string(size) + (weight == FontWeight::Bold ? "b|" : "r|") + std::string(text);
    if (auto it = _impl->measured.find(key); it != _impl->measured.end()) {
        return it->second;
    }
    TTF_Font* font = _impl->Font(weight, size);
    if (font == nullptr) {
        return _impl->fallback.Measure(text, fontSize, weight);
    }
    int widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line(
            text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    float height = static_cast<float>(TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font));
    if (_impl->measured.size() >= Impl::kMaxMeasured) {
        _impl->measured.clear();
    }
    ui::Vec2 result{static_cast<float>(widest), height};
    _impl->measured.emplace(std::move(key), result);
    return result;
}

TextCache::Texture TextCache::Get(std::string_view text, float fontSize, FontWeight weight,
                                  TextAlign align) {
    int size = WholeSize(fontSize);
    std::string key = std::to_string(size) + (weight == FontWeight::Bold ? "b" : "r") +
                      std::to_string(static_cast<int>(align)) + "|" + std::string(text);
    Impl& m = *_impl;
    m.onReset = &onAtlasReset;
    if (auto it = m.inAtlas.find(key); it != m.inAtlas.end()) {
        return it->second;
    }
    if (auto it = m.textIndex.find(key); it != m.textIndex.end()) {
        m.texts.splice(m.texts.end(), m.texts, it->second);
        return it->second->texture;
    }
    if (m.inAtlas.size() >= Impl::kMaxAtlasEntries) {
        m.ResetAtlas();
    }
    Texture made;
    SDL_Surface* surface = nullptr;
    if (TTF_Font* font = m.Font(weight, size)) {
        SDL_Color white{255, 255, 255, 255};
        std::string value(text);
        if (value.find('\n') != std::string::npos) {
            TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
            surface = TTF_RenderUTF8_Blended_Wrapped(font, value.c_str(), white, 0);
        } else {
            surface = TTF_RenderUTF8_Blended(font, value.c_str(), white);
        }
    }
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // Failures are remembered too, so a bad text is not re-rendered every frame.
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        m.inAtlas.emplace(std::move(key), made);
        return made;
    }
    if (m.Atlas() != nullptr && m.IntoAtlas(surface, made)) {
        SDL_FreeSurface(surface);
        m.inAtlas.emplace(std::move(key), made);
        return made;
    }
    made.texture = SDL_CreateTextureFromSurface(m.renderer, surface);
    made.width = surface->w;
    made.height = surface->h;
    SDL_FreeSurface(surface);
    if (made.texture != nullptr) {
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    }
    m.texts.push_back({key, made});
    m.textIndex[key] = std::prev(m.texts.end());
    while (m.texts.size() > m.maxTextures) {
        if (m.texts.front().texture.texture != nullptr) {
            SDL_DestroyTexture(m.texts.front().texture.texture);
        }
        m.textIndex.erase(m.texts.front().key);
        m.texts.pop_front();
    }
    return made;
}

SDL_Texture* TextCache::Atlas() const {
    return _impl->Atlas();
}

ui::Vec2 TextCache::DiscSheetAt() const {
    return {static_cast<float>(_impl->sheetAt.x), static_cast<float>(_impl->sheetAt.y)};
}

size_t TextCache::AtlasResets() const {
    return _impl->atlasResets;
}

size_t TextCache::TextureCount() const {
    return _impl->texts.size() + _impl->inAtlas.size();
}

void TextCache::Clear() {
    _impl->Clear();
}

}  // namespace engine::sdl
