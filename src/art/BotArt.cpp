/*
 * Draws a battle robot from flat shapes on a draw list, scaled to the box it stands in. A table
 * turns the unit type into paint, build and horns; the drawing then lays its parts back to front,
 * from shadow and treads up to antenna and horns. Later shapes cover earlier ones, so the order of
 * the calls is part of the picture. Nothing is kept between frames: motion comes from the phase
 * the caller passes in.
 */
#include "art/BotArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Rect;
using engine::ui::Vec2;

// The build of one robot type; a width of 0 means there is nothing to draw.
struct BotLook {
    Color paint;
    Color trim;
    Color visor;
    // Width and height are shares of the box's shorter side, so a wide box does not stretch the
    // robot.
    float width;   // share of the box
    float height;  // share of the box
    bool horns;
};

BotLook LookOf(UnitType type) {
    switch (type) {
        case UnitType::Robot_Assault:
            return {Color::FromHex(0x9AA7B8FF),
                    Color::FromHex(0x4B5566FF),
                    Color::FromHex(0xFF4A4AFF),
                    0.62f,
                    0.72f,
                    false};
        case UnitType::Robot_Area:
            return {Color::FromHex(0xD9B45AFF),
                    Color::FromHex(0x6E5522FF),
                    Color::FromHex(0x59F0FFFF),
                    0.66f,
                    0.68f,
                    false};
        case UnitType::Robot_Heavy:
            return {Color::FromHex(0x7C8A6AFF),
                    Color::FromHex(0x3A4230FF),
                    Color::FromHex(0xFFB03AFF),
                    0.8f,
                    0.78f,
                    false};
        case UnitType::Robot_Boss_1:
            return {Color::FromHex(0x8A5CC0FF),
                    Color::FromHex(0x3C2360FF),
                    Color::FromHex(0xFF3F9AFF),
                    0.92f,
                    0.92f,
                    true};
        // Any other type gets width 0, which Draw takes as its sign to leave.
        default:
            return {Color::Transparent(),
                    Color::Transparent(),
                    Color::Transparent(),
                    0.0f,
                    0.0f,
                    false};
    }
}

}  // namespace

