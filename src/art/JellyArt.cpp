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
std::vector<Vec2> BlobOutline(Vec2 center, float rx, float ry, float wobble, int segments) {
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(segments) + 2);
    points.push_back(center);
    for (int i = 0; i <= segments; ++i) {
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(t);
        float s = std::sin(t);
        float ripple =
            1.0f + 0.035f * std::sin(3.0f * t + wobble) + 0.02f * std::sin(5.0f * t - wobble);
        float y = s;
        if (s > 0.0f) {
            // Lower half (y grows downward): squarer, so the Jelly sits on the ground.
            y = std::pow(s, 0.45f);
            ripple = 1.0f + 0.01f * std::sin(2.0f * t + wobble);
        }
        points.push_back({center.x + rx * c * ripple, center.y + ry * y * ripple});
    }
    return points;
}

void Ellipse(DrawList& list, Vec2 center, float rx, float ry, Color color) {
    list.FillEllipse({center.x - rx, center.y - ry, 2.0f * rx, 2.0f * ry}, color);
}

void Eye(DrawList& list, Vec2 at, float r, float blink, float look, bool dead, float alpha) {
    Color dark = Color::FromHex(0x24163AFF).Faded(alpha);
    if (dead) {
        float d = r * 0.8f;
        float t = std::max(1.5f, r * 0.35f);
        list.Line({at.x - d, at.y - d}, {at.x + d, at.y + d}, dark, t);
        list.Line({at.x - d, at.y + d}, {at.x + d, at.y - d}, dark, t);
        return;
    }
    float open = std::clamp(1.0f - blink, 0.08f, 1.0f);
    Ellipse(list, at, r, r * 1.15f * open, Color::White().Faded(alpha));
    if (open > 0.3f) {
        Vec2 pupil{at.x + r * 0.3f * look, at.y + r * 0.15f};
        Ellipse(list, pupil, r * 0.55f, r * 0.62f * open, dark);
        Ellipse(list, {pupil.x - r * 0.18f, pupil.y - r * 0.25f}, r * 0.18f, r * 0.18f,
                Color::White().Faded(alpha));
    }
}

// What grows on top of the Jelly, by level: nothing, a sprout, horns, a crown.
void Topping(DrawList& list, const Rect& body, int level, const JellyColors& colors, float alpha) {
    Vec2 top{body.Center().x, body.Top() + body.height * 0.04f};
    float u = body.width;
    if (level >= 9) {
        Color gold = Color::FromHex(0xFFD23FFF).Faded(alpha);
        Color rim = Color::FromHex(0xB07A10FF).Faded(alpha);
        float w = u * 0.38f;
        float h = u * 0.2f;
        float base = top.y + h * 0.25f;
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
        Ellipse(list, {top.x, base - h * 0.45f}, u * 0.035f, u * 0.035f,
                Color::FromHex(0xFF4F7BFF).Faded(alpha));
    } else if (level >= 5) {
        float h = u * 0.16f;
        for (float side : {-1.0f, 1.0f}) {
            Vec2 root{top.x + side * u * 0.2f, top.y + u * 0.06f};
            std::vector<Vec2> horn = {{root.x - side * u * 0.06f, root.y},
                                      {root.x + side * u * 0.06f, root.y},
                                      {root.x + side * u * 0.1f, root.y - h}};
            list.FillPolygon(horn, colors.outline.Faded(alpha));
        }
    } else if (level >= 2) {
        Color leaf = Color::FromHex(0x4DBA5AFF).Faded(alpha);
        float stem = std::max(1.5f, u * 0.035f);
        list.Line(top, {top.x, top.y - u * 0.1f}, leaf, stem);
        Ellipse(list, {top.x + u * 0.06f, top.y - u * 0.11f}, u * 0.07f, u * 0.04f, leaf);
        if (level >= 3) {
            Ellipse(list, {top.x - u * 0.06f, top.y - u * 0.09f}, u * 0.06f, u * 0.035f, leaf);
        }
    }
}

}  // namespace

Rect JellyArt::BodyRect(const Rect& box, int level, const JellyPose& pose) {
    float side = std::min(box.width, box.height);
    float w = std::min(side * LevelPalette::JellySizeForLevel(level) * pose.size, side * 0.98f);
    float h = w * 0.84f;
    float squash = std::clamp(pose.squash, -1.0f, 1.0f);
    w *= 1.0f + 0.14f * squash;
    h *= 1.0f - 0.14f * squash;
    float ground = box.Bottom() - side * 0.08f;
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
    Rect body = BodyRect(box, level, pose);
    float rx = body.width * 0.5f;
    float ry = body.height * 0.5f;
    Vec2 center = body.Center();
    float ground = box.Bottom() - std::min(box.width, box.height) * 0.08f;

    // Shadow on the ground: smaller while the Jelly is in the air.
    float shadow = rx * (1.0f - 0.35f * std::clamp(pose.lift, 0.0f, 1.0f));
    Ellipse(list, {center.x, ground}, shadow * 0.95f, shadow * 0.2f,
            Color::FromHex(0x00000055).Faded(alpha));

    // Rim, body, and a darker underside band.
    list.FillPolygon(BlobOutline(center, rx + 2.0f, ry + 2.0f, pose.wobble, 40),
                     colors.outline.Faded(alpha));
    list.FillPolygon(BlobOutline(center, rx, ry, pose.wobble, 40), colors.body.Faded(alpha));
    Ellipse(list, {center.x, center.y + ry * 0.62f}, rx * 0.78f, ry * 0.26f,
            colors.shade.Faded(alpha * 0.55f));

    // Shine, upper left.
    Ellipse(list, {center.x - rx * 0.42f, center.y - ry * 0.5f}, rx * 0.22f, ry * 0.15f,
            colors.highlight.Faded(alpha * 0.9f));
    Ellipse(list, {center.x - rx * 0.15f, center.y - ry * 0.66f}, rx * 0.07f, ry * 0.06f,
            Color::White().Faded(alpha * 0.8f));

    Topping(list, body, level, colors, alpha);

    // Face.
    float eyeR = rx * 0.17f;
    float eyeY = center.y - ry * 0.05f;
    float eyeDx = rx * 0.36f;
    float look = std::clamp(pose.look, -1.0f, 1.0f);
    Vec2 faceShift{rx * 0.08f * look, 0.0f};
    Eye(list, Vec2{center.x - eyeDx, eyeY} + faceShift, eyeR, pose.blink, look, pose.dead, alpha);
    Eye(list, Vec2{center.x + eyeDx, eyeY} + faceShift, eyeR, pose.blink, look, pose.dead, alpha);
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
