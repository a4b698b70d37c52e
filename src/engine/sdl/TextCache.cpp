#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Log.h"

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
    size_t maxTextures = 256;
    size_t maxFonts = 48;
    std::string files[2] = {kRegularFont, kBoldFont};
    std::unordered_set<std::string> reportedMissing;
    FixedAdvanceTextMeasurer fallback;

    // Least recently used first.
    struct FontEntry {
        int key;
        TTF_Font* font;
    };
    std::list<FontEntry> fonts;
    std::unordered_map<int, std::list<FontEntry>::iterator> fontIndex;

    struct TextEntry {
        std::string key;
        Texture texture;
    };
    std::list<TextEntry> texts;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex;

    // Auto-sized texts are measured at several sizes every frame; the
    // answers never change for a given font, so they are kept (and simply
    // forgotten all at once when there are too many).
    std::unordered_map<std::string, ui::Vec2> measured;
    static constexpr size_t kMaxMeasured = 8192;

    ~Impl() { Clear(); }

    void Clear() {
        for (auto& t : texts) {
            if (t.texture.texture != nullptr) {
                SDL_DestroyTexture(t.texture.texture);
            }
        }
        texts.clear();
        textIndex.clear();
        for (auto& f : fonts) {
            TTF_CloseFont(f.font);
        }
        fonts.clear();
        fontIndex.clear();
        measured.clear();
    }

    TTF_Font* Font(FontWeight weight, int size) {
        int face = weight == FontWeight::Bold ? 1 : 0;
        int key = size * 2 + face;
        if (auto it = fontIndex.find(key); it != fontIndex.end()) {
            fonts.splice(fonts.end(), fonts, it->second);
            return it->second->font;
        }
        const std::string& file = files[face];
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (font == nullptr) {
            if (reportedMissing.insert(file).second) {
                LogError("TextCache > cannot open the font \"" + file + "\": " + TTF_GetError());
            }
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts.push_back({key, font});
        fontIndex[key] = std::prev(fonts.end());
        while (fonts.size() > maxFonts) {
            // Text textures made with it stay valid: they are plain images.
            TTF_CloseFont(fonts.front().font);
            fontIndex.erase(fonts.front().key);
            fonts.pop_front();
        }
        return font;
    }
};

TextCache::TextCache(SDL_Renderer* renderer, size_t maxTextures, size_t maxFonts)
    : _impl(std::make_unique<Impl>()) {
    _impl->renderer = renderer;
    _impl->maxTextures = std::max<size_t>(maxTextures, 1);
    _impl->maxFonts = std::max<size_t>(maxFonts, 1);
}

TextCache::~TextCache() = default;

void TextCache::SetFontFiles(std::string regular, std::string bold) {
    _impl->Clear();
    _impl->files[0] = std::move(regular);
    _impl->files[1] = std::move(bold);
    _impl->reportedMissing.clear();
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
    if (auto it = m.textIndex.find(key); it != m.textIndex.end()) {
        m.texts.splice(m.texts.end(), m.texts, it->second);
        return it->second->texture;
    }
    Texture made;
    if (TTF_Font* font = m.Font(weight, size)) {
        SDL_Color white{255, 255, 255, 255};
        std::string value(text);
        SDL_Surface* surface = nullptr;
        if (value.find('\n') != std::string::npos) {
            TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
            surface = TTF_RenderUTF8_Blended_Wrapped(font, value.c_str(), white, 0);
        } else {
            surface = TTF_RenderUTF8_Blended(font, value.c_str(), white);
        }
        if (surface != nullptr) {
            made.texture = SDL_CreateTextureFromSurface(m.renderer, surface);
            made.width = surface->w;
            made.height = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture != nullptr) {
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Failures are remembered too, so a bad text is not re-rendered every frame.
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

size_t TextCache::TextureCount() const {
    return _impl->texts.size();
}

void TextCache::Clear() {
    _impl->Clear();
}

}  // namespace engine::sdl
