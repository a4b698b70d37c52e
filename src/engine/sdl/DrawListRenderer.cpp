#include "engine/sdl/DrawListRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/DrawBatcher.h"
#include "engine/DrawListMesh.h"
#include "engine/DrawRunCache.h"
#include "engine/Log.h"
#include "engine/MissingSprites.h"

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

ui::Rect Intersect(const ui::Rect& a, const ui::Rect& b) {
    return ui::Rect::FromEdges(std::max(a.Left(), b.Left()), std::max(a.Top(), b.Top()),
                               std::min(a.Right(), b.Right()), std::min(a.Bottom(), b.Bottom()));
}

}  // namespace

struct DrawListRenderer::Impl {
    SDL_Renderer* renderer;
    TextCache texts;
    std::unordered_map<std::string, SDL_Texture*> sprites;
    MissingSprites missingSprites{"DrawListRenderer"};
    DrawBatcher batcher;
    // Pictures of the runs of commands that stay as they are from frame to frame.
    DrawRunCache runs;
    int calls = 0;

    // The render targets by name, each with its size in texels.
    struct Target {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Render calls so far, to tell the targets still in use from the ones of another level.
    std::uint64_t renders = 0;
    // A target not drawn into for this many render calls gives its texture back.
    static constexpr std::uint64_t kTargetIdleRenders = 120;
    std::unordered_map<std::string, Target> targets;
    std::unordered_set<std::string> reportedTargets;
    // What the frame is drawn onto, in pixels.
    ui::Rect screenArea;
    // The clip rectangle the renderer is set to (none: unclipped).
    std::optional<ui::Rect> clip;

    explicit Impl(SDL_Renderer* r) : renderer(r), texts(r) {
        // Geometry still waiting uses the atlas's old images: it is drawn before they go.
        texts.onAtlasReset = [this] { Emit(); };
        // A clip rectangle changed is a call more, which costs a software driver more than
        // cutting the few shapes that reach out of their clip.
        batcher.SetCutToClip(true);
    }
    ~Impl() {
        runs.Clear();
        DestroyReleasedPictures();
        for (auto& [name, texture] : sprites) {
            (void)name;
            SDL_DestroyTexture(texture);
        }
        for (auto& [name, target] : targets) {
            (void)name;
            SDL_DestroyTexture(target.texture);
        }
    }

    void SetClip(const std::optional<ui::Rect>& wanted) {
        if (wanted == clip) {
            return;
        }
        clip = wanted;
        if (clip) {
            SDL_Rect r = ClipToPixels(*clip);
            SDL_RenderSetClipRect(renderer, &r);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
    }

    void Command(const DrawCommand& c) {
        switch (c.kind) {
            case DrawKind::Sprite:
                Sprite(c);
                break;
            case DrawKind::Text:
                Text(c);
                break;
            default:
                batcher.AddShape(c);
                break;
        }
    }

    // Hands the batched geometry to SDL, one call per batch.
    void Emit() {
        const DrawListMesh& mesh = batcher.Mesh();
        const Vertex* v = mesh.vertices.data();
        for (const DrawBatch& batch : batcher.Batches()) {
            SetClip(batch.clip);
            SDL_RenderGeometryRaw(
                renderer, reinterpret_cast<SDL_Texture*>(batch.texture), &v->position.x,
                sizeof(Vertex), reinterpret_cast<const SDL_Color*>(&v->color), sizeof(Vertex),
                &v->uv.x, sizeof(Vertex), static_cast<int>(mesh.vertices.size()),
                mesh.indices.data() + batch.firstIndex, batch.indexCount, sizeof(int));
            ++calls;
        }
        batcher.Clear();
    }

    // Draws what `draw` sends into `texture`, cleared to transparency first (`cover` being its
    // whole area), then goes back to drawing where it drew before.
    template <class Draw>
    void DrawInto(SDL_Texture* texture, const ui::Rect& cover, Draw&& draw) {
        Emit();
        SDL_Texture* screen = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, texture);
        SDL_RenderSetClipRect(renderer, nullptr);
        clip.reset();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        batcher.SetCoverArea(cover);
        draw();
        Emit();
        batcher.SetCoverArea(screenArea);
        SDL_SetRenderTarget(renderer, screen);
        SDL_RenderSetClipRect(renderer, nullptr);
        clip.reset();
    }

    // A texture something is drawn into over transparency: its colours come out multiplied by
    // their own cover, and shown as such they keep their edges clean.
    static void ShowPremultiplied(SDL_Texture* texture) {
        const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_SetTextureBlendMode(texture, premultiplied) != 0) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }

