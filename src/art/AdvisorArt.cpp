/*
 * Paints one frame of the advisor from ellipses, polygons and lines and keeps nothing between
 * calls, so an equal box and pose give an equal picture. Draw asks BodyRect where the body is and
 * Move for the shake and tilt; BodyRect calls Move on the same pose, so the two agree. Nearly all
 * sizes are shares of the box or of the body's half axes, which lets the figure scale with its
 * box. The order of the calls is the layering: ground shadow, body, cap, eyes, mouth, moustache,
 * then loose drops or hearts.
 */
#include "art/AdvisorArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace VorlApp {

namespace {

using engine::Color;
using engine::DrawList;
using engine::ui::Rect;
using engine::ui::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

const Color kBody = Color::FromHex(0x3FC7B8FF);
const Color kShade = Color::FromHex(0x23917FFF);
const Color kRim = Color::FromHex(0x1B5E57FF);
const Color kShine = Color::FromHex(0xB9FFF4FF);
const Color kInk = Color::FromHex(0x24163AFF);
const Color kMoustache = Color::FromHex(0xF4F1E8FF);
const Color kCap = Color::FromHex(0x6A4FC8FF);
const Color kCapBand = Color::FromHex(0xFFD23FFF);
const Color kBlush = Color::FromHex(0xFF6FA0FF);

void Ellipse(DrawList& list, Vec2 center, float rx, float ry, Color color) {
    list.FillEllipse({center.x - rx, center.y - ry, 2.0f * rx, 2.0f * ry}, color);
}

// The same soft blob as the Jellies': rounder on top, flat where it sits.
std::vector<Vec2> Blob(Vec2 center, float rx, float ry, float wobble, float shake) {
    constexpr int kSegments = 44;
    std::vector<Vec2> points;
    // One centre plus 45 rim points, because i runs from 0 through 44 and the last angle comes
    // back to the first to close the outline.
    points.reserve(kSegments + 2);
    points.push_back(center);
    for (int i = 0; i <= kSegments; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const float c = std::cos(t);
        const float s = std::sin(t);
        float ripple = 1.0f + 0.03f * std::sin(3.0f * t + wobble) +
                       shake * 0.06f * std::sin(7.0f * t + wobble * 3.0f);
        float y = s;
        if (s > 0.0f) {
            // Screen y grows downwards, so this is the lower half. The power pushes points towards
            // the bottom: s = 0.5 gives about 0.73, which flattens the underside, and the weaker
            // ripple keeps it steady.
            y = std::pow(s, 0.45f);
            ripple = 1.0f + 0.01f * std::sin(2.0f * t + wobble);
        }
        points.push_back({center.x + rx * c * ripple, center.y + ry * y * ripple});
    }
    return points;
}

// Eight straight pieces along the chord, offset by half a sine wave. The ends stay on from and to,
// and the middle is bulge pixels off: a positive bulge sags into a smile, a negative one arches up
// as in the Approving eyes.
void Arc(DrawList& list, Vec2 from, Vec2 to, float bulge, Color color, float thickness) {
    Vec2 prev = from;
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const Vec2 p{from.x + (to.x - from.x) * t,
                     from.y + (to.y - from.y) * t + bulge * std::sin(kPi * t)};
        list.Line(prev, p, color, thickness);
        prev = p;
    }
}

void Heart(DrawList& list, Vec2 c, float r, Color color) {
    Ellipse(list, {c.x - r * 0.5f, c.y - r * 0.2f}, r * 0.55f, r * 0.55f, color);
    Ellipse(list, {c.x + r * 0.5f, c.y - r * 0.2f}, r * 0.55f, r * 0.55f, color);
    list.FillPolygon({{c.x, c.y + r * 0.1f},
                      {c.x - r * 1.02f, c.y - r * 0.05f},
                      {c.x, c.y + r * 1.05f},
                      {c.x + r * 1.02f, c.y - r * 0.05f}},
                     color);
}

