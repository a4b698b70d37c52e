#pragma once

#include <string>

#include "engine/ui/Image.h"

namespace engine::ui {

// An image drawn only in part, for progress bars, countdowns and meters.
class FilledImage : public Image {
public:
    enum class Method { Horizontal, Vertical, Radial };
    // Horizontal: Start is the left edge. Vertical: Start is the bottom edge,
    // so a bar fills upward. Radial: the sweep starts at the top either way,
    // and `clockwise` tells its direction.
    enum class Origin { Start, End };

    explicit FilledImage(std::string name = {}, Color color = Color::White());

    // Clamped to [0, 1] when drawn.
    float fillAmount = 1.0f;
    Method method = Method::Horizontal;
    Origin origin = Origin::Start;
    bool clockwise = true;

    // The filled part of `rect` for the linear methods.
    Rect FilledRect(const Rect& rect) const;

protected:
    FilledImage(const FilledImage&) = default;
    void Draw(DrawContext& context) const override;
    std::unique_ptr<Node> CloneSelf() const override;
};

}  // namespace engine::ui
