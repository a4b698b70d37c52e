/*
 * Paints the scenery behind a battle: one of six places, built every frame from plain shapes, plus
 * a dark or sunset light for later laps. Draw clips to the area, hands it to the painter of the
 * chosen environment and then, for a lap above 0, lets LaterLap tint the result. Nothing is stored
 * between frames: movement comes from the time passed in and scatter from Hash01, so equal
 * arguments give the same picture. Shapes cover what was drawn before them, so the order of calls
 * inside a painter is the depth order. Sky and Ground split the area at the one ground line that
 * GroundY also uses.
 */
#include "art/BattleBackdrop.h"

#include <cmath>
#include <cstdint>

namespace VorlApp {

namespace {

using engine::Color;
using engine::ColorGradient;
using engine::DrawList;
using engine::ui::Rect;
using engine::ui::Vec2;

// A fixed scatter, so the scenery looks the same every frame and every run.
float Hash01(uint32_t n) {
    // Mixes the bits so that neighbouring seeds give unrelated values; the unsigned arithmetic may
    // wrap, which is well defined.
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible. Callers that
    // turn it into an index must allow for exactly 1.
    return static_cast<float>(n & 0xFFFFu) / 65535.0f;
}

// The part above the ground line. Most scenery is sized as a share of this height and so scales
// with the area.
Rect Sky(const Rect& a) {
    return {a.x, a.y, a.width, a.height * BattleBackdrop::kGroundLine};
}
// The rest of the area below the ground line. Its height is taken from the area's bottom edge, so
// sky and ground meet without a gap.
Rect Ground(const Rect& a) {
    float top = a.y + a.height * BattleBackdrop::kGroundLine;
    return {a.x, top, a.width, a.Bottom() - top};
}

// The cloud reaches s to either side of c, and from 0.7 s above it to 0.35 s below. Callers need
// that half width to choose how far outside the area a drifting cloud may wrap unseen.
void Cloud(DrawList& list, Vec2 c, float s, Color color) {
    list.FillEllipse({c.x - s, c.y - s * 0.35f, s * 2.0f, s * 0.7f}, color);
    list.FillEllipse({c.x - s * 0.55f, c.y - s * 0.7f, s * 1.0f, s * 0.9f}, color);
    list.FillEllipse({c.x - s * 0.05f, c.y - s * 0.6f, s * 0.8f, s * 0.75f}, color);
}

void Lab(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0x1E3A4CFF), Color::FromHex(0x2E5A6AFF)));
    // Wall panels.
    int columns = 6;
    float pw = a.width / static_cast<float>(columns);
    for (int i = 0; i < columns; ++i) {
        // Insetting each panel by 4 pixels on both sides leaves 8 pixel joints between neighbours.
        Rect p{a.x + pw * static_cast<float>(i) + 4, sky.y + 10, pw - 8, sky.height * 0.55f};
        list.FillRect(p, Color::FromHex(0x2A4F61FF), 6.0f);
        list.OutlineRect(p, Color::FromHex(0x3D7184FF), 2.0f, 6.0f);
    }
    // Glass tubes with rising bubbles.
    for (int t = 0; t < 3; ++t) {
        // Puts the tube centres at 18, 50 and 82 percent of the width. Each tube begins 28 percent
        // down the sky and is 72 percent of it high, so it stands exactly on the ground line.
        float x = a.x + a.width * (0.18f + 0.32f * static_cast<float>(t));
        Rect tube{x - 16, sky.y + sky.height * 0.28f, 32, sky.height * 0.72f};
        list.FillRect(tube, Color::FromHex(0x7CF5D940), 14.0f);
        list.FillRect(
            {tube.x + 3, tube.y + tube.height * 0.35f, tube.width - 6, tube.height * 0.65f - 3},
            Color::FromHex(0x49E3B680), 11.0f);
        list.OutlineRect(tube, Color::FromHex(0xB8FFF0A0), 2.0f, 14.0f);
        for (int b = 0; b < 4; ++b) {
            float speed = 18.0f + 10.0f * Hash01(static_cast<uint32_t>(t * 7 + b));
            float span = tube.height * 0.6f;
            // Each bubble climbs span pixels and then starts again at the bottom. The quarter span
            // per bubble spreads the four out at time 0; after that their different speeds, 18 to
            // 28 pixels a second, change the spacing.
            float y = tube.Bottom() - 8 - std::fmod(time * speed + span * 0.25f * b, span);
            float bx = tube.Center().x + 6.0f * std::sin(time * 2.0f + static_cast<float>(b));
            list.FillCircle({bx, y}, 3.0f + 1.5f * static_cast<float>(b % 2),
                            Color::FromHex(0xE6FFF8C0));
        }
    }
    Rect g = Ground(a);
    list.FillRect(g,
                  ColorGradient::Vertical(Color::FromHex(0x50606AFF), Color::FromHex(0x39444CFF)));
    // Floor joints every 48 pixels, each leaning 24 pixels to the left on its way down to suggest
    // depth.
    for (float x = a.x; x < a.Right(); x += 48.0f) {
        list.Line({x, g.y}, {x - 24.0f, g.Bottom()}, Color::FromHex(0x2E383FFF), 2.0f);
    }
    list.Line({a.x, g.y}, {a.Right(), g.y}, Color::FromHex(0x8FA3AEFF), 3.0f);
}

