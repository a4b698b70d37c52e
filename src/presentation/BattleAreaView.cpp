/*
 * Paints the battle area in layers: backdrop, Jellies, Bots, then the drop glow on top, all but
 * the backdrop inside a clip set here. Places and sizes are shares of the area, so the formation
 * scales with it, and Draw takes each Jelly's box from JellyBox. The idle motion keeps no state;
 * it is computed from time on each draw.
 */
#include "presentation/BattleAreaView.h"

#include <algorithm>
#include <cmath>

#include "presentation/BattleBackdrop.h"
#include "presentation/BotArt.h"
#include "presentation/JellyArt.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Rect;

// Formation places, front first: a wedge facing the Bots.
struct Place {
    float x;      // share of the left half's width
    float depth;  // 0 front row .. 1 back row
};
constexpr Place kPlaces[] = {{0.84f, 0.4f}, {0.56f, 0.0f}, {0.56f, 0.9f}, {0.28f, 0.35f},
                             {0.28f, 1.0f}, {0.04f, 0.1f}, {0.04f, 0.8f}};

}  // namespace

BattleAreaView::BattleAreaView(std::string name) : Node(std::move(name)) {}

std::unique_ptr<engine::ui::Node> BattleAreaView::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new BattleAreaView(*this));
}

Rect BattleAreaView::JellyBox(const Rect& area, int index, int count) {
    (void)count;
    // An index outside 0..6 is pulled to the nearest end of the table instead of reading past it.
    const Place& p = kPlaces[static_cast<size_t>(std::clamp(index, 0, 6))];
    float ground = BattleBackdrop::GroundY(area);
    // Places farther back are drawn smaller: at height 400, depth 0 gives 108 and depth 1 gives
    // 88.
    float size = area.height * (0.27f - 0.05f * p.depth);
    float x = area.x + area.width * 0.5f * p.x + area.width * 0.04f;
    // Depth also moves the feet up the screen: at height 400, depth 0 stands 12 below the ground
    // line and depth 1 stands 28 above it.
    float feet = ground + area.height * 0.1f * (0.5f - p.depth) - area.height * 0.02f;
    return {x - size * 0.5f, feet - size, size, size};
}

void BattleAreaView::Draw(engine::ui::DrawContext& context) const {
    engine::DrawList& list = context.list;
    const Rect& r = context.rect;
    BattleBackdrop::Draw(list, r, environment, time);
    list.PushClip(r);

    // Back rows first, so the front ones stand before them.
    int count = static_cast<int>(std::min<size_t>(jellies.size(), 7));
    // Holds at most seven indices, one per place, so the comparator stays within kPlaces; further
    // Jellies are not drawn.
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return kPlaces[a].depth > kPlaces[b].depth; });
    for (int i : order) {
        const Fighter& f = jellies[static_cast<size_t>(i)];
        Rect box = JellyBox(r, i, count);
        JellyPose pose;
        // The offset per index keeps the Jellies from bouncing in unison.
        float phase = time * 3.1f + static_cast<float>(i) * 1.3f;
        // The negative half of the sine is cut off, so a living Jelly rests on the ground for half
        // of each cycle.
        pose.lift = f.dead ? 0.0f : std::max(0.0f, std::sin(phase)) * 0.12f;
        pose.squash = f.dead ? 0.3f : 0.12f * std::cos(phase * 2.0f);
        pose.wobble = phase;
        pose.look = 1.0f;
        pose.dead = f.dead;
        pose.alpha = context.alpha;
        // Blink is 1 for the last 0.15 of every 4 units of phase, about 0.05 s in every 1.3 s.
        pose.blink = std::fmod(phase, 4.0f) > 3.85f ? 1.0f : 0.0f;
        JellyArt::Draw(list, box, f.level, pose);
    }

    float ground = BattleBackdrop::GroundY(r);
    for (size_t i = 0; i < bots.size() && i < 3; ++i) {
        float size = r.height * (bots[i] == UnitType::Robot_Boss_1 ? 0.36f : 0.24f);
        // Centres step inwards from the right edge: at width 1000 they lie 100, 230 and 360 away
        // from it.
        float x = r.Right() - r.width * (0.1f + 0.13f * static_cast<float>(i));
        float feet = ground + r.height * (i % 2 == 0 ? 0.02f : -0.03f);
        BotPose pose;
        pose.phase = time * 2.0f + static_cast<float>(i);
        pose.alpha = context.alpha;
        BotArt::Draw(list, {x - size * 0.5f, feet - size, size, size}, bots[i], pose);
    }

    if (dropHighlight > 0.0f) {
        Rect zone{r.x + 6, r.y + 6, r.width * 0.5f - 12, r.height - 12};
        list.FillRect(zone, Color::FromHex(0xFFE46B30).Faded(dropHighlight * context.alpha), 18);
        list.OutlineRect(zone, Color::FromHex(0xFFE46BFF).Faded(dropHighlight * context.alpha), 3,
                         18);
    }
    list.PopClip();
}

}  // namespace VorlApp
