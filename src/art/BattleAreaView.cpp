/*
 * Draws the battle area in two forms: a live snapshot of a battle when one is set, otherwise a
 * line-up of waiting Jellies and Bots. Draw lays the scenery first, then the units, then the drop
 * spot, and can send scenery and units to separate render targets. For a battle, FieldToArea turns
 * field positions into pixels in two steps, a piecewise resting projection and then the camera's
 * zoom and shift; AreaToField undoes them in reverse. Fighters, shots, effects and coins all go
 * through this mapping, so they stay in register as the camera moves.
 */
#include "art/BattleAreaView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "art/BattleBackdrop.h"
#include "art/BotArt.h"
#include "art/EffectParticles.h"
#include "art/IconArt.h"
#include "art/JellyArt.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Rect;

// Formation places, front first: a wedge facing the Bots.
struct Place {
    float x;      // share of the left half's width
    float depth;  // 0 front row .. 1 back row
};
// Index i in jellies stands at place i. The clamp in JellyBox and the limit of 7 in DrawLineUp and
// DrawDropSpot depend on this length.
constexpr Place kPlaces[] = {{0.84f, 0.4f}, {0.56f, 0.0f}, {0.56f, 0.9f}, {0.28f, 0.35f},
                             {0.28f, 1.0f}, {0.04f, 0.1f}, {0.04f, 0.8f}};

}  // namespace

BattleAreaView::BattleAreaView(std::string name) : Node(std::move(name)) {}

std::unique_ptr<engine::ui::Node> BattleAreaView::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new BattleAreaView(*this));
}

// The count is ignored, so a Jelly keeps its place when others join. In an area 1000 wide, index 0
// is centred at 500 * 0.84 + 40 = 460 from the left edge, just short of the middle.
Rect BattleAreaView::JellyBox(const Rect& area, int index, int count) {
    (void)count;
    const Place& p = kPlaces[static_cast<size_t>(std::clamp(index, 0, 6))];
    float ground = BattleBackdrop::GroundY(area);
    float size = area.height * (0.27f - 0.05f * p.depth);
    float x = area.x + area.width * 0.5f * p.x + area.width * 0.04f;
    // Feet go from 3% of the area's height below the ground line in the front row to 7% above it
    // at depth 1, which reads as distance.
    float feet = ground + area.height * 0.1f * (0.5f - p.depth) - area.height * 0.02f;
    return {x - size * 0.5f, feet - size, size, size};
}

void BattleAreaView::Draw(engine::ui::DrawContext& context) const {
    engine::DrawList& list = context.list;
    const Rect& r = context.rect;
    // With a texture the scenery goes into that image, without one straight to the list. Only the
    // texture is tested, so environmentImage itself must not be null; the same holds for
    // unitsImage.
    if (environmentImage->texture != nullptr) {
        list.PushRenderTarget(*environmentImage->texture, r);
    }
    DrawScenery(list, r);
    if (environmentImage->texture != nullptr) {
        list.PopRenderTarget();
    }
    // Clip and render target are nested, so they are closed in reverse order: target first, clip
    // last.
    list.PushClip(r);
    if (unitsImage->texture != nullptr) {
        list.PushRenderTarget(*unitsImage->texture, r);
    }
    if (live) {
        DrawLive(context, *live);
    } else {
        DrawLineUp(context);
    }
    if (unitsImage->texture != nullptr) {
        list.PopRenderTarget();
    }
    // Comes after the units' target is popped, so the highlight is not part of that image.
    if (dropHighlight > 0.0f) {
        DrawDropSpot(context);
    }
    list.PopClip();
}

BattleAreaView::Detail BattleAreaView::DetailFor(int qualityLevel) {
    // Columns: the most glows shown, whether halos are drawn, and the share of particles kept.
    // Levels outside 0..3 take the nearest row.
    static constexpr Detail kDetails[] = {
        {8, false, 0.25f}, {16, true, 0.5f}, {32, true, 0.75f}, {64, true, 1.0f}};
    return kDetails[std::clamp(qualityLevel, 0, 3)];
}

void BattleAreaView::DrawScenery(engine::DrawList& list, const Rect& r) const {
    // The scenery moves with the battle camera; zoomed in, it still covers the whole area.
    const Rect framed = live ? FramedArea(r, *live) : r;
    // Height need not be compared: FramedArea scales both sides by one zoom, so height changes
    // only along with width.
    const bool moved = framed.x != r.x || framed.y != r.y || framed.width != r.width;
    if (moved) {
        // Draw calls this before its own clip, so a zoomed backdrop would spill past the area
        // without one here.
        list.PushClip(r);
    }
    BattleBackdrop::Draw(list, framed, environment, time, environmentLap);
    if (moved) {
        list.PopClip();
    }
}

