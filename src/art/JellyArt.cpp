/*
 * Turns a level and a pose into a stack of soft shapes on a draw list. `DesignFor` picks the
 * shape, face, topping and glow from the level, `LevelPalette` gives the colours and relative
 * width, and `BodyRect` places the body in the box. `Draw` joins the three and hands the body's
 * rectangle to the helpers, which size their parts from it, so the picture scales as one. Nothing
 * is kept between frames. The order of calls in `Draw` is the order of the layers, from the halo
 * at the back to the mouth in front.
 */
#include "art/JellyArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/LevelPalette.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::DrawList;
using engine::ui::Rect;
using engine::ui::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// The blob outline around its centre: an ellipse whose lower half is flattened into a base,
// with a gentle wobble that never crosses the centre, so the fan fill stays right.
std::vector<Vec2> BlobOutline(Vec2 center, float rx, float ry, float wobble, int segments,
                              JellyDesign::Shape shape = JellyDesign::Shape::Round) {
    using Shape = JellyDesign::Shape;
    std::vector<Vec2> points;
    // One slot for the centre and `segments` + 1 for the rim, because the loop includes both ends:
    // the last point comes back to the angle of the first and closes the fan.
    points.reserve(static_cast<size_t>(segments) + 2);
    points.push_back(center);
    for (int i = 0; i <= segments; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(t);
        float s = std::sin(t);
        // The two waves run against each other as `wobble` grows, so the surface shivers instead
        // of turning. Together they move the rim by at most 5.5 percent, which keeps the radius
        // well above zero.
        float ripple =
            1.0f + 0.035f * std::sin(3.0f * t + wobble) + 0.02f * std::sin(5.0f * t - wobble);
        float y = s;
        float x = c;
        if (s > 0.0f) {
            // Lower half (y grows downward): squarer, so the Jelly sits on the ground.
            y = std::pow(s, 0.45f);
            // The power pushes the sides down and out: at `s` = 0.5 it gives about 0.73. The much
            // smaller ripple here, 1 percent at most, keeps the base steady while the upper half
            // wobbles.
            ripple = 1.0f + 0.01f * std::sin(2.0f * t + wobble);
        } else {
            const float up = -s;  // 0 at the sides, 1 at the top
            switch (shape) {
                case Shape::Drop:
                    // Pinched into a point at the top.
                    x = c * (1.0f - 0.6f * std::pow(up, 1.6f));
                    // At the very top this reaches 1.22 times `ry`, so a Drop stands taller than
                    // the rectangle `BodyRect` reports.
                    y = s * (1.0f + 0.22f * std::pow(up, 3.0f));
                    break;
                case Shape::Wide:
                    y = s * 0.82f;
                    break;
                case Shape::Lumpy:
                    // Over the upper half the absolute sine makes three bumps. Scaling by `up`
                    // lets them fade out at the sides, where they meet the plain base.
                    ripple += 0.08f * std::fabs(std::sin(3.0f * t)) * up;
                    break;
                case Shape::Spiky:
                    // Only the positive half of the wave counts, and cubing it narrows each peak
                    // to a spike with smooth surface between. The square root brings the spikes to
                    // nothing at the sides, where the flat base begins.
                    ripple += 0.11f * std::pow(std::max(0.0f, std::sin(7.0f * t + 0.5f)), 3.0f) *
                              std::sqrt(up);
                    break;
                case Shape::Round:
                    break;
            }
        }
        points.push_back({center.x + rx * x * ripple, center.y + ry * y * ripple});
    }
    return points;
}

void Ellipse(DrawList& list, Vec2 center, float rx, float ry, Color color) {
    list.FillEllipse({center.x - rx, center.y - ry, 2.0f * rx, 2.0f * ry}, color);
}