// One eye behind its spectacle lens, as the motion wants it.
void Eye(DrawList& list, Vec2 at, float r, const AdvisorPose& pose, float side, float alpha) {
    const Color ink = kInk.Faded(alpha);
    // The lens: a pale disc in a dark round frame.
    Ellipse(list, at, r * 1.35f, r * 1.35f, kInk.Faded(alpha * 0.9f));
    Ellipse(list, at, r * 1.18f, r * 1.18f, Color::FromHex(0xF2FFFDFF).Faded(alpha));
    switch (pose.motion) {
        case AdvisorArtMotion::Approving:
            // Smiling eyes: two happy arcs.
            Arc(list, {at.x - r * 0.7f, at.y + r * 0.2f}, {at.x + r * 0.7f, at.y + r * 0.2f},
                -r * 0.8f, ink, std::max(1.5f, r * 0.3f));
            break;
        case AdvisorArtMotion::Crazy: {
            // Spinning spirals.
            Vec2 prev = at;
            for (int i = 1; i <= 18; ++i) {
                const float t = static_cast<float>(i) / 18.0f;
                // Two full turns over the 18 steps, spun by 9 radians a second; side is -1 or 1
                // and mirrors the second eye's turning direction.
                const float angle = side * (t * 4.0f * kPi + pose.time * 9.0f);
                const Vec2 p{at.x + std::cos(angle) * r * 0.95f * t,
                             at.y + std::sin(angle) * r * 0.95f * t};
                list.Line(prev, p, ink, std::max(1.2f, r * 0.18f));
                prev = p;
            }
            break;
        }
        case AdvisorArtMotion::Cute:
            Heart(list, {at.x, at.y - r * 0.15f}, r * 0.75f, kBlush.Faded(alpha));
            break;
        case AdvisorArtMotion::Idle: {
            // A blink every few seconds.
            const float cycle = std::fmod(pose.time, 3.2f);
            // Open for 3 s of each 3.2 s cycle, then 0.2 s as a slit 12% as high; the pupil's
            // highlight is left out while shut.
            const float open = cycle > 3.0f ? 0.12f : 1.0f;
            Ellipse(list, {at.x + r * 0.15f, at.y + r * 0.1f}, r * 0.55f, r * 0.62f * open, ink);
            if (open > 0.5f) {
                Ellipse(list, {at.x - r * 0.05f, at.y - r * 0.18f}, r * 0.18f, r * 0.18f,
                        Color::White().Faded(alpha));
            }
            break;
        }
    }
    // The lens's glint.
    Ellipse(list, {at.x - r * 0.6f, at.y - r * 0.65f}, r * 0.22f, r * 0.14f,
            Color::White().Faded(alpha * 0.7f));
}

// Squash, lift, sway and shake of the body for the motion at its time.
struct Movement {
    // Above 0 makes the body wider and lower, below 0 narrower and taller; BodyRect clamps it to
    // -1..1.
    float squash = 0.0f;
    // Share of the body's own height that it rises off the ground.
    float lift = 0.0f;
    // Share of the box's shorter side.
    float sway = 0.0f;
    // Weight of the fast seven-wave ripple in Blob, 0 for none.
    float shake = 0.0f;
    // Radians, and applied to the cap alone.
    float tilt = 0.0f;
};

Movement Move(const AdvisorPose& pose) {
    Movement m;
    const float t = pose.time;
    switch (pose.motion) {
        case AdvisorArtMotion::Idle:
            m.squash = 0.05f * std::sin(t * 2.2f);
            break;
        case AdvisorArtMotion::Approving: {
            // Two proud hops, then a rest, over and over.
            const float cycle = std::fmod(t, 1.6f);
            // The absolute sine makes two hops of 0.4 s in the first 0.8 s: at cycle 0.2 the angle
            // is pi / 2 and hop is 1. The other 0.8 s is the rest.
            const float hop = cycle < 0.8f ? std::abs(std::sin(cycle * 2.0f * kPi / 0.8f)) : 0.0f;
            m.lift = 0.18f * hop;
            // Squashed by 0.18 at each touch of the ground, stretched to -0.08 at the top of a
            // hop, and a slight 0.036 during the rest.
            m.squash = 0.18f * (1.0f - hop) * (cycle < 0.8f ? 1.0f : 0.2f) - 0.08f * hop;
            break;
        }
        case AdvisorArtMotion::Crazy:
            m.sway = 0.05f * std::sin(t * 31.0f);
            m.squash = 0.15f * std::sin(t * 13.0f);
            m.shake = 1.0f;
            break;
        case AdvisorArtMotion::Cute: {
            const float bounce = std::abs(std::sin(t * 4.0f));
            m.lift = 0.08f * bounce;
            m.squash = 0.12f * (1.0f - bounce) - 0.05f;
            m.tilt = 0.06f * std::sin(t * 2.0f);
            break;
        }
    }
    return m;
}

}  // namespace

