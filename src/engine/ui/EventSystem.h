#pragma once

#include <map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

// Turns raw pointer input (mouse and touch alike, in window pixels) into the
// UI's pointer events: hover enter and exit, down, up, click, begin drag,
// drag, end drag and drop, and the mouse wheel's scroll.
//
// Order on release: up (to the pressed node), click (when released over the
// pressed node and no drag happened), drop (to the node under the pointer
// that takes drops), end drag (to the dragged node). The drop thus arrives
// while the dragged node still counts as dragged.
//
// A press goes to the nearest node, from the hit one up, that takes presses;
// a drag to the nearest that takes drags; a drop to the nearest that takes
// drops. A drag begins once the pointer is at least the drag threshold away
// from where it went down; from then on no click follows, and a pressed node
// that is not the dragged one gets its up at once.
//
// Opening events (enter, down, click, begin drag, drop) reach only active
// nodes; closing events (exit, up, end drag) reach a node even when it was
// deactivated meanwhile, so no node is left hovered, pressed or dragged.
class EventSystem {
public:
    // Not owned; a canvas that is destroyed is forgotten by itself.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // In canvas units (reference pixels); default 8. Negative values count
    // as 0, so every move after a press starts a drag.
    void SetDragThreshold(float units);
    float DragThreshold() const { return _dragThreshold; }
    // The threshold in window pixels instead, for a distance set by the screen's density;
    // SetDragThreshold goes back to canvas units. Negative values count as 0.
    void SetDragThresholdPixels(float pixels);
    bool DragThresholdInPixels() const { return _thresholdInPixels; }

    // Canvas units the content moves for one notch of the wheel.
    static constexpr float kScrollUnitsPerNotch = 48.0f;

    void PointerDown(int pointerId, Vec2 screen);
    void PointerMove(int pointerId, Vec2 screen);
    void PointerUp(int pointerId, Vec2 screen);
    // The pointer left the window or the finger lifted for good: a press in
    // progress ends without click or drop (the drag still ends), and the
    // hovered nodes get their exit.
    void PointerLeave(int pointerId);
    // Every pointer leaves (focus lost, pause).
    void CancelAll();
    // The wheel turned by `notches` (y > 0 away from the player, x > 0 to the right) with the
    // pointer at `screen`: the nearest node under it, from the hit one up, that takes scrolls
    // gets it. False when no node took it.
    bool Scroll(int pointerId, Vec2 screen, Vec2 notches);

    // The topmost raycast target under a window pixel over all canvases.
    Node* HitTest(Vec2 screen);

    bool IsPressed(int pointerId) const;
    bool IsDragging(int pointerId) const;
    // The deepest hovered node of the pointer, or null.
    Node* Hovered(int pointerId) const;
    Node* Dragged(int pointerId) const;

private:
    struct Pointer {
        Vec2 screen;
        Vec2 pressScreen;
        // The hit node and its ancestors, deepest first.
        std::vector<NodeRef> hovered;
        NodeRef hit;
        NodeRef pressed;
        NodeRef dragCandidate;
        NodeRef dragged;
        bool down = false;
        bool dragging = false;
        bool clickable = false;
    };

    std::vector<Canvas*> SortedCanvases();
    PointerEvent MakeEvent(int pointerId, const Pointer& pointer, Node* receiver, Vec2 delta) const;
    void UpdateHover(int pointerId, Pointer& pointer, Vec2 delta);
    void FinishPress(int pointerId, bool released);

    std::vector<NodeRef> _canvases;
    std::map<int, Pointer> _pointers;
    float _dragThreshold = 8.0f;
    bool _thresholdInPixels = false;
    int _depth = 0;  // nested input calls from inside handlers
};

}  // namespace engine::ui