// A dead eye is a cross and returns early, so `blink` and `look` don't matter to it. A living one
// is a white, then a pupil, then a glint, each covering part of the one before.
void Eye(DrawList& list, Vec2 at, float r, float blink, float look, bool dead, float alpha) {
    Color dark = Color::FromHex(0x24163AFF).Faded(alpha);
    if (dead) {
        float d = r * 0.8f;
        float t = std::max(1.5f, r * 0.35f);
        list.Line({at.x - d, at.y - d}, {at.x + d, at.y + d}, dark, t);
        list.Line({at.x - d, at.y + d}, {at.x + d, at.y - d}, dark, t);
        return;
    }
    // The floor of 0.08 leaves a thin slit at a full blink instead of an ellipse without height.
    float open = std::clamp(1.0f - blink, 0.08f, 1.0f);
    Ellipse(list, at, r, r * 1.15f * open, Color::White().Faded(alpha));
    // The pupil sits 0.15 `r` below the middle of the eye. With the eye less than about 0.28 open
    // it would stick out under the white, so it goes before that. Sideways, a `look` of 1 takes
    // its edge to 0.3 + 0.55 = 0.85 `r`, still inside the white.
    if (open > 0.3f) {
        Vec2 pupil{at.x + r * 0.3f * look, at.y + r * 0.15f};
        Ellipse(list, pupil, r * 0.55f, r * 0.62f * open, dark);
        Ellipse(list, {pupil.x - r * 0.18f, pupil.y - r * 0.25f}, r * 0.18f, r * 0.18f,
                Color::White().Faded(alpha));
    }
}

// What grows on top of the Jelly. `tier` (the family, 0..4) makes it grander.
void Topping(DrawList& list, const Rect& body, JellyDesign::Topping topping, int tier,
             const JellyColors& colors, float alpha) {
    using T = JellyDesign::Topping;
    // Slightly below the top of the body, so what grows here is rooted in the Jelly instead of
    // floating over it.
    Vec2 top{body.Center().x, body.Top() + body.height * 0.04f};
    float u = body.width;
    // `Draw` passes the family without an upper limit, so this keeps growing: level 31 is tier 5
    // and gives 1.4.
    const float grand = 1.0f + 0.08f * static_cast<float>(tier);
    switch (topping) {
        case T::None:
            break;
        case T::Sprout: {
            Color leaf = Color::FromHex(0x4DBA5AFF).Faded(alpha);
            float stem = std::max(1.5f, u * 0.035f);
            list.Line(top, {top.x, top.y - u * 0.1f}, leaf, stem);
            Ellipse(list, {top.x + u * 0.06f, top.y - u * 0.11f}, u * 0.07f * grand, u * 0.04f,
                    leaf);
            Ellipse(list, {top.x - u * 0.06f, top.y - u * 0.09f}, u * 0.06f * grand, u * 0.035f,
                    leaf);
            break;
        }
        case T::Antenna: {
            // A springy stalk with a glowing bead that bobs.
            Color stalk = colors.outline.Faded(alpha);
            list.Line(top, {top.x + u * 0.05f, top.y - u * 0.12f}, stalk,
                      std::max(1.5f, u * 0.03f));
            Vec2 bead{top.x + u * 0.05f, top.y - u * 0.14f};
            Ellipse(list, bead, u * 0.06f * grand, u * 0.06f * grand,
                    Color::FromHex(0xFFF3A0FF).Faded(alpha));
            Ellipse(list, bead, u * 0.03f, u * 0.03f, Color::White().Faded(alpha));
            break;
        }
        case T::Horns: {
            // `side` mirrors one horn into two. The tip lies farther out than the root's outer
            // corner, so the horns lean away from each other.
            float h = u * 0.15f * grand;
            for (float side : {-1.0f, 1.0f}) {
                Vec2 root{top.x + side * u * 0.2f, top.y + u * 0.06f};
                std::vector<Vec2> horn = {{root.x - side * u * 0.06f, root.y},
                                          {root.x + side * u * 0.06f, root.y},
                                          {root.x + side * u * 0.1f, root.y - h}};
                list.FillPolygon(horn, colors.outline.Faded(alpha));
            }
            break;
        }
        case T::Bow: {
            // A ribbon bow on one side of the head.
            Color ribbon = Color::FromHex(0xFF5C93FF).Faded(alpha);
            Vec2 knot{top.x + u * 0.18f, top.y + u * 0.03f};
            float w = u * 0.12f * grand;
            float h = u * 0.08f * grand;
            list.FillPolygon({knot, {knot.x - w, knot.y - h}, {knot.x - w, knot.y + h}}, ribbon);
            list.FillPolygon({knot, {knot.x + w, knot.y - h}, {knot.x + w, knot.y + h}}, ribbon);
            Ellipse(list, knot, u * 0.035f, u * 0.035f, Color::FromHex(0xC22E63FF).Faded(alpha));
            break;
        }
        case T::Crown: {
            Color gold = Color::FromHex(0xFFD23FFF).Faded(alpha);
            Color rim = Color::FromHex(0xB07A10FF).Faded(alpha);
            float w = u * 0.34f * grand;
            float h = u * 0.18f;
            float base = top.y + h * 0.25f;
            // The outline starts in the middle of the base because the fill fans out from the
            // first point. Seen from there the corners follow each other in angle: the outer tip
            // has a slope of 2h/w, the notch beside it 2.2h/w. A deeper notch could break that
            // order and spill gold outside the crown.
            std::vector<Vec2> crown = {{top.x, base},
                                       {top.x - w * 0.5f, base},
                                       {top.x - w * 0.5f, base - h},
                                       {top.x - w * 0.25f, base - h * 0.55f},
                                       {top.x, base - h * 1.15f},
                                       {top.x + w * 0.25f, base - h * 0.55f},
                                       {top.x + w * 0.5f, base - h},
                                       {top.x + w * 0.5f, base}};
            list.FillPolygon(crown, gold);
            list.Line({top.x - w * 0.5f, base}, {top.x + w * 0.5f, base}, rim,
                      std::max(1.5f, u * 0.03f));
            // The gem changes with the family.
            static constexpr uint32_t kGems[] = {0x7FD8FFFF, 0x6BE38AFF, 0xC58BFFFF, 0xFF9A3CFF,
                                                 0xFF4F7BFF};
            // Tiers above 4 reuse the last gem; without the clamp they would read past the table.
            Ellipse(list, {top.x, base - h * 0.45f}, u * 0.035f, u * 0.035f,
                    Color::FromHex(kGems[std::clamp(tier, 0, 4)]).Faded(alpha));
            break;
        }
    }
}

