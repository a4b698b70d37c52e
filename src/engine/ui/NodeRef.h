#pragma once

#include <memory>

namespace engine::ui {

class Node;

// A reference to a node that turns null when the node is destroyed, so that
// input state kept across frames (hovered, pressed, dragged) never points at
// freed memory.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* node);

    Node* Get() const { return _cell ? *_cell : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _cell.reset(); }

    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<Node*> _cell;
};

}  // namespace engine::ui
