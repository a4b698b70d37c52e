#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Node.h"

namespace VorlApp {

struct UI;

// A red glow around the battle while the Jellies are in trouble: all of them low, or enough of
// them knocked out while the rest are hurt. It fades in and out.
class UILowHealthGlow : public engine::ui::Node {
public:
    explicit UILowHealthGlow(std::string name = "LowHealthGlow");

    // Every Jelly below this share shows the glow.
    float LowHealthAll = 0.25f;
    // With enough Jellies knocked out, every Jelly below this share shows it.
    float LowHealthOne = 0.5f;
    // How many knocked-out Jellies count as enough, by the number of Jellies in the battle
    // (the last entry for more).
    std::vector<int> DeadJellyCount = {0, 1, 1, 2, 2, 3, 3, 4};

    // Reads the Jellies' health shares; `deltaSeconds` fades the glow.
    void Update(const UI& ui, float deltaSeconds);
    // The rule itself: whether `shares` (one per Jelly in battle) call for the glow.
    bool ShouldShow(const std::vector<float>& shares) const;

    bool Show() const { return _show; }
    // 0 hidden .. 1 fully shown.
    float Level() const { return _level; }

protected:
    UILowHealthGlow(const UILowHealthGlow&) = default;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;

private:
    bool _show = false;
    float _level = 0.0f;
    float _time = 0.0f;
};

}  // namespace VorlApp
