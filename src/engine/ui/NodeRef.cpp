/*
 * Binds a reference to the cell its node shares with all its references; a null node leaves the
 * reference empty.
 */
#include "engine/ui/NodeRef.h"

#include "engine/ui/Node.h"

namespace engine::ui {

NodeRef::NodeRef(Node* node) {
    if (node != nullptr) {
        _cell = node->_self;
    }
}

}  // namespace engine::ui
