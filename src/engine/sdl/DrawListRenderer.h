#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/sdl/TextCache.h"

struct SDL_Renderer;

namespace engine::sdl {

// Draws a draw list with an SDL renderer: shapes as triangle meshes with a
// one-pixel soft edge, texts from the text cache's atlas, sprites from the
// images registered by name. The engine's batcher groups neighbouring
// commands of one texture and clip into one geometry call, and leaves out
// what cannot show. Render targets not drawn into for a while give their
// textures back.
class DrawListRenderer {
public:
    explicit DrawListRenderer(SDL_Renderer* renderer);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    TextCache& Texts();
    const TextMeasurer& Measurer() const;

    // Registers an image for `Sprite` commands from a PNG file, or from
    // straight-alpha RGBA bytes (width * height * 4). False (and a log
    // line) when it cannot be made.
    bool LoadSprite(const std::string& name, const std::string& path);
    bool AddSprite(const std::string& name, int width, int height, const uint8_t* rgba);

    // Draws every command in drawing order onto the current render target.
    void Render(const DrawList& list);

    // Geometry calls of the last Render, to keep an eye on batching.
    int LastCallCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::sdl
