#pragma once

#include <memory>
#include <string>

#include "art/AdvisorArt.h"
#include "engine/ui/Node.h"

namespace VorlApp {

// A node of the UI tree that draws the tutorial advisor over its rectangle.
class AdvisorImage : public engine::ui::Node {
public:
    explicit AdvisorImage(std::string name = {});

    AdvisorPose pose;

protected:
    AdvisorImage(const AdvisorImage&) = default;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
};

}  // namespace VorlApp
