#pragma once

#include "engine/ui/Geometry.h"

namespace engine::ui {

class Node;

// What a pointer handler is told. Positions are in the canvas units of the
// canvas the receiving node belongs to; `screenPosition` is in window pixels.
struct PointerEvent {
    int pointerId = 0;
    Vec2 screenPosition;
    Vec2 position;
    // Where the pointer went down (canvas units), and in window pixels.
    Vec2 pressPosition;
    Vec2 pressScreenPosition;
    // Movement since the previous event of this pointer, in canvas units.
    Vec2 delta;
    // A wheel's turn: how far the content under the pointer moves, in canvas units, the way a
    // drag's delta would move it (positive y moves it down).
    Vec2 scrollDelta;
    // The topmost raycast target under the pointer now, if any.
    Node* target = nullptr;
    // The node that took the press, and the node being dragged, if any.
    Node* pressed = nullptr;
    Node* dragged = nullptr;
    bool dragging = false;
};

}  // namespace engine::ui
