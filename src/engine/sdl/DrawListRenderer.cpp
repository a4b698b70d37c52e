#include "engine/sdl/DrawListRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/DrawListMesh.h"
#include "engine/Log.h"

namespace engine::sdl {

namespace {

using Vertex = DrawListMesh::Vertex;
static_assert(sizeof(Color) == sizeof(SDL_Color), "colours are handed to SDL as they are");

SDL_Rect ClipToPixels(const ui::Rect& r) {
    int left = static_cast<int>(std::floor(r.Left()));
    int top = static_cast<int>(std::floor(r.Top()));
    int right = static_cast<int>(std::ceil(r.Right()));
    int bottom = static_cast<int>(std::ceil(r.Bottom()));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

struct DrawListRenderer::Impl {
    SDL_Renderer* renderer;
    TextCache texts;
    std::unordered_map<std::string, SDL_Texture*> sprites;
    std::unordered_set<std::string> reportedMissing;
    DrawListMesh mesh;
    int calls = 0;

    explicit Impl(SDL_Renderer* r) : renderer(r), texts(r) {}
    ~Impl() {
        for (auto& [name, texture] : sprites) {
            (void)name;
            SDL_DestroyTexture(texture);
        }
    }

    void Flush(SDL_Texture* texture = nullptr) {
        if (mesh.indices.empty()) {
            mesh.Clear();
            return;
        }
        const Vertex* v = mesh.vertices.data();
        SDL_RenderGeometryRaw(renderer, texture, &v->position.x, sizeof(Vertex),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex),
                              &v->uv.x, sizeof(Vertex), static_cast<int>(mesh.vertices.size()),
                              mesh.indices.data(), static_cast<int>(mesh.indices.size()),
                              sizeof(int));
        ++calls;
        mesh.Clear();
    }

    void Sprite(const DrawCommand& c) {
        auto it = sprites.find(c.name);
        if (it == sprites.end()) {
            if (reportedMissing.insert(c.name).second) {
                LogWarning("DrawListRenderer > no sprite named \"" + c.name +
                           "\"; drawing its box instead.");
            }
            DrawCommand box = c;
            box.kind = DrawKind::FillRect;
            mesh.AppendShape(box);
            Flush();
            return;
        }
        mesh.AppendQuad(c.rect, {0, 0, 1, 1}, ColorGradient::Solid(c.color));
        Flush(it->second);
    }

    void Text(const DrawCommand& c) {
        if (c.text.empty() || c.color.a == 0) {
            return;
        }
        TextCache::Texture t = texts.Get(c.text, c.fontSize, c.weight, c.align);
        if (t.texture == nullptr) {
            return;
        }
        float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
        const ui::Rect& box = c.rect;
        float x = c.align == TextAlign::Left    ? box.Left()
                  : c.align == TextAlign::Right ? box.Right() - w
                                                : box.x + (box.width - w) * 0.5f;
        float y = c.verticalAlign == TextVerticalAlign::Top      ? box.Top()
                  : c.verticalAlign == TextVerticalAlign::Bottom ? box.Bottom() - h
                                                                 : box.y + (box.height - h) * 0.5f;
        // Whole pixels keep the glyphs as sharp as the font rendered them.
        ui::Rect quad{std::round(x), std::round(y), w, h};
        ColorGradient colors =
            c.gradient ? c.gradient->Tinted(c.color) : ColorGradient::Solid(c.color);
        mesh.AppendQuad(quad, {0, 0, 1, 1}, colors);
        Flush(t.texture);
    }
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer)
    : _impl(std::make_unique<Impl>(renderer)) {}

DrawListRenderer::~DrawListRenderer() = default;

TextCache& DrawListRenderer::Texts() {
    return _impl->texts;
}

const TextMeasurer& DrawListRenderer::Measurer() const {
    return _impl->texts;
}

bool DrawListRenderer::LoadSprite(const std::string& name, const std::string& path) {
    SDL_Texture* texture = IMG_LoadTexture(_impl->renderer, path.c_str());
    if (texture == nullptr) {
        LogError("DrawListRenderer > cannot load the sprite \"" + path + "\": " + IMG_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (auto it = _impl->sprites.find(name); it != _impl->sprites.end()) {
        SDL_DestroyTexture(it->second);
    }
    _impl->sprites[name] = texture;
    return true;
}

bool DrawListRenderer::AddSprite(const std::string& name, int width, int height,
                                 const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        LogError("DrawListRenderer > the sprite \"" + name + "\" has no pixels.");
        return false;
    }
    SDL_Texture* texture = SDL_CreateTexture(_impl->renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, rgba, width * 4) != 0) {
        LogError("DrawListRenderer > cannot make the sprite \"" + name + "\": " + SDL_GetError());
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (auto it = _impl->sprites.find(name); it != _impl->sprites.end()) {
        SDL_DestroyTexture(it->second);
    }
    _impl->sprites[name] = texture;
    return true;
}

void DrawListRenderer::Render(const DrawList& list) {
    Impl& m = *_impl;
    m.calls = 0;
    m.mesh.Clear();
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    std::optional<ui::Rect> clip;
    for (const DrawCommand* c : list.Sorted()) {
        std::optional<ui::Rect> wanted;
        if (c->clipped) {
            wanted = c->clip;
        }
        if (wanted != clip) {
            m.Flush();
            clip = wanted;
            if (clip) {
                SDL_Rect r = ClipToPixels(*clip);
                SDL_RenderSetClipRect(m.renderer, &r);
            } else {
                SDL_RenderSetClipRect(m.renderer, nullptr);
            }
        }
        switch (c->kind) {
            case DrawKind::Sprite:
                m.Flush();
                m.Sprite(*c);
                break;
            case DrawKind::Text:
                m.Flush();
                m.Text(*c);
                break;
            default:
                m.mesh.AppendShape(*c);
                break;
        }
    }
    m.Flush();
    SDL_RenderSetClipRect(m.renderer, nullptr);
}

int DrawListRenderer::LastCallCount() const {
    return _impl->calls;
}

}  // namespace engine::sdl