void BotArt::Draw(engine::DrawList& list, const Rect& box, UnitType type, const BotPose& pose) {
    BotLook look = LookOf(type);
    float a = std::clamp(pose.alpha, 0.0f, 1.0f);
    if (look.width <= 0.0f || a <= 0.0f || box.IsEmpty()) {
        return;
    }
    float side = std::min(box.width, box.height);
    float w = side * look.width;
    // h is the unit the parts are measured in, not the full height: treads 0.2, body 0.42, head
    // 0.3 and antenna 0.14 add up to 1.06 h.
    float h = side * look.height;
    // The body moves by at most 2 % of h either way. At rest its lower edge lies 0.02 h below the
    // treads' top, so even at the highest point of the bounce no gap opens. Arm and head are
    // placed from the body and move with it; the treads stay still.
    float bounce = std::sin(pose.phase * 2.0f) * h * 0.02f;
    float cx = box.Center().x;
    float ground = box.Bottom() - side * 0.05f;
    float dir = pose.facingRight ? 1.0f : -1.0f;

    // Shadow and treads.
    if (pose.shadow) {
        list.FillEllipse({cx - w * 0.55f, ground - h * 0.04f, w * 1.1f, h * 0.1f},
                         Color::FromHex(0x00000055).Faded(a));
    }
    Rect tread{cx - w * 0.5f, ground - h * 0.2f, w, h * 0.2f};
    list.FillRect(tread, Color::FromHex(0x2A2E36FF).Faded(a), h * 0.1f);
    for (int i = 0; i < 4; ++i) {
        float x = tread.x + tread.width * (0.16f + 0.227f * static_cast<float>(i));
        float r = tread.height * 0.32f;
        list.FillCircle({x, tread.Center().y}, r, Color::FromHex(0x6B717DFF).Faded(a));
        float spoke = pose.phase * 3.0f;
        // A spoke through the hub looks the same after half a turn, so the wheel repeats every pi
        // / 3 of phase.
        list.Line({x - r * std::cos(spoke), tread.Center().y - r * std::sin(spoke)},
                  {x + r * std::cos(spoke), tread.Center().y + r * std::sin(spoke)},
                  Color::FromHex(0x2A2E36FF).Faded(a), 1.5f);
    }

    // Body with a panel and rivets.
    Rect body{cx - w * 0.42f, tread.y - h * 0.42f + bounce, w * 0.84f, h * 0.44f};
    // A plate 2 pixels larger on each side goes first and stays visible as the outline; the head
    // does the same.
    list.FillRect({body.x - 2, body.y - 2, body.width + 4, body.height + 4}, look.trim.Faded(a),
                  h * 0.07f);
    list.FillRect(body, look.paint.Faded(a), h * 0.06f);
    list.FillRect({body.x + body.width * 0.2f, body.y + body.height * 0.3f, body.width * 0.6f,
                   body.height * 0.45f},
                  look.trim.Faded(a * 0.6f), h * 0.03f);
    for (float fx : {0.1f, 0.9f}) {
        list.FillCircle({body.x + body.width * fx, body.y + body.height * 0.18f}, h * 0.018f,
                        look.trim.Faded(a));
    }
    // Arm with a blaster pointing at the enemy.
    Vec2 shoulder{cx + dir * body.width * 0.45f, body.y + body.height * 0.45f};
    Vec2 muzzle{shoulder.x + dir * w * 0.28f, shoulder.y + h * 0.02f};
    list.Line(shoulder, muzzle, look.trim.Faded(a), h * 0.08f);
    list.FillCircle(muzzle, h * 0.045f, Color::FromHex(0x2A2E36FF).Faded(a));

    // Head with a visor and an antenna.
    Rect head{cx - w * 0.28f, body.y - h * 0.3f, w * 0.56f, h * 0.3f};
    list.FillRect({head.x - 2, head.y - 2, head.width + 4, head.height + 4}, look.trim.Faded(a),
                  h * 0.08f);
    list.FillRect(head, look.paint.Faded(a), h * 0.07f);
    Rect visor{head.x + head.width * 0.12f, head.y + head.height * 0.3f, head.width * 0.76f,
               head.height * 0.36f};
    list.FillRect(visor, Color::FromHex(0x161A22FF).Faded(a), visor.height * 0.5f);
    float eyeX = visor.Center().x + dir * visor.width * 0.22f;
    list.FillEllipse({eyeX - visor.height * 0.5f, visor.y + visor.height * 0.15f, visor.height,
                      visor.height * 0.7f},
                     look.visor.Faded(a));
    // The antenna stands towards the back of the head, opposite the shifted eye.
    Vec2 antennaRoot{head.Center().x - dir * head.width * 0.25f, head.y};
    Vec2 antennaTip{antennaRoot.x, head.y - h * 0.14f};
    list.Line(antennaRoot, antennaTip, look.trim.Faded(a), 2.0f);
    // Swings between 0.2 and 1.0, so the tip dims but never goes out.
    float glow = 0.6f + 0.4f * std::sin(pose.phase * 4.0f);
    list.FillCircle(antennaTip, h * 0.035f, look.visor.Faded(a * glow));
    if (look.horns) {
        // s mirrors one horn to both sides; the base starts 2 pixels inside the head so that no
        // seam shows.
        for (float s : {-1.0f, 1.0f}) {
            float hx = head.Center().x + s * head.width * 0.42f;
            list.FillPolygon({{hx - s * head.width * 0.1f, head.y + 2},
                              {hx + s * head.width * 0.08f, head.y + 2},
                              {hx + s * head.width * 0.18f, head.y - h * 0.16f}},
                             Color::FromHex(0xE8E0F0FF).Faded(a));
        }
    }
}

}  // namespace VorlApp