void City(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0xFF9E7AFF), Color::FromHex(0xFFD9A0FF)));
    list.FillCircle({a.x + a.width * 0.78f, sky.y + sky.height * 0.45f}, sky.height * 0.16f,
                    Color::FromHex(0xFFF1C9FF));
    // The cloud travels from 80 pixels left of the area to 80 pixels right of it. It is only 34 to
    // each side, so the jump back happens outside the clip. With a width of 400 one trip is 560
    // pixels, or 70 seconds.
    float drift = std::fmod(time * 8.0f, a.width + 160.0f);
    Cloud(list, {a.x - 80.0f + drift, sky.y + sky.height * 0.2f}, 34.0f,
          Color::FromHex(0xFFF4EAC0));
    // Two rows of buildings, the far one paler.
    for (int row = 0; row < 2; ++row) {
        Color wall = row == 0 ? Color::FromHex(0xC77A8AFF) : Color::FromHex(0x7A4A6AFF);
        Color window = row == 0 ? Color::FromHex(0xFFE9B0A0) : Color::FromHex(0xFFD36BFF);
        // Starts a little outside the left edge so that the row does not begin with a full wall
        // flush with the border. The loop ends because each building moves x on by at least 44
        // pixels.
        float x = a.x - 10.0f;
        int i = 0;
        while (x < a.Right()) {
            float w = 44.0f + 40.0f * Hash01(static_cast<uint32_t>(i * 3 + row * 101));
            // The far row is 45 to 75 percent of the sky high and the near one 30 to 60, so far
            // roofs can show above the near row that is drawn over them.
            float h = sky.height * (row == 0 ? 0.45f : 0.3f) +
                      sky.height * 0.3f * Hash01(static_cast<uint32_t>(i * 5 + row * 53));
            Rect b{x, sky.Bottom() - h, w - 4.0f, h};
            list.FillRect(b, wall, 3.0f);
            // Fewer, larger windows, about half of them lit: a city of many hundred little
            // shapes costs a software rasteriser more than the whole of another place.
            for (float wy = b.y + 10; wy < b.Bottom() - 14; wy += 24.0f) {
                // The end limits leave room for the 9 by 12 window: it stays at least 3 pixels
                // from the right wall and 2 from the foot.
                for (float wx = b.x + 7; wx < b.Right() - 12; wx += 18.0f) {
                    if (Hash01(static_cast<uint32_t>(wx * 7 + wy * 13 + row)) > 0.5f) {
                        list.FillRect({wx, wy, 9, 12}, window, 1.0f);
                    }
                }
            }
            x += w;
            ++i;
        }
    }
    Rect g = Ground(a);
    list.FillRect(g, Color::FromHex(0x4A4550FF));
    list.FillRect({a.x, g.y, a.width, 8}, Color::FromHex(0x9C93A0FF));
    for (float x = a.x + 10; x < a.Right(); x += 60.0f) {
        list.FillRect({x, g.Center().y + 4, 30, 5}, Color::FromHex(0xF2E6A0FF), 2.0f);
    }
}

