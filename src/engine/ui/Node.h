#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

class Canvas;

// What a node needs to draw itself: the list, its rectangle in window
// pixels, how many pixels one of its own units is, and the alpha inherited
// from its ancestors (already multiplied with its own).
struct DrawContext {
    DrawList& list;
    Rect rect;
    float unitScale = 1.0f;
    float alpha = 1.0f;
};

// Maps each node of a cloned subtree to its copy, for nodes that refer to
// other nodes of the same subtree.
using CloneMap = std::unordered_map<const Node*, Node*>;

// One element of the retained UI tree. Layout follows anchors in canvas
// units with y growing downward: anchors (0, 0) are the parent's upper-left
// corner and (1, 1) its lower-right corner. A node's rectangle is
// - its anchor box: the parent rectangle between `anchorMin` and `anchorMax`,
// - grown by `sizeDelta`, so a node with equal anchors is `sizeDelta` large,
// - placed so that its `pivot` point sits `anchoredPosition` away from the
//   same point of the anchor box.
// `scale` then scales it and its children around the pivot. A node that a
// layout group places ignores its anchors and position but keeps its scale.
// Children draw after (on top of) their parent, in sibling order.
class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node& operator=(const Node&) = delete;

    // --- tree ---------------------------------------------------------------
    // Makes a child of type T (constructed from `args`) as the last sibling.
    template <class T = Node, class... Args>
    T* CreateChild(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    // Takes ownership of `child` and makes it the last sibling.
    Node* AddChild(std::unique_ptr<Node> child);
    // Removes this node from its parent and hands it back (null for a root).
    std::unique_ptr<Node> Detach();
    // Removes this node from the tree at once (references to it and its
    // children turn null now); the memory is freed at the next safe point
    // (`CollectDestroyed`), so a handler may destroy its own node.
    void Destroy();
    // Frees destroyed nodes; the event system and the canvases call it when
    // no handler is running.
    static void CollectDestroyed();

    Node* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node* Child(int index) const;
    // The first node of this name below this one (depth first), or null.
    Node* Find(std::string_view childName) const;
    // The canvas at the root of this node's tree, or null.
    Canvas* GetCanvas();
    bool IsAncestorOf(const Node* node) const;

    int SiblingIndex() const;
    // Moves this node among its siblings; the index is clamped.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // A deep copy of this node and its children, without a parent. Handlers
    // are copied as they are; references between nodes of the subtree are
    // moved to the copies.
    std::unique_ptr<Node> Clone() const;

    NodeRef Ref() { return NodeRef(this); }

    // --- state --------------------------------------------------------------
    std::string name;
    // An inactive node and everything below it is neither drawn nor hit.
    bool active = true;
    // The node itself can be hit by the pointer.
    bool raycastTarget = false;
    // When false, neither this node nor anything below it can be hit (the
    // pointer goes through to what lies beneath).
    bool blocksRaycasts = true;
    // When false, buttons at or below this node do not react.
    bool interactable = true;
    // Children are drawn and hit only inside this node's rectangle.
    bool clipChildren = false;
    // Multiplies the opacity of this node and everything below it.
    float alpha = 1.0f;

    // --- layout (canvas units) ----------------------------------------------
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};
    // Places the children (unless they ignore layout) when set.
    std::optional<LayoutGroup> layout;
    // A layout group of the parent leaves this node alone.
    bool ignoreLayout = false;

    // Fills the parent, inset by the given distances.
    void SetStretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // A fixed-size node whose anchors and pivot are both `anchor`, e.g.
    // (0, 1) for the lower-left corner.
    void SetFixed(Vec2 anchor, Vec2 position, Vec2 size);

    // True when this node and all its ancestors are active.
    bool ActiveInHierarchy() const;
    // True when this node and all its ancestors are interactable.
    bool InteractableInHierarchy() const;
    // The rectangle in canvas units after the last layout pass (scales of
    // the ancestors included).
    const Rect& WorldRect() const { return _worldRect; }
    // The rectangle in the parent's coordinates before any scale.
    const Rect& LocalRect() const { return _localRect; }

    // --- pointer handlers ---------------------------------------------------
    using Handler = std::function<void(const PointerEvent&)>;
    Handler onPointerEnter;
    Handler onPointerExit;
    Handler onPointerDown;
    Handler onPointerUp;
    Handler onPointerClick;
    Handler onBeginDrag;
    Handler onDrag;
    Handler onEndDrag;
    // `event.dragged` is the node being dragged.
    Handler onDrop;
    // The wheel turned over this node; `event.scrollDelta` says how far.
    Handler onScroll;

    // Whether a press below this node is taken by it (down, up, click).
    virtual bool HandlesPress() const {
        return onPointerDown || onPointerUp || static_cast<bool>(onPointerClick);
    }
    virtual bool HandlesDrag() const {
        return onBeginDrag || onDrag || static_cast<bool>(onEndDrag);
    }
    virtual bool HandlesDrop() const { return static_cast<bool>(onDrop); }
    virtual bool HandlesScroll() const { return static_cast<bool>(onScroll); }

    // Called by the event system; the default runs the handler of the same
    // name. Widgets override them to keep their own state.
    virtual void PointerEnter(const PointerEvent& e) { Run(onPointerEnter, e); }
    virtual void PointerExit(const PointerEvent& e) { Run(onPointerExit, e); }
    virtual void PointerDown(const PointerEvent& e) { Run(onPointerDown, e); }
    virtual void PointerUp(const PointerEvent& e) { Run(onPointerUp, e); }
    virtual void PointerClick(const PointerEvent& e) { Run(onPointerClick, e); }
    virtual void BeginDrag(const PointerEvent& e) { Run(onBeginDrag, e); }
    virtual void Drag(const PointerEvent& e) { Run(onDrag, e); }
    virtual void EndDrag(const PointerEvent& e) { Run(onEndDrag, e); }
    virtual void Drop(const PointerEvent& e) { Run(onDrop, e); }
    virtual void Scroll(const PointerEvent& e) { Run(onScroll, e); }

    // --- frame --------------------------------------------------------------
    // Lays out this node inside `parentRect` (in the parent's coordinates)
    // unless a layout group already placed it, then its children.
    void UpdateLayout(const Rect& parentRect, Vec2 parentScale, Vec2 parentOffset,
                      const Rect* placed = nullptr);
    // Draws this node and its children into the list (canvas units are
    // turned into pixels with `pixelsPerUnit`).
    void DrawTree(DrawList& list, float pixelsPerUnit, float inheritedAlpha) const;
    // The topmost raycast target at `point` (canvas units) in this subtree.
    Node* HitTest(Vec2 point) const;

