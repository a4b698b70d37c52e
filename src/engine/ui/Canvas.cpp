/*
 * Maps a window size in pixels to a uniform scale and runs layout, drawing and hit testing of the
 * node tree with it. SetScreenSize is where the scale changes. Draw and HitTestScreen both lay out
 * first, so neither relies on an earlier Layout call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace engine::ui {

Canvas::Canvas(std::string canvasName, Vec2 referenceResolution)
    : Node(std::move(canvasName)),
      _reference(referenceResolution),
      _screenSize(referenceResolution) {
    // The negated comparisons also catch NaN, which a plain <= 0 test would let through.
    if (!(_reference.x > 0.0f) || !(_reference.y > 0.0f)) {
        LogWarning("Canvas > reference resolution must be positive; using 540 x 960.");
        _reference = _screenSize = {540.0f, 960.0f};
    }
    SetStretch();
}

void Canvas::SetScreenSize(Vec2 pixels) {
    if (!(pixels.x > 0.0f) || !(pixels.y > 0.0f) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y)) {
        LogWarning(
            "Canvas::SetScreenSize > the screen size must be positive; keeping the last one.");
        return;
    }
    _screenSize = pixels;
    // The smaller ratio wins: 1080 x 2400 against 540 x 960 gives min(2, 2.5) = 2, so Size()
    // becomes 540 x 1200.
    _scale = std::min(pixels.x / _reference.x, pixels.y / _reference.y);
}

void Canvas::Layout() {
    Vec2 size = Size();
    // The root fills the canvas whatever its own anchors say.
    Rect whole{0.0f, 0.0f, size.x, size.y};
    UpdateLayout(whole, {1.0f, 1.0f}, {0.0f, 0.0f}, &whole);
}

void Canvas::Draw(DrawList& list) {
    CollectDestroyed();
    Layout();
    int previousLayer = list.Layer();
    list.SetLayer(sortOrder);
    DrawTree(list, _scale, 1.0f);
    list.SetLayer(previousLayer);
}

Node* Canvas::HitTestScreen(Vec2 pixels) {
    Layout();
    return HitTest(ScreenToCanvas(pixels));
}

}  // namespace engine::ui