void Beach(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0x5CC8FFFF), Color::FromHex(0xBDEBFFFF)));
    list.FillCircle({a.x + a.width * 0.2f, sky.y + sky.height * 0.3f}, sky.height * 0.14f,
                    Color::FromHex(0xFFF36BFF));
    float drift = std::fmod(time * 10.0f, a.width + 200.0f);
    Cloud(list, {a.x - 100.0f + drift, sky.y + sky.height * 0.18f}, 30.0f,
          Color::White().Faded(0.9f));
    // The second cloud shares the first one's drift but runs 60 percent of the width ahead,
    // wrapped to the same range. With a width of 500 and a drift of 600, 600 + 300 = 900 wraps at
    // 700 to 200, which puts it at a.x + 100 while the first is at a.x + 500.
    Cloud(list,
          {a.x + std::fmod(drift + a.width * 0.6f, a.width + 200.0f) - 100.0f,
           sky.y + sky.height * 0.38f},
          22.0f, Color::White().Faded(0.8f));
    // Sea with rolling crests.
    Rect sea{a.x, sky.y + sky.height * 0.62f, a.width, sky.height * 0.38f};
    list.FillRect(sea,
                  ColorGradient::Vertical(Color::FromHex(0x2A9BD8FF), Color::FromHex(0x46C1E8FF)));
    for (int row = 0; row < 3; ++row) {
        float y = sea.y + sea.height * (0.25f + 0.28f * static_cast<float>(row));
        // The shift wraps at 40, the distance between crests, so the jump back lands each crest
        // where its neighbour was and the motion looks endless. Another spacing in the loop below
        // needs the same change here and in its start. The rows move at 12, 18 and 24 pixels a
        // second.
        float shift = std::fmod(time * (12.0f + 6.0f * static_cast<float>(row)), 40.0f);
        for (float x = a.x - 40 + shift; x < a.Right(); x += 40.0f) {
            list.FillEllipse({x, y, 22, 4}, Color::White().Faded(0.55f));
        }
    }
    Rect g = Ground(a);
    list.FillRect(g,
                  ColorGradient::Vertical(Color::FromHex(0xF5DE9CFF), Color::FromHex(0xE6C47AFF)));
    // A flat ellipse in the sand's top colour straddles the ground line and turns the straight
    // edge to the sea into a gentle curve.
    list.FillEllipse({a.x - 20, g.y - 8, a.width + 40, 16}, Color::FromHex(0xF5DE9CFF));
    for (int i = 0; i < 14; ++i) {
        // Different seed multipliers for x and y keep the two coordinates unrelated; the same seed
        // for both would line the specks up on a diagonal.
        float x = a.x + a.width * Hash01(static_cast<uint32_t>(i * 17));
        float y = g.y + 10 + (g.height - 16) * Hash01(static_cast<uint32_t>(i * 29 + 3));
        list.FillCircle({x, y}, 2.0f, Color::FromHex(0xC9A15EFF));
    }
}