    void DestroyReleasedPictures() {
        for (TextureId texture : runs.TakeReleased()) {
            SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(texture));
        }
    }

    // The box the command can touch on the frame, its clip taken into account.
    ui::Rect DrawnBox(const DrawCommand& c) {
        ui::Rect box;
        switch (c.kind) {
            case DrawKind::Sprite:
                box = c.rect;
                break;
            case DrawKind::Text: {
                if (c.text.empty() || c.color.a == 0) {
                    return {};
                }
                const TextCache::Texture t = texts.Get(c.text, c.fontSize, c.weight, c.align);
                box = DrawBatcher::TextQuad(c, static_cast<float>(t.width),
                                            static_cast<float>(t.height));
                break;
            }
            default:
                box = DrawBatcher::ShapeBounds(c);
                break;
        }
        return c.clipped ? Intersect(box, c.clip) : box;
    }

    // Shows a run of commands from its picture, drawing the picture first when the cache has
    // none yet. False when the run is to be drawn straight after all.
    bool ShowRun(const std::vector<const DrawCommand*>& sorted, const DrawRunCache::Run& run) {
        SDL_Texture* texture = reinterpret_cast<SDL_Texture*>(run.texture);
        ui::Rect area = run.area;
        if (texture == nullptr) {
            const ui::Rect box = run.area;
            // On whole pixels, so that the picture shows texel for pixel and every shape in it
            // falls on the pixels it falls on when drawn straight.
            area = ui::Rect::FromEdges(std::floor(box.Left()), std::floor(box.Top()),
                                       std::ceil(box.Right()), std::ceil(box.Bottom()));
            const int width = static_cast<int>(area.width);
            const int height = static_cast<int>(area.height);
            if (box.IsEmpty() || width <= 0 || height <= 0) {
                runs.Keep(run, 0, area, 0);
                return false;
            }
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height);
            if (texture == nullptr) {
                runs.Keep(run, 0, area, 0);
                return false;
            }
            ShowPremultiplied(texture);
            DrawInto(texture, {0.0f, 0.0f, area.width, area.height}, [&] {
                for (std::size_t i = run.first; i < run.last; ++i) {
                    Command(IntoTarget(*sorted[i], area, 1.0f));
                }
            });
            if (!runs.Keep(run, reinterpret_cast<TextureId>(texture), area,
                           static_cast<std::int64_t>(width) * height)) {
                // Shown this once, then given back.
                picturesToDrop.push_back(texture);
            }
        } else {
            Emit();
            SetClip(std::nullopt);
        }
        const SDL_FRect to{area.x, area.y, area.width, area.height};
        SDL_RenderCopyF(renderer, texture, nullptr, &to);
        ++calls;
        return true;
    }
    // Pictures the cache found no room for: shown once, destroyed after the frame.
    std::vector<SDL_Texture*> picturesToDrop;

    // The texture of a render target, made (again) at the size asked for; null when it cannot
    // be made (said once per target).
    SDL_Texture* TargetTexture(const std::string& name, int width, int height) {
        Target& target = targets[name];
        target.lastUsed = renders;
        if (target.texture != nullptr && target.width == width && target.height == height) {
            return target.texture;
        }
        if (target.texture != nullptr) {
            SDL_DestroyTexture(target.texture);
        }
        target = {SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width, height),
                  width, height, renders};
        if (target.texture == nullptr) {
            if (reportedTargets.insert(name).second) {
                LogWarning("DrawListRenderer > cannot make the render target \"" + name +
                           "\": " + SDL_GetError() + "; its layer is drawn straight on.");
            }
            return nullptr;
        }
        ShowPremultiplied(target.texture);
        return target.texture;
    }

    // Only the targets in use keep their textures: one quality level's layers, not all four.
    void ForgetIdleTargets() {
        for (auto it = targets.begin(); it != targets.end();) {
            if (renders - it->second.lastUsed > kTargetIdleRenders) {
                SDL_DestroyTexture(it->second.texture);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws the run of commands [first, last) of one render target into its texture, then
    // shows the texture stretched over the run's area. False when the texture cannot be had.
    bool TargetRun(const std::vector<const DrawCommand*>& sorted, std::size_t first,
                   std::size_t last) {
        const DrawCommand& head = *sorted[first];
        const ui::Rect& area = head.renderArea;
        const float scale = head.renderScale;
        const int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
        const int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
        SDL_Texture* texture = TargetTexture(head.renderTarget, width, height);
        if (texture == nullptr) {
            return false;
        }
        DrawInto(texture, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, [&] {
            for (std::size_t i = first; i < last; ++i) {
                Command(IntoTarget(*sorted[i], area, scale));
            }
        });
        // The layer's own clip (the battle area) still holds where it is shown.
        SetClip(head.clipped ? std::optional<ui::Rect>(head.clip) : std::nullopt);
        const SDL_FRect to{area.x, area.y, area.width, area.height};
        SDL_RenderCopyF(renderer, texture, nullptr, &to);
        ++calls;
        return true;
    }

    void Sprite(const DrawCommand& c) {
        auto it = sprites.find(c.name);
        if (it == sprites.end()) {
            batcher.AddShape(missingSprites.Box(c));
            return;
        }
        batcher.AddImage(c, reinterpret_cast<TextureId>(it->second), c.rect, {0, 0, 1, 1},
                         ColorGradient::Solid(c.color));
    }

    void Text(const DrawCommand& c) {
        if (c.text.empty() || c.color.a == 0) {
            return;
        }
        TextCache::Texture t = texts.Get(c.text, c.fontSize, c.weight, c.align);
        if (t.texture == nullptr) {
            return;
        }
        const ui::Rect quad =
            DrawBatcher::TextQuad(c, static_cast<float>(t.width), static_cast<float>(t.height));
        ColorGradient colors =
            c.gradient ? c.gradient->Tinted(c.color) : ColorGradient::Solid(c.color);
        batcher.AddImage(c, reinterpret_cast<TextureId>(t.texture), quad, t.uv, colors);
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
        // Pictures may show the old image.
        _impl->runs.Clear();
        _impl->DestroyReleasedPictures();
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
        // Pictures may show the old image.
        _impl->runs.Clear();
        _impl->DestroyReleasedPictures();
        SDL_DestroyTexture(it->second);
    }
    _impl->sprites[name] = texture;
    return true;
}

void DrawListRenderer::Render(const DrawList& list) {
    Impl& m = *_impl;
    m.calls = 0;
    ++m.renders;
    m.batcher.Clear();
    // Ellipses and rounded rectangles are drawn from the atlas's discs, and the other shapes
    // join the atlas's calls where one is going on; the rest stay untextured. (The atlas is made
    // on first use, and may not be had.)
    if (SDL_Texture* atlas = m.texts.Atlas()) {
        m.batcher.SetDiscAtlas({reinterpret_cast<TextureId>(atlas),
                                m.texts.DiscSheetAt(),
                                {static_cast<float>(TextCache::kAtlasWidth),
                                 static_cast<float>(TextCache::kAtlasHeight)}});
    }
    int width = 0, height = 0;
    if (SDL_Texture* onto = SDL_GetRenderTarget(m.renderer)) {
        SDL_QueryTexture(onto, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(m.renderer, &width, &height);
    }
    m.screenArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    m.batcher.SetCoverArea(m.screenArea);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    m.clip.reset();
    const std::vector<const DrawCommand*> sorted = list.Sorted();
    // Layers drawn at a coarser scale go through textures of their own and are not cached.
    std::vector<ui::Rect> boxes(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->renderTarget.empty() || sorted[i]->renderScale >= 1.0f) {
            boxes[i] = Intersect(m.DrawnBox(*sorted[i]), m.screenArea);
        }
    }
    const std::vector<DrawRunCache::Run> cached = m.runs.Plan(sorted, boxes);
    std::size_t nextRun = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        if (nextRun < cached.size() && cached[nextRun].first == i) {
            const DrawRunCache::Run& run = cached[nextRun++];
            if (m.ShowRun(sorted, run)) {
                i = run.last;
                continue;
            }
        }
        const DrawCommand* c = sorted[i];
        // A layer drawn at full scale looks the same drawn straight on, at no cost.
        if (!c->renderTarget.empty() && c->renderScale < 1.0f) {
            std::size_t end = i + 1;
            while (end < sorted.size() && SameTarget(*sorted[end], *c)) {
                ++end;
            }
            if (m.TargetRun(sorted, i, end)) {
                i = end;
                continue;
            }
        }
        m.Command(*c);
        ++i;
    }
    m.Emit();
    m.ForgetIdleTargets();
    for (SDL_Texture* texture : m.picturesToDrop) {
        SDL_DestroyTexture(texture);
    }
    m.picturesToDrop.clear();
    m.DestroyReleasedPictures();
    SDL_RenderSetClipRect(m.renderer, nullptr);
    m.clip.reset();
}

int DrawListRenderer::LastCallCount() const {
    return _impl->calls;
}

}  // namespace engine::sdl