void BattleAreaView::DrawDropSpot(engine::ui::DrawContext& context) const {
    const Rect& r = context.rect;
    // The first free place of the formation, as a Jelly's box standing there.
    std::optional<Rect> box;
    if (live) {
        size_t standing = 0;
        for (const auto& f : live->fighters) {
            // Everyone who is not an enemy counts, knocked out or not, and the number doubles as
            // the index of the next place.
            standing += f.enemy ? 0 : 1;
        }
        if (standing < live->jellyPlaces.size()) {
            BattleSnapshot::Fighter jelly;
            // Only the position is set; FighterBox also reads type and boss, so their defaults
            // decide the size of the spot.
            jelly.position = live->jellyPlaces[standing];
            box = FighterBox(r, *live, jelly);
        }
    } else if (jellies.size() < 7) {
        const int count = static_cast<int>(jellies.size());
        box = JellyBox(r, count, count + 1);
    }
    // Stays empty when the formation is full, and then nothing is drawn.
    if (!box) {
        return;
    }
    engine::DrawList& list = context.list;
    const float a = std::clamp(dropHighlight, 0.0f, 1.0f) * context.alpha;
    const float pulse = 0.5f + 0.5f * std::sin(time * 6.0f);
    const Color glow = Color::FromHex(0xFFE46BFF);
    // A spot of light on the ground where its feet would stand, and a ring over it.
    const float w = box->width * (0.9f + 0.08f * pulse);
    const float h = box->height * 0.22f;
    const Rect ground{box->Center().x - w * 0.5f, box->Bottom() - h * 0.6f, w, h};
    list.FillEllipse(ground, glow.Faded((0.25f + 0.15f * pulse) * a));
    list.OutlineEllipse(ground, glow.Faded(0.9f * a), 2.5f);
    // A soft "+" above the spot: one more fighter here.
    const float s = box->width * 0.14f;
    const engine::ui::Vec2 c{box->Center().x, box->y + box->height * 0.45f};
    list.FillRect({c.x - s, c.y - s * 0.22f, s * 2, s * 0.44f}, glow.Faded(0.8f * a), s * 0.2f);
    list.FillRect({c.x - s * 0.22f, c.y - s, s * 0.44f, s * 2}, glow.Faded(0.8f * a), s * 0.2f);
}

void BattleAreaView::DrawLineUp(engine::ui::DrawContext& context) const {
    engine::DrawList& list = context.list;
    const Rect& r = context.rect;

    // Back rows first, so the front ones stand before them.
    int count = static_cast<int>(std::min<size_t>(jellies.size(), 7));
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    // Indices are sorted, not the Jellies, because the index also picks the place and the phase.
    // With seven the order is 4, 2, 6, 0, 3, 5, 1; the depths all differ, so the unstable sort has
    // no ties to shuffle.
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return kPlaces[a].depth > kPlaces[b].depth; });
    for (int i : order) {
        const Fighter& f = jellies[static_cast<size_t>(i)];
        Rect box = JellyBox(r, i, count);
        JellyPose pose;
        float phase = time * 3.1f + static_cast<float>(i) * 1.3f;
        pose.lift = f.dead ? 0.0f : std::max(0.0f, std::sin(phase)) * 0.12f;
        pose.squash = f.dead ? 0.3f : 0.12f * std::cos(phase * 2.0f);
        pose.wobble = phase;
        pose.look = 1.0f;
        pose.dead = f.dead;
        pose.alpha = context.alpha;
        pose.blink = std::fmod(phase, 4.0f) > 3.85f ? 1.0f : 0.0f;
        JellyArt::Draw(list, box, f.level, pose);
    }

    float ground = BattleBackdrop::GroundY(r);
    for (size_t i = 0; i < bots.size() && i < 3; ++i) {
        float size = r.height * (bots[i] == UnitType::Robot_Boss_1 ? 0.36f : 0.24f);
        float x = r.Right() - r.width * (0.1f + 0.13f * static_cast<float>(i));
        float feet = ground + r.height * (i % 2 == 0 ? 0.02f : -0.03f);
        BotPose pose;
        pose.phase = time * 2.0f + static_cast<float>(i);
        pose.alpha = context.alpha;
        BotArt::Draw(list, {x - size * 0.5f, feet - size, size, size}, bots[i], pose);
    }
}

}  // namespace VorlApp