void Airport(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0x3A3F8CFF), Color::FromHex(0xC98BB5FF)));
    for (int i = 0; i < 18; ++i) {
        float x = a.x + a.width * Hash01(static_cast<uint32_t>(i * 11 + 1));
        float y = sky.y + sky.height * 0.5f * Hash01(static_cast<uint32_t>(i * 23 + 7));
        // The index shifts each star's phase, so they do not all brighten at once.
        float tw = 0.5f + 0.5f * std::sin(time * 2.0f + static_cast<float>(i));
        list.FillCircle({x, y}, 1.5f, Color::White().Faded(0.4f + 0.5f * tw));
    }
    // Control tower.
    float tx = a.x + a.width * 0.82f;
    list.FillRect({tx - 10, sky.y + sky.height * 0.35f, 20, sky.height * 0.65f},
                  Color::FromHex(0x5B5E7AFF));
    list.FillRect({tx - 30, sky.y + sky.height * 0.25f, 60, 30}, Color::FromHex(0x6E7294FF), 6.0f);
    list.FillRect({tx - 24, sky.y + sky.height * 0.25f + 6, 48, 14}, Color::FromHex(0x9FF2FFFF),
                  3.0f);
    // Hangar.
    Rect hangar{a.x + a.width * 0.06f, sky.Bottom() - sky.height * 0.3f, a.width * 0.42f,
                sky.height * 0.3f};
    list.FillRect(hangar, Color::FromHex(0x6B6F8EFF), 10.0f);
    for (float x = hangar.x + 12; x < hangar.Right() - 6; x += 16.0f) {
        list.Line({x, hangar.y + 8}, {x, hangar.Bottom()}, Color::FromHex(0x585B78FF), 2.0f);
    }
    Rect g = Ground(a);
    list.FillRect(g, Color::FromHex(0x3F4250FF));
    list.FillRect({a.x, g.y, a.width, 6}, Color::FromHex(0x7D8296FF));
    for (float x = a.x + 14; x < a.Right(); x += 56.0f) {
        list.FillRect({x, g.Center().y, 28, 4}, Color::White().Faded(0.85f), 1.0f);
    }
    for (int i = 0; i < 9; ++i) {
        float x = a.x + a.width * (static_cast<float>(i) + 0.5f) / 9.0f;
        // One light is on at a time, for a third of a second, and the run takes three seconds from
        // left to right. At time 4, 12 % 9 = 3 lights the fourth one.
        bool on = (static_cast<int>(time * 3.0f) % 9) == i;
        list.FillCircle({x, g.y + 3}, on ? 4.0f : 2.5f,
                        on ? Color::FromHex(0xFFE066FF) : Color::FromHex(0xFFB44A90));
    }
}