// A goo's drips: little drops hanging from its lower edge.
void Drips(DrawList& list, const Rect& body, const JellyColors& colors, float wobble, float alpha) {
    for (int i = 0; i < 3; ++i) {
        float x = body.x + body.width * (0.28f + 0.22f * static_cast<float>(i));
        // The length swings between 0.03 and 0.09 of the body's height. Each drip is about a third
        // of a turn behind its neighbour, so they don't stretch in step.
        float len = body.height * (0.06f + 0.03f * std::sin(wobble + static_cast<float>(i) * 2.1f));
        float r = body.width * 0.035f;
        float y = body.Bottom() - body.height * 0.16f;
        list.FillRect({x - r, y, 2.0f * r, len}, colors.body.Faded(alpha), r);
        Ellipse(list, {x, y + len}, r * 1.2f, r * 1.2f, colors.body.Faded(alpha));
    }
}

// The eyes of a face style (the blush and mouth are shared).
void Face(DrawList& list, JellyDesign::Face face, Vec2 left, Vec2 right, float r, float blink,
          float look, bool dead, float alpha) {
    using F = JellyDesign::Face;
    const Color dark = Color::FromHex(0x24163AFF).Faded(alpha);
    // Dead wins over the face style, which is why the styles below can pass false for `dead`.
    if (dead || face == F::Round) {
        Eye(list, left, r, blink, look, dead, alpha);
        Eye(list, right, r, blink, look, dead, alpha);
        return;
    }
    const float t = std::max(1.5f, r * 0.32f);
    switch (face) {
        case F::Dots:
            // Small dark beads: the youngest of a family.
            Ellipse(list, left, r * 0.45f, r * 0.55f * std::clamp(1.0f - blink, 0.15f, 1.0f), dark);
            Ellipse(list, right, r * 0.45f, r * 0.55f * std::clamp(1.0f - blink, 0.15f, 1.0f),
                    dark);
            break;
        // Four short lines from left to right, peaking 0.5 `r` above the eye's centre. These eyes
        // are shut already, so `blink` and `look` have no effect.
        case F::Happy:
            // Closed, smiling arcs.
            for (Vec2 at : {left, right}) {
                Vec2 prev{at.x - r, at.y + r * 0.2f};
                for (int i = 1; i <= 4; ++i) {
                    float a = kPi * static_cast<float>(i) / 4.0f;
                    Vec2 p{at.x - r * std::cos(a), at.y + r * 0.2f - r * 0.7f * std::sin(a)};
                    list.Line(prev, p, dark, t);
                    prev = p;
                }
            }
            break;
        case F::Wobbly:
            // One big eye and one small: a goofy look.
            Eye(list, left, r * 1.25f, blink, look, false, alpha);
            Eye(list, {right.x, right.y + r * 0.15f}, r * 0.8f, blink, look, false, alpha);
            break;
        case F::Brave:
            Eye(list, left, r * 0.9f, blink, look, false, alpha);
            // The brows come after the eyes because their inner ends dip to 0.9 `r`, over the top
            // of the white at about 1.04 `r`. Those inner ends are lower than the outer ones,
            // which makes the frown.
            Eye(list, right, r * 0.9f, blink, look, false, alpha);
            // Frowning brows: ready to fight.
            list.Line({left.x - r, left.y - r * 1.3f}, {left.x + r * 0.8f, left.y - r * 0.9f}, dark,
                      t);
            list.Line({right.x + r, right.y - r * 1.3f}, {right.x - r * 0.8f, right.y - r * 0.9f},
                      dark, t);
            break;
        case F::Stars:
            for (Vec2 at : {left, right}) {
                std::vector<Vec2> star;
                for (int i = 0; i < 10; ++i) {
                    // Ten corners, 36 degrees apart, alternate between the long and the short
                    // radius. The quarter turn taken off puts the first tip straight up, as y
                    // grows downward.
                    float a = kPi * static_cast<float>(i) / 5.0f - kPi * 0.5f;
                    float k = i % 2 == 0 ? r * 1.15f : r * 0.5f;
                    star.push_back({at.x + k * std::cos(a), at.y + k * std::sin(a)});
                }
                list.FillPolygon(star, Color::FromHex(0xFFE45CFF).Faded(alpha));
                Ellipse(list, at, r * 0.28f, r * 0.28f, dark);
            }
            break;
        case F::Round:
            break;
    }
}

}  // namespace

