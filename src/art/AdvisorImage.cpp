/*
 * Puts AdvisorArt into the UI tree: each draw copies the node's pose, multiplies in the context's
 * alpha and leaves the stored pose alone.
 */
#include "art/AdvisorImage.h"

namespace VorlApp {

AdvisorImage::AdvisorImage(std::string name) : Node(std::move(name)) {}

std::unique_ptr<engine::ui::Node> AdvisorImage::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new AdvisorImage(*this));
}

void AdvisorImage::Draw(engine::ui::DrawContext& context) const {
    AdvisorPose shown = pose;
    shown.alpha *= context.alpha;
    AdvisorArt::Draw(context.list, context.rect, shown);
}

}  // namespace VorlApp
