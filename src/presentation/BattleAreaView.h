#pragma once

#include <memory>
#include <string>
#include <vector>

#include "balancing/StageBalancing.h"
#include "balancing/UnitType.h"
#include "engine/ui/Node.h"

namespace VorlApp {

// The battle area at the top of the battle screen: the backdrop of the current stage's
// environment, the Jellies of the spawn slots standing in formation on the left, and the Bots
// of the encounter waiting on the right.
class BattleAreaView : public engine::ui::Node {
public:
    struct Fighter {
        int level = 1;
        bool dead = false;
    };

    explicit BattleAreaView(std::string name = "BattleArea");

    Environment environment = Environment::Lab;
    // Seconds; moves the scenery and the idle bounce.
    float time = 0.0f;
    std::vector<Fighter> jellies;
    std::vector<UnitType> bots;
    // 0..1: the drop zone glows while a Jelly is dragged over it.
    float dropHighlight = 0.0f;

    // Where the Jelly of formation place `index` of `count` stands (pixels in `area`).
    static engine::ui::Rect JellyBox(const engine::ui::Rect& area, int index, int count);

protected:
    BattleAreaView(const BattleAreaView&) = default;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
};

}  // namespace VorlApp