namespace VorlApp {

namespace {

// Shares of the area's width: from the middle to a formation's front, and the formation's own
// depth (the back rank stands near the edge).
constexpr float kGapShare = 0.15f;
// Added to kGapShare this puts a back rank 40% of the width from the middle, a tenth of the width
// from the edge.
constexpr float kDepthShare = 0.25f;
// The Bot line's march covers this share of the width, so it starts beyond the edge.
constexpr float kMarchShare = 0.6f;
// Shares of the area's height: how much the back row stands higher, and the feet of the front
// row below the ground line (the units stand on the road, not on its edge).
constexpr float kRowLift = 0.11f;
constexpr float kFrontRowDrop = 0.07f;

// The field is drawn with three horizontal scales, since the gap, the formation and the march are
// fitted to their own shares of the width rather than to one common scale.
struct Scales {
    float gap;    // pixels per unit between the fronts
    float depth;  // pixels per unit inside a formation
    float march;  // pixels per unit beyond a formation's back
    float front;  // pixels from the middle to a front
    float back;   // pixels from the middle to a back rank
};

// For a width of 1000, frontX 2, formationDepth 5 and marchDistance 6: front 150, back 400, gap
// 75, depth 50 and march 100 pixels per unit.
Scales ScalesFor(const Rect& area, const BattleSnapshot& b) {
    Scales s{};
    s.front = area.width * kGapShare;
    s.back = s.front + area.width * kDepthShare;
    // The tests for 0 avoid a division by zero, and the fallbacks keep the scales above 0 for an
    // area with a width, which RestingAreaToField needs to divide by them.
    s.gap = b.frontX > 0.0f ? s.front / b.frontX : 1.0f;
    s.depth = b.formationDepth > 0.0f ? area.width * kDepthShare / b.formationDepth : s.gap;
    // A long march would shrink its scale; the floor at gap keeps it from falling below that of
    // the middle.
    s.march = b.marchDistance > 0.0f ? std::max(s.gap, area.width * kMarchShare / b.marchDistance)
                                     : s.gap;
    return s;
}

// 0 is the front row and 1 the back one; a unit that strays is held to -1..2, and a battle without
// row depth puts all at 0.
float RowShare(const BattleSnapshot& b, float z) {
    return b.rowDepth > 0.0f ? std::clamp(z / b.rowDepth, -1.0f, 2.0f) : 0.0f;
}

// The particles of an effect kind (none for the gold, whose coins are its particles).
void DrawParticles(engine::DrawList& list, const Rect& area, engine::ui::Vec2 at,
                   const BattleSnapshot::Glow& g, float a, const BattleAreaView::Detail& detail) {
    using Kind = BattleSnapshot::Glow::Kind;
    const float base = area.height * 0.12f;
    EffectParticles::Emitter e;
    // Set before the switch, because the braced lists below replace the whole emitter while
    // reading e.size and e.halo from it.
    e.halo = detail.halos;
    e.size = std::max(1.5f, base * 0.05f);
    engine::ui::Vec2 from{at.x, at.y - base * 0.8f};
    switch (g.kind) {
        case Kind::Spawn:
            // Motes rising around the new unit.
            e = {16,     0.3f,         0.7f,   base * 0.3f, base * 1.1f, 90.0f,
                 120.0f, -base * 1.5f, e.size, g.color,     e.halo,      false};
            break;
        case Kind::Upgrade:
            // Golden sparkles thrown up, falling back with streaks.
            e = {20,     0.2f,   0.8f,        base * 1.2f,   base * 2.6f,
                 90.0f,  100.0f, base * 5.0f, e.size * 1.1f, Color::FromHex(0xFFE46BFF),
                 e.halo, true};
            break;
        case Kind::Death:
            e = {18,     0.0f,        0.6f,          base * 1.0f, base * 3.0f, 90.0f,
                 360.0f, base * 6.0f, e.size * 1.3f, g.color,     e.halo,      false};
            break;
        case Kind::Zap:
            // Electric sparks where the bolt lands.
            from = {at.x, at.y - base};
            e = {14,     0.0f,   0.35f,       base * 2.0f,   base * 4.5f,
                 90.0f,  200.0f, base * 8.0f, e.size * 0.8f, Color::FromHex(0xBFF8FFFF),
                 e.halo, true};
            break;
        case Kind::Heal:
            e = {10,     0.4f,  0.9f,         base * 0.2f, base * 0.7f,
                 90.0f,  60.0f, -base * 1.0f, e.size,      Color::FromHex(0x9CF5A6FF),
                 e.halo, false};
            break;
        case Kind::Hit:
            // A spray of sparks off the struck body.
            e = {10,     0.0f,   0.3f,        base * 1.5f,   base * 3.5f,
                 90.0f,  300.0f, base * 6.0f, e.size * 0.8f, Color::FromHex(0xFFF1C9FF),
                 e.halo, true};
            break;
        case Kind::GoldDrop:
            // A shower of golden glints.
            e = {12,     0.0f,   0.5f,        base * 1.0f, base * 2.4f,
                 90.0f,  160.0f, base * 5.0f, e.size,      Color::FromHex(0xFFE27AFF),
                 e.halo, false};
            break;
        case Kind::Other:
            return;
    }
    // Rounded, but at least one: the 10 particles of a Heal become 3 at a share of 0.25.
    e.count =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(e.count) * detail.particles)));
    EffectParticles::Draw(list, from, e, g.seed, g.age, a);
}

