#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/DrawListMesh.h"
#include "engine/MissingSprites.h"
#include "engine/web/WebTextCache.h"

namespace engine::web {

// Draws a frame's draw list into the page's canvas with WebGL 2: the shapes as the same
// feathered triangles as the desktop renderer, texts as white textures tinted by their colour
// or gradient, sprites as textures, layers of a coarser render target through a framebuffer of
// their own (as the desktop draws them); one shader for all of them.
class WebGlRenderer {
public:
    WebGlRenderer() = default;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // False, with the reason logged, when the canvas has no WebGL 2 context.
    bool Open(const std::string& canvasSelector);

    // Clears the canvas of `width` x `height` pixels.
    void BeginFrame(int width, int height, Color clear);
    void Render(const DrawList& list);

    // An image the game makes itself (RGBA, row by row), drawn under `name`.
    bool AddSprite(const std::string& name, int width, int height, const uint8_t* rgba);

    WebTextCache& Texts() { return _texts; }
    const TextMeasurer& Measurer() const { return _texts; }
    // Draw calls of the last Render.
    int LastCallCount() const { return _calls; }

private:
    void Command(const DrawCommand& c);
    void SetClip(const std::optional<ui::Rect>& wanted);
    void Flush(int texture = 0);
    void Sprite(const DrawCommand& c);
    void Text(const DrawCommand& c);
    // Draws the commands [first, last) of one render target into its texture, then shows the
    // texture over the run's area; false when the texture cannot be had.
    bool TargetRun(const std::vector<const DrawCommand*>& sorted, std::size_t first,
                   std::size_t last);

    WebTextCache _texts;
    DrawListMesh _mesh;
    std::unordered_map<std::string, int> _sprites;
    MissingSprites _missingSprites{"WebGlRenderer"};
    std::optional<ui::Rect> _clip;
    std::unordered_map<std::string, int> _targetIds;
    std::unordered_set<std::string> _reportedTargets;
    int _width = 0;
    int _height = 0;
    int _calls = 0;
    bool _open = false;
};

}  // namespace engine::web