void Harbor(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0x2F6F8FFF), Color::FromHex(0x9FD8D2FF)));
    float drift = std::fmod(time * 6.0f, a.width + 180.0f);
    // Subtracting the drift makes this cloud go from right to left, from 90 pixels beyond one edge
    // to 90 beyond the other.
    Cloud(list, {a.x + a.width - drift + 90.0f, sky.y + sky.height * 0.22f}, 28.0f,
          Color::White().Faded(0.75f));
    // A crane over the quay, its hook swinging slowly.
    const float cx = a.x + a.width * 0.72f;
    const Color steel = Color::FromHex(0xE8A23AFF);
    // The mast is drawn down to the ground line, but the opaque sea painted later covers its
    // lowest 30 percent.
    list.Line({cx, sky.y + sky.height * 0.18f}, {cx, sky.Bottom()}, steel, 6.0f);
    list.Line({cx - a.width * 0.3f, sky.y + sky.height * 0.2f},
              {cx + a.width * 0.1f, sky.y + sky.height * 0.2f}, steel, 5.0f);
    list.Line({cx, sky.y + sky.height * 0.06f}, {cx - a.width * 0.3f, sky.y + sky.height * 0.2f},
              steel.Faded(0.8f), 2.0f);
    const float swing = std::sin(time * 0.8f) * 6.0f;
    // Only the lower end of the rope swings, 6 pixels to each side of the fixed point on the jib;
    // the load is placed from the hook and so follows it.
    const Vec2 hook{cx - a.width * 0.22f + swing, sky.y + sky.height * 0.48f};
    list.Line({cx - a.width * 0.22f, sky.y + sky.height * 0.2f}, hook, Color::FromHex(0x2B3A44FF),
              1.5f);
    list.FillRect({hook.x - 18, hook.y, 36, 16}, Color::FromHex(0xD2484AFF), 2.0f);
    // The open sea behind the quay, and a lighthouse whose beam sweeps round.
    Rect sea{a.x, sky.y + sky.height * 0.7f, a.width, sky.height * 0.3f};
    list.FillRect(sea,
                  ColorGradient::Vertical(Color::FromHex(0x3B8FB0FF), Color::FromHex(0x5FB5C8FF)));
    const float lx = a.x + a.width * 0.9f;
    list.FillRect({lx - 7, sea.y - sky.height * 0.28f, 14, sky.height * 0.28f},
                  Color::FromHex(0xF4F1EAFF), 3.0f);
    list.FillRect({lx - 7, sea.y - sky.height * 0.18f, 14, 6}, Color::FromHex(0xD2484AFF));
    // The light is shown as a halo that swells from radius 6 to 14 and brightens, about every 4.5
    // seconds, around a lamp of constant size.
    const float beam = 0.5f + 0.5f * std::sin(time * 1.4f);
    list.FillCircle({lx, sea.y - sky.height * 0.3f}, 6.0f + 8.0f * beam,
                    Color::FromHex(0xFFF1A0FF).Faded(0.25f + 0.5f * beam));
    list.FillCircle({lx, sea.y - sky.height * 0.3f}, 4.0f, Color::FromHex(0xFFF6C8FF));
    // Stacks of containers on the quay, one to three high, with gaps between.
    const Color boxes[] = {Color::FromHex(0x3F8FD0FF), Color::FromHex(0xD2484AFF),
                           Color::FromHex(0x4DB37AFF), Color::FromHex(0xF2C94CFF)};
    const float bw = 44.0f;
    const float bh = sky.height * 0.1f;
    for (int i = 0; i < 5; ++i) {
        // About one place in five stays empty. The choice hangs on the index alone, so the same
        // places are empty every frame.
        if (Hash01(static_cast<uint32_t>(i * 17 + 3)) < 0.2f) {
            continue;
        }
        // The factor is 2.99 and not 3 because Hash01 can return exactly 1, which would otherwise
        // give a stack of four. A value of 0.5 gives 1 + 1 = 2 containers.
        const int high = 1 + static_cast<int>(Hash01(static_cast<uint32_t>(i * 31 + 5)) * 2.99f);
        const float x = a.x + 8.0f + static_cast<float>(i) * (bw + 10.0f);
        for (int level = 0; level < high; ++level) {
            Rect box{x, sky.Bottom() - bh * static_cast<float>(level + 1), bw, bh - 2.0f};
            // The colour moves on by one per level, so containers touching in a stack always
            // differ. Stack 2 starts at 6 % 4 = 2 and goes on with 3 and 0.
            const Color c = boxes[static_cast<size_t>(i * 3 + level) % 4];
            list.FillRect(box, c, 2.0f);
            for (float rx = box.x + 6; rx < box.Right() - 4; rx += 8.0f) {
                list.Line({rx, box.y + 3}, {rx, box.Bottom() - 3}, c.Faded(0.6f), 1.5f);
            }
        }
    }
    // Gulls gliding across, their wings beating.
    for (int g = 0; g < 3; ++g) {
        const float speed = 22.0f + 8.0f * static_cast<float>(g);
        // Gulls wrap 20 pixels outside the area, more than their 9 pixel wings, so none vanishes
        // in view. Their starts lie 40 percent of the width apart.
        const float x = a.x + std::fmod(time * speed + a.width * 0.4f * g, a.width + 40.0f) - 20;
        const float y = sky.y + sky.height * (0.3f + 0.12f * static_cast<float>(g));
        const float beat = 4.0f * std::sin(time * 6.0f + static_cast<float>(g));
        const Color wing = Color::FromHex(0xFFFFFFE0);
        list.Line({x - 9, y - beat}, {x, y}, wing, 2.0f);
        list.Line({x, y}, {x + 9, y - beat}, wing, 2.0f);
    }
    // Water at the quay's edge, with a little boat bobbing on it.
    Rect g = Ground(a);
    Rect water{a.x, g.y, a.width, g.height * 0.22f};
    list.FillRect(water,
                  ColorGradient::Vertical(Color::FromHex(0x1E6C8CFF), Color::FromHex(0x2A8FB0FF)));
    // Wraps at the crest spacing of 36 pixels, as the waves of Beach do at theirs.
    const float shift = std::fmod(time * 14.0f, 36.0f);
    for (float x = a.x - 36 + shift; x < a.Right(); x += 36.0f) {
        list.FillEllipse({x, water.y + water.height * 0.45f, 18, 3}, Color::White().Faded(0.5f));
    }
    Rect dock{a.x, water.Bottom(), a.width, g.Bottom() - water.Bottom()};
    list.FillRect(dock,
                  ColorGradient::Vertical(Color::FromHex(0x9A6B45FF), Color::FromHex(0x7A5236FF)));
    for (float y = dock.y + 12; y < dock.Bottom(); y += 14.0f) {
        list.Line({a.x, y}, {a.Right(), y}, Color::FromHex(0x5E3E28FF), 1.5f);
    }
    list.Line({a.x, dock.y}, {a.Right(), dock.y}, Color::FromHex(0xC89B6AFF), 3.0f);
    // These blocks reach 8 pixels above the dock's edge and 4 below, and come after the edge line
    // so that they cover it.
    for (float x = a.x + 30; x < a.Right(); x += 120.0f) {
        list.FillRect({x, dock.y - 8, 12, 12}, Color::FromHex(0x39424AFF), 4.0f);
    }
}