// For a 100 by 100 box and no squash or lift the body is 86 wide and 68.8 high, with its underside
// at 94 and its top at 25.2.
Rect AdvisorArt::BodyRect(const Rect& box, const AdvisorPose& pose) {
    const Movement m = Move(pose);
    const float side = std::min(box.width, box.height);
    float w = side * 0.86f;
    float h = w * 0.8f;
    const float squash = std::clamp(m.squash, -1.0f, 1.0f);
    // Width gains what height loses, so the body seems to keep its bulk: squash 1 turns 86 by 68.8
    // into about 98 by 59.2.
    w *= 1.0f + 0.14f * squash;
    h *= 1.0f - 0.14f * squash;
    const float ground = box.Bottom() - side * 0.06f;
    // Measured up from the ground, so a squash lowers the top and the underside stays put unless
    // lift raises it.
    const float top = ground - m.lift * h - h;
    return {box.Center().x - w * 0.5f + m.sway * side, top, w, h};
}

void AdvisorArt::Draw(DrawList& list, const Rect& box, const AdvisorPose& pose) {
    const float alpha = std::clamp(pose.alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f || box.IsEmpty()) {
        return;
    }
    const Movement m = Move(pose);
    const Rect body = BodyRect(box, pose);
    const float rx = body.width * 0.5f;
    const float ry = body.height * 0.5f;
    const Vec2 c = body.Center();
    const float side = std::min(box.width, box.height);
    const float ground = box.Bottom() - side * 0.06f;
    const float wobble = pose.time * 2.5f;

    // Centred on the ground line and not on the body, so it stays down while the body hops, and
    // narrows a little with lift.
    Ellipse(list, {c.x, ground}, rx * (1.0f - 0.3f * m.lift), rx * 0.18f,
            Color::FromHex(0x00000055).Faded(alpha));
    // The rim is the same blob 2.5 pixels larger, drawn first. It needs the same wobble and shake
    // as the body, or the border would vary in width.
    list.FillPolygon(Blob(c, rx + 2.5f, ry + 2.5f, wobble, m.shake), kRim.Faded(alpha));
    list.FillPolygon(Blob(c, rx, ry, wobble, m.shake), kBody.Faded(alpha));
    Ellipse(list, {c.x, c.y + ry * 0.62f}, rx * 0.8f, ry * 0.26f, kShade.Faded(alpha * 0.55f));
    Ellipse(list, {c.x - rx * 0.45f, c.y - ry * 0.5f}, rx * 0.2f, ry * 0.13f,
            kShine.Faded(alpha * 0.9f));

    // The lab cap, tipped by the motion.
    const float tilt =
        m.tilt +
        (pose.motion == AdvisorArtMotion::Crazy ? 0.25f * std::sin(pose.time * 17.0f) : 0.0f);
    const Vec2 capBase{c.x + rx * 0.1f, body.Top() + ry * 0.12f};
    const float capW = rx * 0.9f;
    const float capH = ry * 0.45f;
    // Turns a point about the middle of the cap's lower edge, clockwise on screen for a positive
    // tilt. The cap, band and knob all go through it, so they tip as one piece.
    auto rotate = [&](Vec2 p) {
        const float dx = p.x - capBase.x;
        const float dy = p.y - capBase.y;
        return Vec2{capBase.x + dx * std::cos(tilt) - dy * std::sin(tilt),
                    capBase.y + dx * std::sin(tilt) + dy * std::cos(tilt)};
    };
    list.FillPolygon(
        {rotate({capBase.x, capBase.y - capH * 0.5f}), rotate({capBase.x - capW * 0.5f, capBase.y}),
         rotate({capBase.x - capW * 0.42f, capBase.y - capH}),
         rotate({capBase.x + capW * 0.42f, capBase.y - capH}),
         rotate({capBase.x + capW * 0.5f, capBase.y})},
        kCap.Faded(alpha));
    list.Line(rotate({capBase.x - capW * 0.5f, capBase.y - capH * 0.12f}),
              rotate({capBase.x + capW * 0.5f, capBase.y - capH * 0.12f}), kCapBand.Faded(alpha),
              std::max(2.0f, capH * 0.18f));
    const Vec2 knob = rotate({capBase.x, capBase.y - capH * 1.05f});
    Ellipse(list, knob, capW * 0.08f, capW * 0.08f, kCapBand.Faded(alpha));

    // Spectacles and eyes.
    const float eyeR = rx * 0.17f;
    const float eyeY = c.y - ry * 0.08f;
    const float eyeDx = rx * 0.34f;
    Eye(list, {c.x - eyeDx, eyeY}, eyeR, pose, -1.0f, alpha);
    Eye(list, {c.x + eyeDx, eyeY}, eyeR, pose, 1.0f, alpha);
    list.Line({c.x - eyeDx + eyeR * 1.3f, eyeY - eyeR * 0.2f},
              {c.x + eyeDx - eyeR * 1.3f, eyeY - eyeR * 0.2f}, kInk.Faded(alpha),
              std::max(1.5f, eyeR * 0.25f));

    // Cheeks: rosy when cute, faint otherwise.
    const float blush = pose.motion == AdvisorArtMotion::Cute ? 0.8f : 0.3f;
    Ellipse(list, {c.x - eyeDx * 1.55f, eyeY + ry * 0.34f}, rx * 0.12f, ry * 0.07f,
            kBlush.Faded(alpha * blush));
    Ellipse(list, {c.x + eyeDx * 1.55f, eyeY + ry * 0.34f}, rx * 0.12f, ry * 0.07f,
            kBlush.Faded(alpha * blush));

    // The mouth under the moustache: open and round when crazy, a smile otherwise.
    const Vec2 mouth{c.x, eyeY + ry * 0.5f};
    if (pose.motion == AdvisorArtMotion::Crazy) {
        Ellipse(list, mouth, rx * 0.12f, ry * (0.1f + 0.04f * std::sin(pose.time * 20.0f)),
                kInk.Faded(alpha));
    } else {
        const float smile = pose.motion == AdvisorArtMotion::Idle ? 0.07f : 0.13f;
        Arc(list, {mouth.x - rx * 0.16f, mouth.y}, {mouth.x + rx * 0.16f, mouth.y}, ry * smile,
            kInk.Faded(alpha), std::max(1.5f, rx * 0.05f));
    }
    // The moustache: two soft curls under the nose.
    const float twitch = pose.motion == AdvisorArtMotion::Crazy
                             ? 0.2f * std::sin(pose.time * 25.0f)
                             : 0.03f * std::sin(pose.time * 3.0f);
    for (float s : {-1.0f, 1.0f}) {
        const Vec2 root{c.x + s * rx * 0.02f, eyeY + ry * 0.33f};
        Ellipse(list, {root.x + s * rx * 0.14f, root.y + ry * twitch}, rx * 0.16f, ry * 0.08f,
                kMoustache.Faded(alpha));
        Ellipse(list, {root.x + s * rx * 0.3f, root.y - ry * 0.04f + ry * twitch}, rx * 0.07f,
                ry * 0.06f, kMoustache.Faded(alpha));
    }

    // Sweat drops fly off a crazy advisor.
    if (pose.motion == AdvisorArtMotion::Crazy) {
        for (int i = 0; i < 3; ++i) {
            // The three drops run a third of a cycle apart, each lasting about 0.56 s. Alpha
            // reaches 0 as phase reaches 1, which hides the jump back to the start.
            const float phase = std::fmod(pose.time * 1.8f + static_cast<float>(i) / 3.0f, 1.0f);
            const float s = i % 2 == 0 ? -1.0f : 1.0f;
            const Vec2 d{c.x + s * (rx * 0.9f + phase * rx * 0.4f),
                         body.Top() + ry * 0.3f - std::sin(phase * kPi) * ry * 0.4f};
            Ellipse(list, d, rx * 0.05f, ry * 0.08f,
                    Color::FromHex(0x9FE8FFFF).Faded(alpha * (1.0f - phase)));
        }
    }
    // Little hearts rise over a cute advisor.
    if (pose.motion == AdvisorArtMotion::Cute) {
        for (int i = 0; i < 2; ++i) {
            // Half a cycle apart, so one heart is midway when the other starts anew, and faded out
            // by the time its phase wraps.
            const float phase = std::fmod(pose.time * 0.7f + static_cast<float>(i) * 0.5f, 1.0f);
            const float s = i == 0 ? -1.0f : 1.0f;
            Heart(list, {c.x + s * rx * 0.85f, body.Top() - phase * ry * 0.6f}, rx * 0.08f,
                  kBlush.Faded(alpha * (1.0f - phase)));
        }
    }
}

}  // namespace VorlApp
