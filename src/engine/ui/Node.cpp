/*
 * Implements the tree that owns the UI nodes and the passes that run over it. Each parent owns its
 * children, while `_parent` is a plain back pointer kept in step by AddChild and Detach.
 * UpdateLayout must run before DrawTree and HitTest, since both read the `_worldRect` it stores.
 * Destroyed nodes leave the tree at once but wait in a shared list until CollectDestroyed, so code
 * still running on them stays valid. References see the destruction through the `_self` cell,
 * which is cleared before the memory goes.
 */
#include "engine/ui/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
Rect ScaleRect(const Rect& r, float s) {
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}
}  // namespace

Node::Node(std::string nodeName)
    : name(std::move(nodeName)), _self(std::make_shared<Node*>(this)) {}

// The copy gets a `_self` cell of its own. With a shared one, destroying the copy would turn
// references to the original null.
Node::Node(const Node& other)
    : name(other.name),
      active(other.active),
      raycastTarget(other.raycastTarget),
      blocksRaycasts(other.blocksRaycasts),
      interactable(other.interactable),
      clipChildren(other.clipChildren),
      alpha(other.alpha),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      scale(other.scale),
      layout(other.layout),
      ignoreLayout(other.ignoreLayout),
      onPointerEnter(other.onPointerEnter),
      onPointerExit(other.onPointerExit),
      onPointerDown(other.onPointerDown),
      onPointerUp(other.onPointerUp),
      onPointerClick(other.onPointerClick),
      onBeginDrag(other.onBeginDrag),
      onDrag(other.onDrag),
      onEndDrag(other.onEndDrag),
      onDrop(other.onDrop),
      _self(std::make_shared<Node*>(this)),
      _localRect(other._localRect),
      _worldRect(other._worldRect),
      _worldScale(other._worldScale),
      _worldOffset(other._worldOffset) {}

Node::~Node() {
    *_self = nullptr;
}

std::vector<std::unique_ptr<Node>>& Node::Graveyard() {
    static std::vector<std::unique_ptr<Node>> graveyard;
    return graveyard;
}

// Returns the added child, or null when `child` is null or refused. A refused subtree is given up:
// references to it turn null and the caller does not get it back.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) {
        return nullptr;
    }
    // Accepting an ancestor would close a loop of ownership and make every walk up the parents
    // endless.
    if (child->IsAncestorOf(this) || child.get() == this) {
        LogError("Node::AddChild > '" + child->name + "' cannot become a child of its own child.");
        // This node lies inside the refused subtree: free it only later.
        child->MarkDestroyed();
        Graveyard().push_back(std::move(child));
        return nullptr;
    }
    child->_parent = this;
    _children.push_back(std::move(child));
    return _children.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    if (_parent == nullptr) {
        return nullptr;
    }
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    // Ownership is moved out before the erase, which would otherwise free this node while its own
    // method runs.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

// Clears the cells of the whole subtree, because the descendants stay allocated with their parent
// and references to them would otherwise still resolve.
void Node::MarkDestroyed() {
    *_self = nullptr;
    for (auto& child : _children) {
        child->MarkDestroyed();
    }
}

void Node::Destroy() {
    // A root is held by someone else's pointer, so putting it in the list as well would free it
    // twice.
    if (_parent == nullptr) {
        LogWarning("Node::Destroy > '" + name + "' has no parent; its owner frees it.");
        return;
    }
    MarkDestroyed();
    Graveyard().push_back(Detach());
}

void Node::CollectDestroyed() {
    // Freeing may run destructors that destroy more nodes; take the list first.
    auto dead = std::move(Graveyard());
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Nodes destroyed
    // while `dead` is cleared land in this list and wait for the next call.
    Graveyard().clear();
    dead.clear();
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)].get();
}

// Tests a child, then everything below it, before the next sibling; this node's own name is not
// tested. Inactive nodes are found too.
Node* Node::Find(std::string_view childName) const {
    for (const auto& child : _children) {
        if (child->name == childName) {
            return child.get();
        }
        if (Node* found = child->Find(childName)) {
            return found;
        }
    }
    return nullptr;
}

Canvas* Node::GetCanvas() {
    Node* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return dynamic_cast<Canvas*>(root);
}

bool Node::IsAncestorOf(const Node* node) const {
    // Starts at the parent, so a node is not its own ancestor, and null gives false.
    for (const Node* n = node != nullptr ? node->_parent : nullptr; n != nullptr; n = n->_parent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

int Node::SiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    std::unique_ptr<Node> self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // `to` is the final position, so it needs no correction after the erase: moving A to 2 in A,
    // B, C leaves B, C, and inserting at 2 gives B, C, A.
    siblings.insert(siblings.begin() + to, std::move(self));
}

std::unique_ptr<Node> Node::CloneSelf() const {
    return std::unique_ptr<Node>(new Node(*this));
}

// Works in two passes: the first copies the nodes and records each pair, the second lets the
// copies redirect their references. Remapping during the first pass would miss nodes not yet
// copied.
std::unique_ptr<Node> Node::Clone() const {
    CloneMap map;
    // A named `std::function`, so that the lambda can call itself.
    std::function<std::unique_ptr<Node>(const Node&)> copy = [&](const Node& original) {
        std::unique_ptr<Node> clone = original.CloneSelf();
        map[&original] = clone.get();
        for (const auto& child : original._children) {
            clone->AddChild(copy(*child));
        }
        return clone;
    };
    std::unique_ptr<Node> root = copy(*this);
    for (auto& [original, clone] : map) {
        (void)original;
        clone->RemapAfterClone(map);
    }
    return root;
}

void Node::SetStretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 200 wide, the width is 200 - 40 = 160 and the centre
    // moves from 100 to 90, so the node spans 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void Node::SetFixed(Vec2 anchor, Vec2 position, Vec2 size) {
    // Sharing one point makes `position` the distance between matching corners: anchor (1, 1) with
    // position (-10, -10) keeps the lower-right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (!n->active) {
            return false;
        }
    }
    return true;
}