void DrawGlow(engine::DrawList& list, const Rect& area, engine::ui::Vec2 at,
              const BattleSnapshot::Glow& g, float alpha, const BattleAreaView::Detail& detail) {
    using Kind = BattleSnapshot::Glow::Kind;
    const bool halos = detail.halos;
    float base = area.height * 0.12f;
    float a = std::clamp(g.strength, 0.0f, 1.0f) * alpha;
    if (a <= 0.0f) {
        return;
    }
    DrawParticles(list, area, at, g, a, detail);
    // One second of growth, then it holds its size while it fades.
    float grow = std::clamp(g.age / 0.6f, 0.0f, 1.0f);
    Rect box{at.x - base, at.y - base * 2.0f, base * 2.0f, base * 2.0f};
    switch (g.kind) {
        case Kind::Spawn:
        case Kind::Upgrade: {
            // A ring that grows and is gone within its growth: a unit arrives.
            Color c = g.kind == Kind::Upgrade ? Color::FromHex(0xFFE46BFF) : g.color;
            // Growth is full after 0.6 s. At 0.3 s grow is 0.5, so the ring has a radius of 0.85
            // base and half its alpha left.
            float r = base * (0.5f + 0.7f * grow);
            float ring = a * (1.0f - grow);
            if (ring <= 0.0f) {
                break;
            }
            engine::ui::Vec2 c0 = box.Center();
            if (halos) {
                list.FillCircle(c0, r * 0.8f, c.Faded(0.15f * ring));
            }
            list.OutlineEllipse({c0.x - r, c0.y - r, r * 2, r * 2}, c.Faded(ring), 3.0f);
            break;
        }
        case Kind::Death:
            // Progress runs from 0.15 to 0.95 with grow and then holds; from there any fading
            // comes from strength alone.
            IconArt::Burst(list, box, std::clamp(0.15f + grow * 0.8f, 0.01f, 0.99f),
                           g.color.Faded(a));
            break;
        case Kind::GoldDrop: {
            // The coins themselves are the battle screen's pickups: here only the glint of
            // gold where the Bot fell.
            const float flash = std::max(0.0f, 1.0f - g.age / 0.3f);
            if (flash > 0.0f && halos) {
                list.FillCircle({at.x, at.y - base * 0.6f}, base * (0.3f + 0.3f * grow),
                                Color::FromHex(0xFFE27AFF).Faded(0.35f * flash * a));
            }
            break;
        }
        case Kind::Zap: {
            // A bolt from the sky to the hit point, with a flash where it lands.
            Color c = Color::FromHex(0x9FF3FFFF);
            engine::ui::Vec2 top{at.x + base * 0.3f, area.y};
            engine::ui::Vec2 hit{at.x, at.y - base};
            engine::ui::Vec2 prev = top;
            for (int i = 1; i <= 5; ++i) {
                float t = static_cast<float>(i) / 5.0f;
                engine::ui::Vec2 p = Lerp(top, hit, t);
                // The four inner joints are pushed a quarter of base right and left in turn. The
                // fifth is left alone, so the bolt ends exactly on hit, where DrawParticles also
                // starts its sparks.
                if (i < 5) {
                    p.x += (i % 2 == 0 ? -1.0f : 1.0f) * base * 0.25f;
                }
                list.Line(prev, p, c.Faded(a), 4.0f);
                list.Line(prev, p, Color::White().Faded(a), 1.5f);
                prev = p;
            }
            if (halos) {
                list.FillCircle(hit, base * (0.4f + 0.4f * grow), c.Faded(0.35f * a));
            }
            break;
        }
        case Kind::Heal: {
            Color c = Color::FromHex(0x7CF08AFF);
            engine::ui::Vec2 c0 = box.Center();
            float s = base * 0.35f;
            float lift = base * 0.6f * grow;
            list.FillRect({c0.x - s * 0.2f, c0.y - s - lift, s * 0.4f, s * 2}, c.Faded(a), 2);
            list.FillRect({c0.x - s, c0.y - s * 0.2f - lift, s * 2, s * 0.4f}, c.Faded(a), 2);
            break;
        }
        case Kind::Hit: {
            // A quick white flash on the struck body.
            const float flash = std::max(0.0f, 1.0f - g.age / 0.15f);
            if (flash > 0.0f) {
                list.FillCircle({at.x, at.y - base * 0.8f}, base * (0.25f + 0.2f * flash),
                                Color::White().Faded(0.6f * flash * a));
            }
            break;
        }
        case Kind::Other:
            list.FillCircle(box.Center(), base * 0.6f, g.color.Faded(0.3f * a));
            break;
    }
}

}  // namespace

