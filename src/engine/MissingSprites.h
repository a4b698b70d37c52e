#pragma once

#include <string>
#include <unordered_set>

#include "engine/DrawList.h"

namespace engine {

// The sprites a renderer is asked for and does not have. Each is drawn as its box, in the
// sprite's tint, so the screen keeps its layout, and is told once in the log.
class MissingSprites {
public:
    // `renderer` names who tells: "DrawListRenderer > no sprite named ...".
    explicit MissingSprites(std::string renderer) : _renderer(std::move(renderer)) {}

    // The box to draw instead of `sprite`, a command of kind Sprite.
    DrawCommand Box(const DrawCommand& sprite);

private:
    std::string _renderer;
    std::unordered_set<std::string> _told;
};

}  // namespace engine
