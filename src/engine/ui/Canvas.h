#pragma once

#include <string>

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Node.h"

namespace engine {
class Component;
}  // namespace engine

namespace engine::ui {

// The root of a UI tree. It is laid out in canvas units against a reference
// resolution (portrait 540 x 960 by default) and scaled to the window so that
// the reference rectangle always fits; the canvas then extends along the
// window's longer side, and anchored nodes follow its edges.
class Canvas : public Node {
public:
    explicit Canvas(std::string name = "Canvas", Vec2 referenceResolution = {540.0f, 960.0f});

    // Canvases with a higher sort order draw on top and are hit first; it is
    // also the draw list layer of everything the canvas draws.
    int sortOrder = 0;
    // The camera the canvas is shown through (the UI camera of the game); the desktop draws
    // every canvas straight onto the window, so it only travels with the canvas. Not owned.
    const Component* worldCamera = nullptr;

    // The window's drawable size in pixels. A size that is not positive is
    // refused with a warning and the previous size kept.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return _screenSize; }
    Vec2 ReferenceResolution() const { return _reference; }
    // Pixels per canvas unit.
    float Scale() const { return _scale; }
    // The canvas rectangle's size in canvas units.
    Vec2 Size() const { return _screenSize * (1.0f / _scale); }

    Vec2 ScreenToCanvas(Vec2 pixels) const { return pixels * (1.0f / _scale); }
    Vec2 CanvasToScreen(Vec2 units) const { return units * _scale; }

    // Lays out the whole tree.
    void Layout();
    // Lays out the tree and draws it into the list on layer `sortOrder`.
    void Draw(DrawList& list);
    // The node's own drawing (a canvas draws nothing itself) stays callable beside the tree's.
    using Node::Draw;
    // The topmost raycast target under a window pixel, after a fresh layout.
    Node* HitTestScreen(Vec2 pixels);

private:
    Vec2 _reference;
    Vec2 _screenSize;
    float _scale = 1.0f;
};

}  // namespace engine::ui