JellyDesign JellyArt::DesignFor(int level) {
    // Levels below 1 count as level 1, which keeps the table indexes below from going negative.
    const int index = std::max(level, 1) - 1;
    static constexpr JellyDesign::Shape kShapes[] = {
        JellyDesign::Shape::Drop, JellyDesign::Shape::Round, JellyDesign::Shape::Wide,
        JellyDesign::Shape::Lumpy, JellyDesign::Shape::Spiky};
    static constexpr JellyDesign::Face kFaces[] = {
        JellyDesign::Face::Dots,   JellyDesign::Face::Round, JellyDesign::Face::Happy,
        JellyDesign::Face::Wobbly, JellyDesign::Face::Brave, JellyDesign::Face::Stars};
    static constexpr JellyDesign::Topping kToppings[] = {
        JellyDesign::Topping::None,  JellyDesign::Topping::Sprout, JellyDesign::Topping::Antenna,
        JellyDesign::Topping::Horns, JellyDesign::Topping::Bow,    JellyDesign::Topping::Crown};
    // Level 9 has index 8, so it is family 1, member 2: a Round body with the Wobbly face and
    // Horns, both at place (2 + 1) in their tables. `kFaces` must hold `kFamilySize` entries, and
    // the 5 used for the shapes must match the length of `kShapes`.
    const int family = index / kFamilySize;
    const int member = index % kFamilySize;
    JellyDesign design;
    // Beyond the last family the shapes come round again (their colours are deeper).
    design.shape = kShapes[family % 5];
    // Each family deals the faces and toppings out in an order of its own, so the same place
    // in two families (which share a colour) never looks alike either.
    // The last of a family always wears the crown (its gem changes with the family).
    design.face = kFaces[(member + family) % kFamilySize];
    // The modulo stops one short of the family size, so the Crown, last in the table, is never
    // dealt to the other members.
    design.topping = member == kFamilySize - 1 ? JellyDesign::Topping::Crown
                                               : kToppings[(member + family) % (kFamilySize - 1)];
    // Level 6 gives 0, level 7 gives 1/24, and level 30 reaches the full 1.
    design.glow = std::clamp(static_cast<float>(index - kFamilySize + 1) / 24.0f, 0.0f, 1.0f);
    return design;
}

