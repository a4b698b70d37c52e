#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/BattleSnapshot.h"
#include "balancing/StageBalancing.h"
#include "balancing/UnitType.h"
#include "engine/RenderTarget.h"
#include "engine/Vector.h"
#include "engine/ui/Node.h"

namespace engine {
class DrawList;
}  // namespace engine

namespace VorlApp {

// The battle area at the top of the battle screen: the backdrop of the current stage's
// environment and, while a battle runs, the live fight (`live`): every unit on its formation
// slot, dying units fading, projectiles and effect glows. The units' health bars and the
// floating numbers are the HUD's, drawn over the area through the same projection
// (FieldToArea). Without a running battle it shows the Jellies of the spawn slots standing in
// formation on the left and the Bots of the encounter waiting on the right.
class BattleAreaView : public engine::ui::Node {
public:
    struct Fighter {
        int level = 1;
        bool dead = false;
    };

    // What the quality level spends on effects: how many effect glows play at once (the
    // newest), and whether shots and effects get their soft halo pass.
    struct Detail {
        int maxGlows = 0;
        bool halos = true;
        // Particles each effect throws (its own count scaled to this share of the most).
        float particles = 1.0f;
    };
    // Low 0 .. Ultra 3 (values beyond are clamped).
    static Detail DetailFor(int qualityLevel);

    explicit BattleAreaView(std::string name = "BattleArea");

    // The graphics quality level, Low 0 .. Ultra 3.
    int qualityLevel = 3;

    Environment environment = Environment::Lab;
    // How often the stages have gone round the environments before this one (a later lap is
    // drawn after dark or at sunset).
    int environmentLap = 0;
    // An ad boost runs: warm motes stream up around the fighting Jellies.
    bool boosted = false;
    // Seconds; moves the scenery and the idle bounce.
    float time = 0.0f;
    std::vector<Fighter> jellies;
    std::vector<UnitType> bots;
    // 0..1 while a Jelly is dragged from the reserve (1 over a spawn slot): the formation
    // place it would take in the fight is marked, if one is free.
    float dropHighlight = 0.0f;
    // The running fight; none shows the waiting line-up above.
    std::optional<BattleSnapshot> live;
    // Where the coins fly to: the gold counter's coin, in canvas pixels (none: the area's
    // upper left corner).
    std::optional<engine::ui::Vec2> coinTarget;
    // Where a flying coin is drawn (pixels): from its spot on the battlefield up and over to
    // the target, on a curve, faster towards the end.
    static engine::ui::Vec2 CoinFlightPoint(engine::ui::Vec2 from, engine::ui::Vec2 to,
                                            float share);
    // The scenery and the units each show through their raw image: the render target the UI
    // root picks for the quality level (none: drawn straight onto the screen).
    // Shared, so that the UI root, in a scene of its own, finds out when the view has gone.
    std::shared_ptr<engine::RawImage> environmentImage = std::make_shared<engine::RawImage>();
    std::shared_ptr<engine::RawImage> unitsImage = std::make_shared<engine::RawImage>();

    // Where the Jelly of formation place `index` of `count` stands (pixels in `area`).
    static engine::ui::Rect JellyBox(const engine::ui::Rect& area, int index, int count);

    // Battlefield to area pixels: the middle of the area is x = 0. The formations are only a
    // few units deep while their fronts stand far apart, so the gap between the fronts is
    // drawn narrow and each formation wide; what stands beyond a formation's back (the Bot line
    // marching in) is drawn at the gap's scale, so the march comes in from beyond the edge.
    // z (depth) lifts the back row; y lifts along the up axis. The point returned is where a
    // unit's feet stand.
    static engine::ui::Vec2 FieldToArea(const engine::ui::Rect& area, const BattleSnapshot& battle,
                                        engine::Vector3 point);
    // The battlefield point (on the plane z = 0, y = 0) under an area pixel: what a press on
    // the area aims at.
    static engine::Vector3 AreaToField(const engine::ui::Rect& area, const BattleSnapshot& battle,
                                       engine::ui::Vec2 pixel);
    // The area as the battle camera frames it: where the scenery is drawn (it covers `area`).
    static engine::ui::Rect FramedArea(const engine::ui::Rect& area, const BattleSnapshot& battle);
    // The box a fighter's picture is drawn in (pixels), standing on its mapped feet point.
    static engine::ui::Rect FighterBox(const engine::ui::Rect& area, const BattleSnapshot& battle,
                                       const BattleSnapshot::Fighter& fighter);

protected:
    BattleAreaView(const BattleAreaView&) = default;
    void DrawLineUp(engine::ui::DrawContext& context) const;
    void DrawLive(engine::ui::DrawContext& context, const BattleSnapshot& battle) const;
    // The place a dragged Jelly would take: a glowing spot where its feet would stand.
    void DrawDropSpot(engine::ui::DrawContext& context) const;
    static void DrawBoostMotes(engine::DrawList& list, const engine::ui::Rect& box, float time,
                               int seed, float alpha, const Detail& detail);
    // The coins the Bots dropped, lying and on their way to the gold counter.
    void DrawCoins(engine::ui::DrawContext& context, const BattleSnapshot& battle) const;
    void DrawScenery(engine::DrawList& list, const engine::ui::Rect& r) const;
    void Draw(engine::ui::DrawContext& context) const override;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
};

}  // namespace VorlApp