void Glacier(DrawList& list, const Rect& a, float time) {
    Rect sky = Sky(a);
    list.FillRect(sky,
                  ColorGradient::Vertical(Color::FromHex(0x17204AFF), Color::FromHex(0x4F7FB0FF)));
    // Aurora ribbons that wave across the sky.
    for (int band = 0; band < 2; ++band) {
        const Color glow = band == 0 ? Color::FromHex(0x6CFFB840) : Color::FromHex(0x9F7CFF30);
        for (int i = 0; i < 12; ++i) {
            const float u = static_cast<float>(i) / 11.0f;
            // Position along the ribbon and time both feed the sine, so the wave travels through
            // the row of ellipses. The second ribbon hangs lower and moves faster.
            const float y = sky.y + sky.height * (0.18f + 0.1f * static_cast<float>(band)) +
                            std::sin(u * 5.0f + time * (0.5f + 0.2f * band)) * sky.height * 0.06f;
            list.FillEllipse({a.x + a.width * u - 30.0f, y, 60.0f, sky.height * 0.12f}, glow);
        }
    }
    // Two ranges of snowy peaks, the far one paler.
    for (int range = 0; range < 2; ++range) {
        const Color rock = range == 0 ? Color::FromHex(0x7B92B8FF) : Color::FromHex(0x4E6690FF);
        const float base = sky.Bottom();
        float x = a.x - 40.0f + 30.0f * static_cast<float>(range);
        int i = 0;
        while (x < a.Right()) {
            const float w = 110.0f + 60.0f * Hash01(static_cast<uint32_t>(i * 7 + range * 41));
            const float h = sky.height * (range == 0 ? 0.45f : 0.3f) +
                            sky.height * 0.2f * Hash01(static_cast<uint32_t>(i * 13 + range));
            const Vec2 top{x + w * 0.5f, base - h};
            // The cap that follows is cut 33 percent down the peak, where the slope is 0.165 w
            // from the middle. Its 0.17 w is slightly wider, so no rock shows along its edges:
            // 20.4 against 19.8 pixels for a peak 120 wide.
            list.FillPolygon({{x, base}, top, {x + w, base}}, rock);
            // The snow cap: the top third of the peak.
            list.FillPolygon({{top.x - w * 0.17f, top.y + h * 0.33f},
                              top,
                              {top.x + w * 0.17f, top.y + h * 0.33f}},
                             Color::FromHex(0xF2F8FFFF));
            // Moving on by only three quarters of the width lets neighbouring peaks overlap into
            // one ridge.
            x += w * 0.75f;
            ++i;
        }
    }
    Rect g = Ground(a);
    list.FillRect(g,
                  ColorGradient::Vertical(Color::FromHex(0xDDEBF7FF), Color::FromHex(0xAFC8E0FF)));
    list.Line({a.x, g.y}, {a.Right(), g.y}, Color::White(), 3.0f);
    for (int i = 0; i < 8; ++i) {
        const float x = a.x + a.width * Hash01(static_cast<uint32_t>(i * 37 + 11));
        const float y = g.y + 10 + (g.height - 20) * Hash01(static_cast<uint32_t>(i * 19 + 2));
        // Two joined strokes make a crooked crack; the second must start where the first ends.
        list.Line({x, y}, {x + 14, y + 5}, Color::FromHex(0x8FB0D0FF), 1.5f);
        list.Line({x + 14, y + 5}, {x + 22, y + 2}, Color::FromHex(0x8FB0D0FF), 1.5f);
    }
    // Snow falling and drifting with the wind.
    for (uint32_t i = 0; i < 30; ++i) {
        const float fall = 14.0f + 12.0f * Hash01(i * 3u);
        // Snow uses the whole area, not just the sky, and falls in front of the ground too. A
        // flake starting at 150 in an area 200 high, falling 20 pixels a second, is at 250 after 5
        // seconds, which wraps to 50.
        const float y = a.y + std::fmod(Hash01(i * 7u + 1u) * a.height + time * fall, a.height);
        const float x = a.x + a.width * Hash01(i * 11u + 4u) +
                        std::sin(time * 0.9f + static_cast<float>(i)) * 8.0f;
        list.FillCircle({x, y}, 1.2f + 1.4f * Hash01(i * 5u), Color::White().Faded(0.85f));
    }
}

