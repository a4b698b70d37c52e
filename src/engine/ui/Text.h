#pragma once

#include <string>

#include "engine/DrawList.h"
#include "engine/ui/Node.h"

namespace engine::ui {

// A text in the node's rectangle. Sizes in `style` (font size, auto-size
// range) are canvas units. Not a raycast target by default, so a label does
// not keep the pointer from the button below it.
class Text : public Node {
public:
    explicit Text(std::string name = {}, std::string text = {});

    std::string text;
    TextStyle style;

protected:
    Text(const Text&) = default;
    void Draw(DrawContext& context) const override;
    std::unique_ptr<Node> CloneSelf() const override;
};

}  // namespace engine::ui