namespace {

// The resting frame's projection, before the camera.
engine::ui::Vec2 RestingFieldToArea(const Rect& area, const BattleSnapshot& battle,
                                    engine::Vector3 point) {
    Scales s = ScalesFor(area, battle);
    // Both sides share one measure, the distance from the middle, and the sign of x is put back at
    // the end. With the numbers at ScalesFor, x = -4.5 lies in the formation: 150 + 2.5 * 50 = 275
    // pixels left of the middle.
    float d = std::fabs(point.x);
    float px;
    if (d <= battle.frontX) {
        px = d * s.gap;
    } else if (d <= battle.frontX + battle.formationDepth) {
        // Starts at front, the value the first branch reaches at a positive frontX, so a unit
        // crosses that border without a jump.
        px = s.front + (d - battle.frontX) * s.depth;
    } else {
        px = s.back + (d - battle.frontX - battle.formationDepth) * s.march;
    }
    float x = area.x + area.width * 0.5f + (point.x < 0.0f ? -px : px);
    float feet = BattleBackdrop::GroundY(area) + area.height * kFrontRowDrop;
    // Screen y grows downwards, so both the row and the height are subtracted: one full row depth
    // is 11% of the area's height, and point.y uses the gap's scale.
    float y = feet - RowShare(battle, point.z) * area.height * kRowLift - point.y * s.gap;
    return {x, y};
}

// Inverts the horizontal part, branch by branch. The pixel's y is not read, and height and row
// come back as 0, so only x survives a round trip. 275 pixels left of the middle gives 2 + 125 /
// 50 = 4.5, returned as -4.5.
engine::Vector3 RestingAreaToField(const Rect& area, const BattleSnapshot& battle,
                                   engine::ui::Vec2 pixel) {
    Scales s = ScalesFor(area, battle);
    float offset = pixel.x - (area.x + area.width * 0.5f);
    float px = std::fabs(offset);
    float d;
    if (px <= s.front) {
        d = px / s.gap;
    } else if (px <= s.back) {
        d = battle.frontX + (px - s.front) / s.depth;
    } else {
        d = battle.frontX + battle.formationDepth + (px - s.back) / s.march;
    }
    return {offset < 0.0f ? -d : d, 0.0f, 0.0f};
}

// The camera as a zoom about the area's middle and a shift, in pixels.
struct CameraPixels {
    float zoom = 1.0f;
    engine::ui::Vec2 middle;
    engine::ui::Vec2 shift;
};

CameraPixels CameraFor(const Rect& area, const BattleSnapshot& battle) {
    CameraPixels c;
    c.middle = {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    const BattleSnapshot::View& v = battle.view;
    // At least 1, so the room below is not negative and std::clamp gets its bounds in order; a
    // zoom that is not finite counts as 1.
    c.zoom = std::isfinite(v.zoom) ? std::clamp(v.zoom, 1.0f, 2.0f) : 1.0f;
    if (c.zoom == 1.0f && v.shake.x == 0.0f && v.shake.y == 0.0f && v.center.x == 0.0f &&
        v.center.y == 0.0f) {
        return c;
    }
    const Scales s = ScalesFor(area, battle);
    const engine::Vector3 resting{0.0f, 0.0f, 0.0f};
    const engine::Vector3 framed{std::isfinite(v.center.x) ? v.center.x : 0.0f,
                                 std::isfinite(v.center.y) ? v.center.y : 0.0f, 0.0f};
    // How far the wished centre lies from the field's origin in pixels; the shift moves the
    // picture the opposite way, enlarged by the zoom.
    const engine::ui::Vec2 a = RestingFieldToArea(area, battle, resting);
    const engine::ui::Vec2 b = RestingFieldToArea(area, battle, framed);
    const float shakeX = std::isfinite(v.shake.x) ? v.shake.x * s.gap : 0.0f;
    const float shakeY = std::isfinite(v.shake.y) ? -v.shake.y * s.gap : 0.0f;
    // The shift may use only what the zoom adds beyond the area. At zoom 1.5 and a width of 1000
    // that is 250 pixels to each side, so the framed scenery still covers the area; at zoom 1 it
    // is 0 and neither shake nor centre moves anything.
    const float roomX = (c.zoom - 1.0f) * area.width * 0.5f;
    const float roomY = (c.zoom - 1.0f) * area.height * 0.5f;
    c.shift = {std::clamp(-(b.x - a.x) * c.zoom + shakeX, -roomX, roomX),
               std::clamp(-(b.y - a.y) * c.zoom + shakeY, -roomY, roomY)};
    return c;
}

// Zooms about the middle first and shifts afterwards; AreaToField relies on this order when it
// takes the shift off before dividing.
engine::ui::Vec2 ThroughCamera(const CameraPixels& c, engine::ui::Vec2 p) {
    return {c.middle.x + (p.x - c.middle.x) * c.zoom + c.shift.x,
            c.middle.y + (p.y - c.middle.y) * c.zoom + c.shift.y};
}

}  // namespace

engine::ui::Vec2 BattleAreaView::FieldToArea(const Rect& area, const BattleSnapshot& battle,
                                             engine::Vector3 point) {
    return ThroughCamera(CameraFor(area, battle), RestingFieldToArea(area, battle, point));
}

engine::Vector3 BattleAreaView::AreaToField(const Rect& area, const BattleSnapshot& battle,
                                            engine::ui::Vec2 pixel) {
    const CameraPixels c = CameraFor(area, battle);
    const engine::ui::Vec2 resting{c.middle.x + (pixel.x - c.shift.x - c.middle.x) / c.zoom,
                                   c.middle.y + (pixel.y - c.shift.y - c.middle.y) / c.zoom};
    return RestingAreaToField(area, battle, resting);
}

Rect BattleAreaView::FramedArea(const Rect& area, const BattleSnapshot& battle) {
    const CameraPixels c = CameraFor(area, battle);
    const engine::ui::Vec2 topLeft = ThroughCamera(c, {area.x, area.y});
    return {topLeft.x, topLeft.y, area.width * c.zoom, area.height * c.zoom};
}

Rect BattleAreaView::FighterBox(const Rect& area, const BattleSnapshot& battle,
                                const BattleSnapshot::Fighter& fighter) {
    engine::ui::Vec2 feet = FieldToArea(area, battle, fighter.position);
    // Back rows stand a little smaller, as seen from further away.
    float depthScale = 1.0f - 0.1f * std::clamp(RowShare(battle, fighter.position.z), 0.0f, 2.0f);
    // Comes to area.height * depthScale * zoom, so units grow with the scenery. Height 400, zoom
    // 1.5 and a back row scale of 0.9 give 540, and a Jelly's box is a quarter of that, 135
    // pixels.
    float size = area.height * depthScale * FramedArea(area, battle).height / area.height;
    if (fighter.type == UnitType::Jelly) {
        size *= 0.25f;
    } else {
        size *= fighter.boss ? 0.36f : 0.23f;
    }
    return {feet.x - size * 0.5f, feet.y - size, size, size};
}

void BattleAreaView::DrawLive(engine::ui::DrawContext& context,
                              const BattleSnapshot& battle) const {
    engine::DrawList& list = context.list;
    const Rect& r = context.rect;
    const Detail detail = DetailFor(qualityLevel);

    // Far rows first, so the near ones stand before them.
    std::vector<const BattleSnapshot::Fighter*> order;
    order.reserve(battle.fighters.size());
    for (const auto& f : battle.fighters) {
        order.push_back(&f);
    }
    // Stable, so fighters at the same depth keep the snapshot's order and do not swap in front of
    // each other while that order holds.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->position.z > b->position.z; });
    for (const BattleSnapshot::Fighter* f : order) {
        float alpha = context.alpha * std::clamp(f->fade, 0.0f, 1.0f);
        if (alpha <= 0.0f) {
            continue;
        }
        Rect box = FighterBox(r, battle, *f);
        const bool blob = f->groundBlob > 0.0f;
        if (blob) {
            // The unit's patch of shade: soft, a dark core in a fainter rim; it shrinks while
            // a Jelly hops.
            const float hop = f->type == UnitType::Jelly && !f->knockedOut ? 0.85f : 1.0f;
            const float w = box.width * 0.62f * std::min(f->groundBlob, 3.0f) * hop;
            const float h = w * 0.22f;
            const float y = box.Bottom() - box.height * 0.07f;
            list.FillEllipse({box.Center().x - w * 0.6f, y - h * 0.6f, w * 1.2f, h * 1.2f},
                             Color::FromHex(0x00000026).Faded(alpha));
            list.FillEllipse({box.Center().x - w * 0.5f, y - h * 0.5f, w, h},
                             Color::FromHex(0x00000048).Faded(alpha));
        }
        // Offset by the fighter's seed and not its place in the sorted list, so its animation does
        // not jump when the order changes.
        float phase = time * (f->enemy ? 2.0f : 3.1f) + static_cast<float>(f->seed % 97) * 1.3f;
        if (f->type == UnitType::Jelly) {
            JellyPose pose;
            bool down = f->knockedOut;
            pose.lift = down ? 0.0f : std::max(0.0f, std::sin(phase)) * 0.1f;
            pose.squash = down ? 0.3f : 0.12f * std::cos(phase * 2.0f) + 0.25f * f->hitFlash;
            pose.wobble = phase;
            pose.look = 1.0f;
            pose.dead = down;
            pose.alpha = alpha;
            pose.blink = std::fmod(phase, 4.0f) > 3.85f ? 1.0f : 0.0f;
            // The pose's own shadow is asked for only when no patch was drawn above, so there are
            // not two.
            pose.shadow = !blob;
            if (boosted && !down) {
                DrawBoostMotes(list, box, time, f->seed, alpha, detail);
            }
            JellyArt::Draw(list, box, f->level, pose);
        } else {
            BotPose pose;
            pose.phase = phase;
            pose.alpha = alpha;
            pose.shadow = !blob;
            BotArt::Draw(list, box, f->type, pose);
        }
        if (f->hitFlash > 0.0f) {
            Rect body = {box.x + box.width * 0.15f, box.y + box.height * 0.2f, box.width * 0.7f,
                         box.height * 0.75f};
            list.FillEllipse(body, Color::White().Faded(0.25f * f->hitFlash * alpha));
        }
        if (f->slider) {
            // The unit's own gauge lies on the ground at its feet, under its shadow's width.
            const Rect track{box.x + box.width * 0.25f, box.Bottom() - 3.0f, box.width * 0.5f,
                             4.0f};
            list.FillRect(track, Color::FromHex(0x1B1030C0).Faded(alpha), 2.0f);
            const float share = std::clamp(f->sliderValue, 0.0f, 1.0f);
            if (share > 0.0f) {
                list.FillRect({track.x, track.y, track.width * share, track.height},
                              f->sliderColor.Faded(alpha), 2.0f);
            }
        }
    }

    for (const auto& shot : battle.shots) {
        engine::ui::Vec2 at = FieldToArea(r, battle, shot.position);
        engine::ui::Vec2 from = FieldToArea(r, battle, shot.from);
        // Projectiles fly at body height, not along the ground.
        float lift = r.height * 0.1f;
        // Both ends are raised alike, so the direction and length of the flight stay as projected.
        at.y -= lift;
        from.y -= lift;
        engine::ui::Vec2 dir = at - from;
        float len = dir.Length();
        float radius = std::max(3.0f, r.height * 0.016f);
        // Guards the division by len and drops the tail of a shot that has hardly moved. Otherwise
        // the tail is as long as the way flown, up to 4 radii: 25.6 pixels at a height of 400.
        if (len > 0.5f) {
            engine::ui::Vec2 tail = at - dir * (std::min(len, radius * 4.0f) / len);
            list.Line(tail, at, shot.color.Faded(0.5f * context.alpha), radius * 1.2f);
        }
        if (detail.halos) {
            list.FillCircle(at, radius * 1.6f, shot.color.Faded(0.3f * context.alpha));
        }
        list.FillCircle(at, radius, shot.color.Faded(context.alpha));
    }

    // The newest effects play; on a slower machine the oldest are left out.
    const std::size_t glows = battle.glows.size();
    const std::size_t shown = std::min(glows, static_cast<std::size_t>(detail.maxGlows));
    // The list is taken to end with the newest. With 20 glows and a limit of 8 this draws 12 to
    // 19; the std::min keeps the unsigned subtraction from wrapping when there are fewer.
    for (std::size_t i = glows - shown; i < glows; ++i) {
        const BattleSnapshot::Glow& glow = battle.glows[i];
        DrawGlow(list, r, FieldToArea(r, battle, glow.position), glow, context.alpha, detail);
    }
    DrawCoins(context, battle);
}

void BattleAreaView::DrawBoostMotes(engine::DrawList& list, const Rect& box, float time, int seed,
                                    float alpha, const Detail& detail) {
    // A steady stream: each mote rises through the Jelly's height and starts again, the motes
    // spread over the cycle so the stream never pulses.
    const int motes = std::max(2, static_cast<int>(std::lround(8.0f * detail.particles)));
    for (int k = 0; k < motes; ++k) {
        const float offset = static_cast<float>(k) / static_cast<float>(motes);
        // Depends only on seed and k, so a mote keeps its column and timing from frame to frame:
        // seed 3 and k 1 give 164 % 100, or 0.64.
        const float jitter = static_cast<float>((seed * 37 + k * 53) % 100) / 100.0f;
        float phase = time * 0.9f + offset + jitter * 0.3f;
        phase -= std::floor(phase);
        const float x = box.x + box.width * (0.15f + 0.7f * jitter);
        const float y = box.Bottom() - box.height * (0.1f + 0.85f * phase);
        // 0 at both ends of the rise, which hides the jump back down.
        const float fade = std::sin(phase * 3.14159265f) * alpha;
        const float r = std::max(2.0f, box.width * 0.04f);
        const Color warm = Color::FromHex(0xFFC84AFF);
        if (detail.halos) {
            list.FillCircle({x, y}, r * 2.5f, warm.Faded(0.2f * fade));
        }
        list.Line({x, y + r * 3.0f}, {x, y}, warm.Faded(0.5f * fade), r);
        list.FillCircle({x, y}, r, Color::FromHex(0xFFF3C0FF).Faded(fade));
    }
}

engine::ui::Vec2 BattleAreaView::CoinFlightPoint(engine::ui::Vec2 from, engine::ui::Vec2 to,
                                                 float share) {
    const float t = std::clamp(share, 0.0f, 1.0f);
    // Slow off the ground, fast into the counter; the path bows up and away from the target.
    const float eased = t * t * (3.0f - 2.0f * t) * 0.4f + t * t * 0.6f;
    // Halfway through the time the coin has covered 0.2 + 0.15 = 0.35 of the way.
    engine::ui::Vec2 p = Lerp(from, to, eased);
    // The bow is 0 at both ends and full at half time, so the path still meets from and to. It is
    // at least 40 pixels high, and 100 for a target 400 pixels to the side.
    const float bow = 4.0f * t * (1.0f - t);
    p.y -= bow * std::max(40.0f, std::fabs(to.x - from.x) * 0.25f);
    return p;
}

void BattleAreaView::DrawCoins(engine::ui::DrawContext& context,
                               const BattleSnapshot& battle) const {
    engine::DrawList& list = context.list;
    const Rect& r = context.rect;
    const float size = std::max(12.0f, r.height * 0.075f);
    // Without a target the coins fly to a spot near the top left corner; a set one has to be in
    // the same pixels as context.rect.
    const engine::ui::Vec2 target = coinTarget.value_or(engine::ui::Vec2{r.x + 30.0f, r.y + 30.0f});
    // Lying coins first, so the flying ones pass in front of them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const BattleSnapshot::Coin& coin : battle.coins) {
            // A flight of 0 means the coin is on the ground, and the two passes share this one
            // test, so each coin is drawn once.
            const bool flying = coin.flight > 0.0f;
            if (flying != (pass == 1)) {
                continue;
            }
            engine::ui::Vec2 ground = FieldToArea(r, battle, coin.position);
            const Scales s = ScalesFor(r, battle);
            engine::ui::Vec2 at{ground.x, ground.y - coin.lift * s.gap - size * 0.5f};
            float width = size;
            if (!flying) {
                // A shadow that shrinks while the coin is up, and a slow spin.
                const float shadow = size * (0.8f - std::min(0.5f, coin.lift * 0.3f));
                list.FillEllipse(
                    {ground.x - shadow * 0.5f, ground.y - size * 0.12f, shadow, size * 0.24f},
                    Color::FromHex(0x00000050).Faded(context.alpha));
                const float spin =
                    std::cos(coin.age * 5.0f + static_cast<float>(coin.seed % 360) * 0.1f);
                width = size * (0.35f + 0.65f * std::fabs(spin));
            } else {
                // The flight starts from the coin's own lifted spot, so taking off does not make
                // it jump.
                at = CoinFlightPoint(at, target, coin.flight);
                // A short golden trail behind it.
                const engine::ui::Vec2 back =
                    CoinFlightPoint({ground.x, ground.y - size * 0.5f}, target,
                                    std::max(0.0f, coin.flight - 0.08f));
                // The tail end is the path 0.08 earlier, held at 0 so a coin just taking off
                // trails from its start.
                list.Line(back, at, Color::FromHex(0xFFE27A90).Faded(context.alpha), size * 0.45f);
            }
            IconArt::Coin(list, {at.x - width * 0.5f, at.y - size * 0.5f, width, size},
                          context.alpha);
        }
    }
}

}  // namespace VorlApp