// The light of a later lap over the scenery, with its own motion.
void LaterLap(DrawList& list, const Rect& a, float time, int lap) {
    const Rect sky = Sky(a);
    // Odd laps are dark and even ones sunset. Lap 0 would count as even, but Draw does not call
    // this for it.
    if (lap % 2 == 1) {
        // After dark: a deep blue veil, a moon, twinkling stars and fireflies over the ground.
        list.FillRect(
            a, ColorGradient::Vertical(Color::FromHex(0x0A0C2ED0), Color::FromHex(0x1A1445A0)));
        // Clear of the counters over the top of the fight.
        const Vec2 moon{a.x + a.width * 0.6f, sky.y + sky.height * 0.5f};
        const float mr = a.height * 0.06f;
        list.FillCircle(moon, mr * 1.8f, Color::FromHex(0xFFF6D020));
        list.FillCrescent(moon, mr, {moon.x + mr * 0.35f, moon.y - mr * 0.2f}, mr * 0.8f,
                          Color::FromHex(0xFFF4D6FF));
        for (uint32_t i = 0; i < 28; ++i) {
            const float x = a.x + a.width * Hash01(i * 7u + 1u);
            const float y = sky.y + sky.height * 0.6f * Hash01(i * 13u + 5u);
            // Each star has its own speed as well as its own phase, so the twinkling never settles
            // into a common beat.
            const float twinkle =
                0.5f + 0.5f * std::sin(time * (1.5f + Hash01(i) * 2.0f) + static_cast<float>(i));
            list.FillCircle({x, y}, 1.0f + 1.2f * Hash01(i * 3u),
                            Color::White().Faded(0.35f + 0.6f * twinkle));
        }
        for (uint32_t i = 0; i < 10; ++i) {
            const float phase = time * 0.4f + Hash01(i * 17u) * 6.28f;
            // Works in shares of the width: a firefly drifts 1.5 percent a second and, past the
            // right edge, comes in again on the left.
            const float x = a.x + a.width * std::fmod(Hash01(i * 5u + 2u) + time * 0.015f, 1.0f);
            const float y = sky.y + sky.height * (0.55f + 0.4f * Hash01(i * 11u)) +
                            std::sin(phase) * a.height * 0.03f;
            // The glow runs 2.3 times as fast as the bobbing, so brightness is not tied to height.
            const float glow = 0.5f + 0.5f * std::sin(phase * 2.3f);
            list.FillCircle({x, y}, 6.0f, Color::FromHex(0xD8FF6A30).Faded(glow));
            list.FillCircle({x, y}, 2.0f, Color::FromHex(0xF4FFB0FF).Faded(0.4f + 0.6f * glow));
        }
    } else {
        // Sunset: a warm wash, a low sun on the horizon and dust drifting in its light.
        list.FillRect(
            sky, ColorGradient::Vertical(Color::FromHex(0xFF7A4A40), Color::FromHex(0xFFC36A70)));
        const Vec2 sun{a.x + a.width * 0.2f, sky.Bottom() - sky.height * 0.12f};
        // This glow reaches below the ground line; the wash over the ground comes after it and
        // tints that part along with the ground.
        list.FillCircle(sun, a.height * 0.16f, Color::FromHex(0xFFD27A30));
        list.FillCircle(sun, a.height * 0.08f, Color::FromHex(0xFFE6A8E0));
        list.FillRect(Ground(a), Color::FromHex(0x8A3A2040));
        for (uint32_t i = 0; i < 22; ++i) {
            // Each speck has its own speed, between 1 and 3 percent of the width a second, and
            // wraps at the right edge.
            const float x =
                a.x + a.width * std::fmod(Hash01(i * 19u + 3u) + time * (0.01f + 0.02f * Hash01(i)),
                                          1.0f);
            const float y = a.y + a.height * (0.2f + 0.7f * Hash01(i * 23u + 7u)) +
                            std::sin(time * 0.7f + static_cast<float>(i)) * 4.0f;
            list.FillCircle({x, y}, 1.2f + 1.5f * Hash01(i * 29u), Color::FromHex(0xFFE3B070));
        }
    }
}

}  // namespace