Rect JellyArt::BodyRect(const Rect& box, int level, const JellyPose& pose) {
    float side = std::min(box.width, box.height);
    // The cap comes before the squash, so a full squat can still reach 0.98 * 1.14, about 1.12 of
    // the box's shorter side. The height follows from the capped width and keeps the proportions.
    float w = std::min(side * LevelPalette::JellySizeForLevel(level) * pose.size, side * 0.98f);
    float h = w * 0.84f;
    // Width and height change in opposite directions, so the Jelly seems to keep its volume. A
    // body 58 wide and 48.7 high becomes about 66 by 42 at 1, and about 50 by 55.5 at -1.
    float squash = std::clamp(pose.squash, -1.0f, 1.0f);
    w *= 1.0f + 0.14f * squash;
    h *= 1.0f - 0.14f * squash;
    float ground = box.Bottom() - side * 0.08f;
    // The top is worked out from the ground up, so squashing moves the head while the feet stay
    // put.
    float lifted = ground - pose.lift * h;
    return {box.Center().x - w * 0.5f, lifted - h, w, h};
}

void JellyArt::Draw(DrawList& list, const Rect& box, int level, const JellyPose& pose) {
    float alpha = std::clamp(pose.alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f || box.IsEmpty()) {
        return;
    }
    JellyColors colors = LevelPalette::JellyColorsForLevel(level);
    if (pose.dead) {
        colors = LevelPalette::Dead(colors);
    }
    const JellyDesign design = DesignFor(level);
    const int tier = (std::max(level, 1) - 1) / kFamilySize;
    Rect body = BodyRect(box, level, pose);
    float rx = body.width * 0.5f;
    float ry = body.height * 0.5f;
    Vec2 center = body.Center();
    // The same ground line as in `BodyRect`. Change both together, or a standing Jelly parts from
    // its shadow.
    float ground = box.Bottom() - std::min(box.width, box.height) * 0.08f;

    // The glow of the later families: a soft halo behind the body that grows with the level.
    if (design.glow > 0.0f && !pose.dead) {
        // Both limits let the halo pass the box by no more than 4 pixels, at the sides and at the
        // bottom.
        float gx = std::min(rx * (1.1f + 0.25f * design.glow), box.width * 0.5f + 4.0f);
        float gy = std::min(ry * (1.15f + 0.3f * design.glow), box.Bottom() + 4.0f - center.y);
        Color halo = engine::Lerp(colors.highlight, Color::White(), 0.3f);
        for (int ring = 0; ring < 3; ++ring) {
            // The rings shrink to 1, 0.78 and 0.56 of the size and are see-through, so they add up
            // towards the middle. The body then covers the inner part.
            float k = 1.0f - 0.22f * static_cast<float>(ring);
            Ellipse(list, center, gx * k, gy * k, halo.Faded(alpha * (0.1f + 0.12f * design.glow)));
        }
    }

    // Shadow on the ground: smaller while the Jelly is in the air.
    float shadow = rx * (1.0f - 0.35f * std::clamp(pose.lift, 0.0f, 1.0f));
    if (pose.shadow) {
        Ellipse(list, {center.x, ground}, shadow * 0.95f, shadow * 0.2f,
                Color::FromHex(0x00000055).Faded(alpha));
    }

    // Rim, body, and a darker underside band.
    if (design.shape == JellyDesign::Shape::Wide) {
        Drips(list, body, colors, pose.wobble, alpha);
    }
    // The rim is the same blob, 2 pixels larger each way, showing from behind the body. Both calls
    // need the same wobble, segments and shape, or the rim would be uneven.
    list.FillPolygon(BlobOutline(center, rx + 2.0f, ry + 2.0f, pose.wobble, 40, design.shape),
                     colors.outline.Faded(alpha));
    list.FillPolygon(BlobOutline(center, rx, ry, pose.wobble, 40, design.shape),
                     colors.body.Faded(alpha));
    Ellipse(list, {center.x, center.y + ry * 0.62f}, rx * 0.78f, ry * 0.26f,
            colors.shade.Faded(alpha * 0.55f));

    // Shine, upper left.
    Ellipse(list, {center.x - rx * 0.42f, center.y - ry * 0.5f}, rx * 0.22f, ry * 0.15f,
            colors.highlight.Faded(alpha * 0.9f));
    Ellipse(list, {center.x - rx * 0.15f, center.y - ry * 0.66f}, rx * 0.07f, ry * 0.06f,
            Color::White().Faded(alpha * 0.8f));

    Topping(list, body, design.topping, tier, colors, alpha);

    // Face.
    float eyeR = rx * 0.17f;
    float eyeY = center.y - ry * 0.05f;
    float eyeDx = rx * 0.36f;
    float look = std::clamp(pose.look, -1.0f, 1.0f);
    // Turns the whole face a little, with blush and mouth, on top of the pupils' own movement in
    // `Eye`.
    Vec2 faceShift{rx * 0.08f * look, 0.0f};
    const Vec2 leftEye = Vec2{center.x - eyeDx, eyeY} + faceShift;
    const Vec2 rightEye = Vec2{center.x + eyeDx, eyeY} + faceShift;
    Face(list, design.face, leftEye, rightEye, eyeR, pose.blink, look, pose.dead, alpha);
    if (!pose.dead) {
        Color blush = Color::FromHex(0xFF6FA055).Faded(alpha);
        Ellipse(list, Vec2{center.x - eyeDx * 1.45f, eyeY + ry * 0.3f} + faceShift, rx * 0.12f,
                ry * 0.07f, blush);
        Ellipse(list, Vec2{center.x + eyeDx * 1.45f, eyeY + ry * 0.3f} + faceShift, rx * 0.12f,
                ry * 0.07f, blush);
    }
    // Mouth: a small smile (a frown when dead), as a short arc of lines.
    Color mouth = Color::FromHex(0x24163AFF).Faded(alpha);
    Vec2 m = Vec2{center.x, eyeY + ry * 0.36f} + faceShift;
    float mw = rx * 0.2f;
    // Positive sinks the middle of the mouth, as y grows downward, and makes the smile. The sine
    // is zero at both ends, so the corners stay level.
    float curve = pose.dead ? -ry * 0.08f : ry * 0.1f;
    Vec2 prev{m.x - mw, m.y};
    for (int i = 1; i <= 6; ++i) {
        float t = static_cast<float>(i) / 6.0f;
        float x = m.x - mw + 2.0f * mw * t;
        float y = m.y + curve * std::sin(kPi * t);
        list.Line(prev, {x, y}, mouth, std::max(1.5f, rx * 0.06f));
        prev = {x, y};
    }
}

}  // namespace VorlApp