bool Node::InteractableInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (!n->interactable) {
            return false;
        }
    }
    return true;
}

void Node::UpdateLayout(const Rect& parentRect, Vec2 parentScale, Vec2 parentOffset,
                        const Rect* placed) {
    if (placed != nullptr) {
        _localRect = *placed;
    } else {
        // For a parent from 0 to 200, anchors and pivot at 0.5, position 10 and size 100, the box
        // shrinks to the point 100, the pivot lands on 110 and the left edge on 60.
        Vec2 boxMin = parentRect.Position() + anchorMin * parentRect.Size();
        Vec2 boxMax = parentRect.Position() + anchorMax * parentRect.Size();
        Vec2 size = (boxMax - boxMin) + sizeDelta;
        Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
        Vec2 topLeft = pivotPoint - size * pivot;
        _localRect = {topLeft.x, topLeft.y, size.x, size.y};
    }
    Vec2 pivotPoint = _localRect.Position() + _localRect.Size() * pivot;
    _worldScale = parentScale * scale;
    // Chosen so that the pivot maps to the same point as without this node's scale. With pivot 50
    // and scale 2 in an unscaled parent the offset is -50, so edges 0 and 100 become -50 and 150.
    _worldOffset = parentOffset + parentScale * (pivotPoint - pivotPoint * scale);
    Vec2 a = _worldOffset + _worldScale * _localRect.Position();
    Vec2 b = _worldOffset + _worldScale * (_localRect.Position() + _localRect.Size());
    // A negative scale swaps the two corners, so they are sorted to keep width and height from
    // going negative.
    _worldRect = Rect::FromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                 std::max(a.y, b.y));

    if (!layout) {
        for (auto& child : _children) {
            // Children get the unscaled rectangle; scale reaches them only through `_worldScale`
            // and `_worldOffset`, so it is not applied twice.
            child->UpdateLayout(_localRect, _worldScale, _worldOffset);
        }
        return;
    }
    std::vector<Node*> arranged;
    std::vector<Vec2> sizes;
    for (auto& child : _children) {
        if (child->active && !child->ignoreLayout) {
            arranged.push_back(child.get());
            // The group reads `sizeDelta` as the child's own size, whatever its anchors are.
            sizes.push_back(child->sizeDelta);
        }
    }
    std::vector<Rect> rects = layout->Arrange(_localRect, sizes);
    size_t next = 0;
    for (auto& child : _children) {
        // Both loops run in sibling order, so comparing with the next arranged node is enough.
        // Inactive children and those that ignore the layout are still placed by their anchors.
        if (next < arranged.size() && child.get() == arranged[next]) {
            child->UpdateLayout(_localRect, _worldScale, _worldOffset, &rects[next]);
            ++next;
        } else {
            child->UpdateLayout(_localRect, _worldScale, _worldOffset);
        }
    }
}

void Node::DrawTree(DrawList& list, float pixelsPerUnit, float inheritedAlpha) const {
    if (!active) {
        return;
    }
    float a = inheritedAlpha * std::clamp(alpha, 0.0f, 1.0f);
    if (!(a > 0.0f)) {
        return;  // fully transparent: nothing below can show
    }
    // Text sizes, radii and outlines need a single factor, so the smaller axis is taken: scale (2,
    // -1) at 1.5 pixels per unit gives 1.5.
    DrawContext context{list, ScaleRect(_worldRect, pixelsPerUnit),
                        pixelsPerUnit * std::min(std::abs(_worldScale.x), std::abs(_worldScale.y)),
                        a};
    Draw(context);
    if (_children.empty()) {
        return;
    }
    // Pushed after this node's own drawing, so only the children are clipped, and popped below to
    // keep the list's clip stack balanced.
    if (clipChildren) {
        list.PushClip(context.rect);
    }
    for (const auto& child : _children) {
        child->DrawTree(list, pixelsPerUnit, a);
    }
    if (clipChildren) {
        list.PopClip();
    }
}

Node* Node::HitTest(Vec2 point) const {
    return HitTestClipped(point, nullptr);
}

Node* Node::HitTestClipped(Vec2 point, const Rect* clip) const {
    if (!active || !blocksRaycasts) {
        return nullptr;
    }
    Rect childClip;
    const Rect* clipForChildren = clip;
    if (clipChildren) {
        // Nested clips narrow each other. `childClip` lives in this call, which outlasts the
        // recursion that holds a pointer to it.
        childClip = clip != nullptr ? clip->Intersect(_worldRect) : _worldRect;
        clipForChildren = &childClip;
    }
    // Walks backwards and before testing this node, the reverse of the drawing order, so what is
    // drawn on top is hit first. A child outside this node's rectangle can still be hit unless
    // children are clipped.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (Node* hit = (*it)->HitTestClipped(point, clipForChildren)) {
            return hit;
        }
    }
    // Tests against the ancestors' clip, not the one made for the children.
    if (raycastTarget && _worldRect.Contains(point) && (clip == nullptr || clip->Contains(point))) {
        return const_cast<Node*>(this);
    }
    return nullptr;
}

}  // namespace engine::ui