float BattleBackdrop::GroundY(const Rect& area) {
    return area.y + area.height * kGroundLine + (area.height * (1.0f - kGroundLine)) * 0.45f;
}

// Returns string literals, which live as long as the program and must not be freed.
const char* BattleBackdrop::DisplayName(Environment environment) {
    switch (environment) {
        case Environment::Lab:
            return "Lab";
        case Environment::City:
            return "City";
        case Environment::Beach:
            return "Beach";
        case Environment::Airport:
            return "Airport";
        case Environment::Harbor:
            return "Harbor";
        case Environment::Glacier:
            return "Glacier";
    }
    // Reached only by a value outside the listed ones; it names the same place that Draw falls
    // back to. With no default in the switch, compilers can warn when a new environment has no
    // case.
    return "Lab";
}

void BattleBackdrop::Draw(DrawList& list, const Rect& area, Environment environment, float time,
                          int lap) {
    // Leaves before the clip is pushed, so push and pop stay paired. It also keeps a zero height
    // away from the fmod in Glacier, which would yield NaN.
    if (area.IsEmpty()) {
        return;
    }
    // The painters count on this clip: clouds, buildings, peaks and crests deliberately start or
    // end outside the area.
    list.PushClip(area);
    switch (environment) {
        case Environment::City:
            City(list, area, time);
            break;
        case Environment::Beach:
            Beach(list, area, time);
            break;
        case Environment::Airport:
            Airport(list, area, time);
            break;
        case Environment::Harbor:
            Harbor(list, area, time);
            break;
        case Environment::Glacier:
            Glacier(list, area, time);
            break;
        case Environment::Lab:
        default:
            Lab(list, area, time);
            break;
    }
    // Has to follow the scene, since it lays translucent colour over it, and stay inside the clip.
    // Lap 0 keeps the plain daylight colours.
    if (lap > 0) {
        LaterLap(list, area, time, lap);
    }
    // Every path past the push must get here, so a new case has to break and not return.
    list.PopClip();
}

}  // namespace VorlApp
