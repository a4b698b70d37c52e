/*
 * Draws a gloved pointing hand and two signals for the spot it points at: a ring that spreads once
 * and a halo that pulses. The three calls are independent and keep no state, so the caller drives
 * the animation through `press`, `progress` and `phase`.
 */
#include "art/PointerHandArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VorlApp {

namespace {

using engine::Color;
using engine::DrawList;
using engine::ui::Rect;
using engine::ui::Vec2;

const Color kGlove = Color::FromHex(0xFFFFFFFF);
const Color kGloveShade = Color::FromHex(0xD9D2F0FF);
const Color kOutline = Color::FromHex(0x2B1D4DFF);
const Color kCuff = Color::FromHex(0xFFD23FFF);

// The circles round off the ends of the line, so limbs join without corners.
void Capsule(DrawList& list, Vec2 a, Vec2 b, float r, Color color) {
    list.Line(a, b, color, 2.0f * r);
    list.FillCircle(a, r, color);
    list.FillCircle(b, r, color);
}

}  // namespace

void PointerHandArt::Draw(DrawList& list, Vec2 tip, float size, float press, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f || size <= 0.0f) {
        return;
    }
    press = std::clamp(press, 0.0f, 1.0f);
    // The hand comes from below right, its finger pointing up left at the tip.
    const float s = size * (1.0f - 0.1f * press);
    // At rest the hand hovers below and right of the target; pressing closes the gap while the
    // hand shrinks. With size 100 the offset goes from (4.8, 12) to zero and the scale from 100 to
    // 90.
    const float lift = (1.0f - press) * size * 0.12f;
    const Vec2 t{tip.x + lift * 0.4f, tip.y + lift};
    const float fingerR = s * 0.085f;
    const Vec2 fingerTip{t.x + fingerR * 0.6f, t.y + fingerR};
    const Vec2 knuckle{t.x + s * 0.12f, t.y + s * 0.42f};
    const Vec2 palm{t.x + s * 0.3f, t.y + s * 0.62f};
    const float palmR = s * 0.22f;
    const Vec2 cuffA{palm.x + s * 0.1f, palm.y + s * 0.2f};
    const Vec2 cuffB{palm.x + s * 0.26f, palm.y + s * 0.34f};

    // The first pass lays down every part in the outline colour, 2.5 pixels larger; the second
    // covers them with the fill. Outlining part by part would leave dark seams where fingers and
    // palm overlap.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? 2.5f : 0.0f;
        const Color glove = (pass == 0 ? kOutline : kGlove).Faded(alpha);
        Capsule(list, cuffA, cuffB, s * 0.16f + grow, (pass == 0 ? kOutline : kCuff).Faded(alpha));
        list.FillCircle(palm, palmR + grow, glove);
        // Folded fingers along the palm's front.
        for (int i = 0; i < 3; ++i) {
            const float k = static_cast<float>(i);
            list.FillCircle({palm.x - s * 0.1f + k * s * 0.1f, palm.y - s * 0.16f + k * s * 0.06f},
                            s * 0.085f + grow, glove);
        }
        // The thumb, along the left.
        Capsule(list, {palm.x - s * 0.16f, palm.y + s * 0.02f},
                {palm.x - s * 0.26f, palm.y - s * 0.12f}, s * 0.06f + grow, glove);
        // The pointing finger.
        Capsule(list, fingerTip, knuckle, fingerR + grow, glove);
    }
    list.FillCircle({palm.x + s * 0.06f, palm.y + s * 0.06f}, palmR * 0.55f,
                    kGloveShade.Faded(alpha * 0.6f));
}

void PointerHandArt::Ripple(DrawList& list, Vec2 center, float radius, float progress,
                            float alpha) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    // Grows from 0.3 of the radius to all of it while fading, so at `progress` 1 nothing is left
    // to draw.
    const float r = radius * (0.3f + 0.7f * progress);
    const float a = std::clamp(alpha, 0.0f, 1.0f) * (1.0f - progress);
    if (a <= 0.0f) {
        return;
    }
    list.OutlineEllipse({center.x - r, center.y - r, 2.0f * r, 2.0f * r},
                        Color::FromHex(0xFFF2A0FF).Faded(a), std::max(2.0f, radius * 0.12f));
}

void PointerHandArt::Halo(DrawList& list, Vec2 center, float radius, float phase, float alpha) {
    // One whole step of `phase` is one pulse: 0.25 is the widest and brightest, at 1.05 of the
    // radius, and 0.75 the smallest, at 0.9.
    const float pulse = 0.5f + 0.5f * std::sin(phase * 2.0f * std::numbers::pi_v<float>);
    const float r = radius * (0.9f + 0.15f * pulse);
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    list.FillEllipse({center.x - r, center.y - r, 2.0f * r, 2.0f * r},
                     Color::FromHex(0xFFF2A033).Faded(a * (0.6f + 0.4f * pulse)));
    list.OutlineEllipse({center.x - r, center.y - r, 2.0f * r, 2.0f * r},
                        Color::FromHex(0xFFE46BFF).Faded(a * (0.6f + 0.4f * pulse)),
                        std::max(2.0f, radius * 0.08f));
}

}  // namespace VorlApp
