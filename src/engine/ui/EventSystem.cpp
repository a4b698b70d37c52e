/*
 * Keeps one entry per pointer id and turns raw positions into node callbacks. Each down, move or
 * up of a pressed pointer first refreshes the hovered chain through a hit test, then handles
 * press, drag or release on the result. Handlers may call back in or destroy nodes, so state is
 * written before events go out, events are built from snapshots, and map entries are looked up
 * again after delivery. Nodes are held through NodeRef, and a depth counter shared by the input
 * calls delays freeing until the outermost one returns.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

using Handles = bool (Node::*)() const;
using Callback = void (Node::*)(const PointerEvent&);

// The nearest node, from `from` up to the root, that `handles` says yes to.
Node* Nearest(Node* from, Handles handles) {
    for (Node* n = from; n != nullptr; n = n->Parent()) {
        if ((n->*handles)()) {
            return n;
        }
    }
    return nullptr;
}

bool Contains(const std::vector<NodeRef>& refs, Node* node) {
    return std::any_of(refs.begin(), refs.end(),
                       [node](const NodeRef& r) { return r.Get() == node; });
}

// Runs the input calls' shared bookkeeping: nesting depth and freeing nodes
// destroyed by handlers once the outermost call is done.
class DepthGuard {
public:
    DepthGuard(int& depth) : _depth(depth) { ++_depth; }
    ~DepthGuard() {
        // A handler that calls PointerLeave raises the depth to 2 and its guard lowers it to 1, so
        // nothing is freed while the outer call may still hold raw node pointers.
        if (--_depth == 0) {
            Node::CollectDestroyed();
        }
    }

private:
    int& _depth;
};

}  // namespace

void EventSystem::AddCanvas(Canvas* canvas) {
    if (canvas == nullptr || Contains(_canvases, canvas)) {
        return;
    }
    _canvases.push_back(NodeRef(canvas));
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const NodeRef& r) { return r.Get() == canvas; });
}

void EventSystem::SetDragThreshold(float units) {
    // NaN fails the comparison too and becomes 0.
    _dragThreshold = units > 0.0f ? units : 0.0f;
    _thresholdInPixels = false;
}

void EventSystem::SetDragThresholdPixels(float pixels) {
    _dragThreshold = pixels > 0.0f ? pixels : 0.0f;
    _thresholdInPixels = true;
}

std::vector<Canvas*> EventSystem::SortedCanvases() {
    // Dropping dead references first means the cast below never yields a null canvas.
    std::erase_if(_canvases, [](const NodeRef& r) { return !r; });
    std::vector<Canvas*> canvases;
    // Later canvases of the same order lie on top: walk them first.
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        canvases.push_back(static_cast<Canvas*>(it->Get()));
    }
    // Stability keeps the reversed insertion order among equals: A(0), B(1), C(0) are walked as C,
    // B, A and sorted to B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
    return canvases;
}

Node* EventSystem::HitTest(Vec2 screen) {
    for (Canvas* canvas : SortedCanvases()) {
        if (!canvas->active) {
            continue;
        }
        if (Node* hit = canvas->HitTestScreen(screen)) {
            return hit;
        }
    }
    return nullptr;
}

PointerEvent EventSystem::MakeEvent(int pointerId, const Pointer& pointer, Node* receiver,
                                    Vec2 delta) const {
    // Positions are converted with the receiver's own canvas, so one pointer event can carry
    // different units for nodes on different canvases. Without a canvas they stay in pixels.
    Canvas* canvas = receiver != nullptr ? receiver->GetCanvas() : nullptr;
    auto toUnits = [canvas](Vec2 p) { return canvas != nullptr ? canvas->ScreenToCanvas(p) : p; };
    PointerEvent e;
    e.pointerId = pointerId;
    e.screenPosition = pointer.screen;
    e.position = toUnits(pointer.screen);
    e.pressScreenPosition = pointer.pressScreen;
    e.pressPosition = toUnits(pointer.pressScreen);
    e.delta = toUnits(delta);
    e.target = pointer.hit.Get();
    e.pressed = pointer.pressed.Get();
    e.dragged = pointer.dragged.Get();
    e.dragging = pointer.dragging;
    return e;
}

namespace {
// Delivers one event; `opening` events need an active receiver.
template <class MakeFn>
void Deliver(const NodeRef& ref, Callback callback, bool opening, MakeFn make) {
    // The reference is resolved only at delivery, so a node destroyed by an earlier handler in the
    // same batch is skipped.
    Node* node = ref.Get();
    if (node == nullptr || (opening && !node->ActiveInHierarchy())) {
        return;
    }
    PointerEvent e = make(node);
    (node->*callback)(e);
}
}  // namespace

// Compares the old and new ancestor chains and notifies only the difference. Moving from A to its
// sibling B under one panel exits A and enters B, while the panel hears nothing. Exits go out
// before enters, both deepest first.
void EventSystem::UpdateHover(int pointerId, Pointer& pointer, Vec2 delta) {
    Node* hit = HitTest(pointer.screen);
    std::vector<NodeRef> chain;
    for (Node* n = hit; n != nullptr; n = n->Parent()) {
        chain.push_back(NodeRef(n));
    }
    std::vector<NodeRef> exits, enters;
    for (const NodeRef& old : pointer.hovered) {
        if (old && !Contains(chain, old.Get())) {
            exits.push_back(old);
        }
    }
    for (const NodeRef& now : chain) {
        if (!Contains(pointer.hovered, now.Get())) {
            enters.push_back(now);
        }
    }
    // Stored before any delivery, so a handler that queries or re-enters sees the new hover state.
    pointer.hovered = chain;
    pointer.hit = NodeRef(hit);
    // Handlers may change the pointer's entry; work from a copy.
    Pointer snapshot = pointer;
    auto make = [&](Node* n) { return MakeEvent(pointerId, snapshot, n, delta); };
    for (const NodeRef& r : exits) {
        Deliver(r, &Node::PointerExit, false, make);
    }
    for (const NodeRef& r : enters) {
        Deliver(r, &Node::PointerEnter, true, make);
    }
}

void EventSystem::PointerDown(int pointerId, Vec2 screen) {
    DepthGuard guard(_depth);
    if (auto it = _pointers.find(pointerId); it != _pointers.end() && it->second.down) {
        // A second press without a release (a lost event): end the first.
        FinishPress(pointerId, false);
    }
    // Must be read before operator[] creates the entry. A pointer seen for the first time then
    // reports a zero delta instead of a jump from the origin.
    bool known = _pointers.count(pointerId) > 0;
    Pointer& pointer = _pointers[pointerId];
    Vec2 delta = known ? screen - pointer.screen : Vec2{};
    pointer.screen = screen;
    UpdateHover(pointerId, pointer, delta);

    // The reference above dangles if a hover handler erased this entry, so it is looked up again.
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;  // a hover handler made the pointer leave
    }
    Pointer& p = it->second;
    p.down = true;
    p.pressScreen = screen;
    p.dragging = false;
    p.clickable = true;
    // Press and drag receivers are fixed here for the whole gesture; later moves change the hit
    // node but not these.
    p.pressed = NodeRef(Nearest(p.hit.Get(), &Node::HandlesPress));
    p.dragCandidate = NodeRef(Nearest(p.hit.Get(), &Node::HandlesDrag));
    p.dragged.Reset();
    Pointer snapshot = p;
    Deliver(snapshot.pressed, &Node::PointerDown, true,
            [&](Node* n) { return MakeEvent(pointerId, snapshot, n, delta); });
}

void EventSystem::PointerMove(int pointerId, Vec2 screen) {
    DepthGuard guard(_depth);
    bool known = _pointers.count(pointerId) > 0;
    Pointer& pointer = _pointers[pointerId];
    Vec2 delta = known ? screen - pointer.screen : Vec2{};
    pointer.screen = screen;
    UpdateHover(pointerId, pointer, delta);

    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    Pointer& p = it->second;
    Node* candidate = p.dragCandidate.Get();
    if (!p.dragging && candidate != nullptr && candidate->ActiveInHierarchy()) {
        Canvas* canvas = candidate->GetCanvas();
        // With a threshold of 8 canvas units and a scale of 2, the pointer must travel 16 pixels;
        // a pixel threshold divides by 1 instead.
        float pixelsPerUnit = canvas != nullptr && !_thresholdInPixels ? canvas->Scale() : 1.0f;
        float distance = (screen - p.pressScreen).Length() / pixelsPerUnit;
        // The first test keeps a zero threshold from starting a drag on a move that leaves the
        // pointer at its press point.
        if (distance > 0.0f && distance >= _dragThreshold) {
            p.dragging = true;
            p.dragged = p.dragCandidate;
            p.clickable = false;
            // Saved before the reset so the up can still reach it. A node that takes both press
            // and drag stays pressed and gets its up at release.
            NodeRef pressed = p.pressed;
            if (!(pressed == p.dragged)) {
                p.pressed.Reset();
            }
            Pointer snapshot = p;
            auto make = [&](Node* n) { return MakeEvent(pointerId, snapshot, n, delta); };
            if (!(pressed == snapshot.dragged)) {
                Deliver(pressed, &Node::PointerUp, false, make);
            }
            Deliver(snapshot.dragged, &Node::BeginDrag, true, make);
        }
    }
    // The up and begin-drag handlers may have ended the drag or removed the pointer. Otherwise the
    // first Drag follows BeginDrag within the same move.
    it = _pointers.find(pointerId);
    if (it != _pointers.end() && it->second.dragging) {
        Pointer snapshot = it->second;
        Deliver(snapshot.dragged, &Node::Drag, true,
                [&](Node* n) { return MakeEvent(pointerId, snapshot, n, delta); });
    }
}

void EventSystem::PointerUp(int pointerId, Vec2 screen) {
    DepthGuard guard(_depth);
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        PointerMove(pointerId, screen);  // a release without a press only moves
        return;
    }
    Vec2 delta = screen - it->second.screen;
    it->second.screen = screen;
    // Refreshes the hit node at the release point, which FinishPress then uses to decide on click
    // and drop.
    UpdateHover(pointerId, it->second, delta);
    FinishPress(pointerId, true);
}

// Ends a press once: `down` is cleared before any handler runs, so a nested call for the same
// press returns early. The snapshot keeps the old values for the events. With `released` false,
// click and drop are skipped but up and end drag still go out.
void EventSystem::FinishPress(int pointerId, bool released) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end() || !it->second.down) {
        return;
    }
    Pointer snapshot = it->second;
    Pointer& p = it->second;
    p.down = false;
    p.clickable = false;
    p.pressed.Reset();
    p.dragCandidate.Reset();
    auto make = [&](Node* n) { return MakeEvent(pointerId, snapshot, n, Vec2{}); };

    Deliver(snapshot.pressed, &Node::PointerUp, false, make);
    // Compares press receivers rather than hit nodes, so pressing one child of a button and
    // releasing over another still clicks.
    if (released && snapshot.clickable && snapshot.pressed &&
        Nearest(snapshot.hit.Get(), &Node::HandlesPress) == snapshot.pressed.Get()) {
        Deliver(snapshot.pressed, &Node::PointerClick, true, make);
    }
    if (!snapshot.dragging) {
        return;
    }
    if (released && snapshot.dragged) {  // a destroyed node cannot be dropped
        NodeRef dropTarget(Nearest(snapshot.hit.Get(), &Node::HandlesDrop));
        Deliver(dropTarget, &Node::Drop, true, make);
    }
    // Cleared only after the drop, so Dragged() still answers inside the drop handler but is
    // already null in EndDrag.
    if (auto again = _pointers.find(pointerId); again != _pointers.end()) {
        again->second.dragging = false;
        again->second.dragged.Reset();
    }
    Deliver(snapshot.dragged, &Node::EndDrag, false, make);
}

void EventSystem::PointerLeave(int pointerId) {
    DepthGuard guard(_depth);
    // The press must end while the entry still exists, since FinishPress finds it by id.
    FinishPress(pointerId, false);
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;
    }
    Pointer snapshot = it->second;
    // Erased before the exits go out, so handlers already see this pointer as gone; the snapshot
    // keeps the chain alive for the loop.
    _pointers.erase(it);
    snapshot.hit.Reset();
    for (const NodeRef& r : snapshot.hovered) {
        Deliver(r, &Node::PointerExit, false,
                [&](Node* n) { return MakeEvent(pointerId, snapshot, n, Vec2{}); });
    }
}

void EventSystem::CancelAll() {
    DepthGuard guard(_depth);
    // The ids are copied first because PointerLeave erases from the map being walked.
    std::vector<int> ids;
    for (const auto& [id, pointer] : _pointers) {
        (void)pointer;
        ids.push_back(id);
    }
    for (int id : ids) {
        PointerLeave(id);
    }
}

bool EventSystem::Scroll(int pointerId, Vec2 screen, Vec2 notches) {
    DepthGuard guard(_depth);
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) {
        return false;
    }
    // Hit tests on its own and leaves the pointer entries alone, so scrolling neither creates a
    // pointer nor updates its hover.
    Node* receiver = Nearest(HitTest(screen), &Node::HandlesScroll);
    if (receiver == nullptr || !receiver->ActiveInHierarchy()) {
        return false;
    }
    Canvas* canvas = receiver->GetCanvas();
    PointerEvent e;
    e.pointerId = pointerId;
    e.screenPosition = screen;
    e.position = canvas != nullptr ? canvas->ScreenToCanvas(screen) : screen;
    e.target = receiver;
    // Turning the wheel away from the player shows what is above, as a finger pulling the
    // content down would.
    e.scrollDelta = {-notches.x * kScrollUnitsPerNotch, notches.y * kScrollUnitsPerNotch};
    receiver->Scroll(e);
    return true;
}

bool EventSystem::IsPressed(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down;
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.dragging;
}

Node* EventSystem::Hovered(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() ? it->second.hit.Get() : nullptr;
}

Node* EventSystem::Dragged(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() ? it->second.dragged.Get() : nullptr;
}

}  // namespace engine::ui