protected:
    // Copies the properties, not the place in a tree nor the children.
    Node(const Node& other);
    // Each drawable type draws its own graphic here.
    virtual void Draw(DrawContext& context) const { (void)context; }
    virtual std::unique_ptr<Node> CloneSelf() const;
    // Moves references to nodes of a cloned subtree to their copies.
    virtual void RemapAfterClone(const CloneMap& map) { (void)map; }
    // The copy of `node` in a cloned subtree, or `node` itself when it lies outside it.
    template <class T>
    static T* Remapped(T* node, const CloneMap& map) {
        auto it = map.find(node);
        return it != map.end() ? static_cast<T*>(it->second) : node;
    }
    // Runs a copy of the handler, so the handler may replace or destroy it.
    static void Run(const Handler& handler, const PointerEvent& e) {
        if (handler) {
            Handler copy = handler;
            copy(e);
        }
    }

private:
    friend class NodeRef;
    void MarkDestroyed();
    Node* HitTestClipped(Vec2 point, const Rect* clip) const;
    static std::vector<std::unique_ptr<Node>>& Graveyard();

    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::shared_ptr<Node*> _self;
    Rect _localRect;
    Rect _worldRect;
    // Maps this node's own coordinates to canvas units: offset + scale * p.
    Vec2 _worldScale{1.0f, 1.0f};
    Vec2 _worldOffset;
};

}  // namespace engine::ui
