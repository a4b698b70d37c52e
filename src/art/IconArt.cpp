/*
 * Paints the game's small pictures from plain shapes: coin, bolt, gem, potion, ticket, gift, lock,
 * the talent icons and two short bursts. Each function places its picture by the given box, often
 * through a centred square, and adds shapes back to front, so a later call covers an earlier one.
 * The talent icons are put together from other pictures, with a badge on top in the corner. No
 * function keeps state: the bursts are worked out from the progress passed in, which the caller
 * has to move from 0 to 1.
 */
#include "art/IconArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/JellyArt.h"
#include "art/LevelPalette.h"

namespace VorlApp {

namespace {

using engine::Color;
using engine::ui::Rect;
using engine::ui::Vec2;

// The centred square whose side is `share` of the box's shorter side: 0.5 of an 80 x 60 box is 30
// x 30 at offset 25, 15. Pictures drawn in it keep their proportions in a box of any shape.
Rect Square(const Rect& box, float share) {
    float s = std::min(box.width, box.height) * share;
    Vec2 c = box.Center();
    return {c.x - s * 0.5f, c.y - s * 0.5f, s, s};
}

}  // namespace

void IconArt::Coin(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 1.0f);
    list.FillEllipse(r, Color::FromHex(0xB87A12FF).Faded(alpha));
    // The face is set high in the rim: 4 % of the side shows above it and 12 % below, which makes
    // the coin look thick.
    Rect face{r.x + r.width * 0.06f, r.y + r.height * 0.04f, r.width * 0.88f, r.height * 0.84f};
    list.FillEllipse(face, Color::FromHex(0xFFD447FF).Faded(alpha));
    Rect inner{face.x + face.width * 0.2f, face.y + face.height * 0.2f, face.width * 0.6f,
               face.height * 0.6f};
    list.OutlineEllipse(inner, Color::FromHex(0xE8A91DFF).Faded(alpha),
                        std::max(1.0f, r.width * 0.07f));
    list.FillEllipse({face.x + face.width * 0.18f, face.y + face.height * 0.12f, face.width * 0.22f,
                      face.height * 0.14f},
                     Color::White().Faded(alpha * 0.7f));
}

void IconArt::Bolt(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 1.0f);
    auto p = [&](float x, float y) { return Vec2{r.x + r.width * x, r.y + r.height * y}; };
    // An upper blade, a lower blade and a thin sliver between them, all in one colour so that they
    // read as a single shape; a new colour has to go into all three.
    list.FillPolygon({p(0.58f, 0.0f), p(0.18f, 0.58f), p(0.46f, 0.58f), p(0.5f, 0.52f)},
                     Color::FromHex(0x59E3FFFF).Faded(alpha));
    list.FillPolygon({p(0.5f, 0.44f), p(0.82f, 0.42f), p(0.4f, 1.0f), p(0.46f, 0.58f)},
                     Color::FromHex(0x59E3FFFF).Faded(alpha));
    list.FillPolygon({p(0.58f, 0.0f), p(0.46f, 0.58f), p(0.5f, 0.44f)},
                     Color::FromHex(0x59E3FFFF).Faded(alpha));
}

void IconArt::Gem(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 0.9f);
    auto p = [&](float x, float y) { return Vec2{r.x + r.width * x, r.y + r.height * y}; };
    // A cut stone: the crown above, the pavilion below, a light facet on the left.
    list.FillPolygon(
        {p(0.5f, 0.98f), p(0.02f, 0.36f), p(0.22f, 0.1f), p(0.78f, 0.1f), p(0.98f, 0.36f)},
        Color::FromHex(0xFF5FA8FF).Faded(alpha));
    // The two facets reuse corners of the outline, such as (0.02, 0.36) and (0.5, 0.98), so their
    // edges lie exactly on it. A corner moved in the outline has to move here too.
    list.FillPolygon({p(0.5f, 0.98f), p(0.02f, 0.36f), p(0.3f, 0.36f)},
                     Color::FromHex(0xFF9ACBFF).Faded(alpha));
    list.FillPolygon({p(0.22f, 0.1f), p(0.5f, 0.1f), p(0.3f, 0.36f), p(0.02f, 0.36f)},
                     Color::FromHex(0xFFD0E6FF).Faded(alpha));
}

void IconArt::Potion(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 0.8f);
    Color glass = Color::FromHex(0xE8F6FFFF).Faded(alpha);
    Color liquid = Color::FromHex(0xFF4D6DFF).Faded(alpha);
    Rect neck{r.Center().x - r.width * 0.12f, r.y + r.height * 0.04f, r.width * 0.24f,
              r.height * 0.3f};
    Rect belly{r.x + r.width * 0.12f, r.y + r.height * 0.26f, r.width * 0.76f, r.height * 0.72f};
    list.FillEllipse({belly.x - 2, belly.y - 2, belly.width + 4, belly.height + 4},
                     Color::FromHex(0x3A2A55FF).Faded(alpha));
    list.FillRect({neck.x - 2, neck.y, neck.width + 4, neck.height + 4},
                  Color::FromHex(0x3A2A55FF).Faded(alpha), 3.0f);
    list.FillRect(neck, glass, 2.0f);
    // The belly's top is at 0.26 of the height and the neck ends at 0.34, so this ellipse covers
    // the lower end of the neck and its outline, and the two become one bottle.
    list.FillEllipse(belly, glass);
    list.FillEllipse({belly.x + belly.width * 0.08f, belly.y + belly.height * 0.3f,
                      belly.width * 0.84f, belly.height * 0.64f},
                     liquid);
    // Cork and a white cross: heals.
    list.FillRect({neck.x - 1, neck.y - r.height * 0.06f, neck.width + 2, r.height * 0.1f},
                  Color::FromHex(0xB07A4AFF).Faded(alpha), 2.0f);
    Vec2 c{belly.Center().x, belly.y + belly.height * 0.6f};
    float arm = belly.width * 0.16f;
    float thick = std::max(2.0f, belly.width * 0.1f);
    list.FillRect({c.x - arm, c.y - thick * 0.5f, arm * 2, thick}, Color::White().Faded(alpha), 1);
    list.FillRect({c.x - thick * 0.5f, c.y - arm, thick, arm * 2}, Color::White().Faded(alpha), 1);
    list.FillEllipse({belly.x + belly.width * 0.18f, belly.y + belly.height * 0.14f,
                      belly.width * 0.18f, belly.height * 0.12f},
                     Color::White().Faded(alpha * 0.8f));
}

void IconArt::TimeReward(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 0.8f);
    // A golden ticket with a clock face.
    Rect ticket{r.x, r.y + r.height * 0.18f, r.width, r.height * 0.64f};
    list.FillRect({ticket.x - 2, ticket.y - 2, ticket.width + 4, ticket.height + 4},
                  Color::FromHex(0x8A5A10FF).Faded(alpha), 8.0f);
    list.FillRect(ticket, Color::FromHex(0xFFCF4AFF).Faded(alpha), 7.0f);
    Vec2 c = ticket.Center();
    float radius = ticket.height * 0.34f;
    list.FillCircle(c, radius, Color::White().Faded(alpha));
    list.OutlineEllipse({c.x - radius, c.y - radius, radius * 2, radius * 2},
                        Color::FromHex(0x8A5A10FF).Faded(alpha), 2.0f);
    // The long hand points straight up and the short one right and slightly down, so the clock
    // shows about three.
    list.Line(c, {c.x, c.y - radius * 0.7f}, Color::FromHex(0x3A2A55FF).Faded(alpha), 2.5f);
    list.Line(c, {c.x + radius * 0.5f, c.y + radius * 0.1f},
              Color::FromHex(0x3A2A55FF).Faded(alpha), 2.5f);
    for (float side : {0.08f, 0.92f}) {
        list.FillCircle({ticket.x + ticket.width * side, c.y}, ticket.height * 0.09f,
                        Color::FromHex(0x8A5A10FF).Faded(alpha));
    }
}

void IconArt::Gift(engine::DrawList& list, const Rect& box, int level, float alpha) {
    Rect r = Square(box, 0.74f);
    JellyColors colors = LevelPalette::JellyColorsForLevel(level);
    Rect lid{r.x - r.width * 0.04f, r.y + r.height * 0.22f, r.width * 1.08f, r.height * 0.22f};
    // The body starts 2 pixels above the lid's lower edge and is made 2 taller to end at the
    // square's bottom. In a 100 pixel square the lid spans 22 to 44 and the body 42 to 100; the
    // lid, drawn later, hides the overlap, so no gap shows.
    Rect body{r.x, lid.Bottom() - 2, r.width, r.Bottom() - lid.Bottom() + 2};
    list.FillRect({body.x - 2, body.y - 2, body.width + 4, body.height + 4},
                  colors.outline.Faded(alpha), 6.0f);
    list.FillRect(body, colors.body.Faded(alpha), 5.0f);
    list.FillRect({lid.x - 2, lid.y - 2, lid.width + 4, lid.height + 4},
                  colors.outline.Faded(alpha), 5.0f);
    list.FillRect(lid, colors.highlight.Faded(alpha), 4.0f);
    Color ribbon = Color::FromHex(0xFFFFFFE0).Faded(alpha);
    list.FillRect({r.Center().x - r.width * 0.08f, lid.y, r.width * 0.16f, body.Bottom() - lid.y},
                  ribbon);
    list.FillEllipse(
        {r.Center().x - r.width * 0.3f, r.y + r.height * 0.04f, r.width * 0.3f, r.height * 0.2f},
        ribbon);
    list.FillEllipse({r.Center().x, r.y + r.height * 0.04f, r.width * 0.3f, r.height * 0.2f},
                     ribbon);
}

void IconArt::Lock(engine::DrawList& list, const Rect& box, float alpha) {
    Rect r = Square(box, 0.46f);
    Color metal = Color::FromHex(0x8E86A8FF).Faded(alpha);
    Rect shackle{r.x + r.width * 0.2f, r.y, r.width * 0.6f, r.height * 0.7f};
    // A whole ellipse is outlined; the body, drawn next from 0.38 of the height down, hides its
    // lower part and leaves only the arch.
    list.OutlineEllipse(shackle, metal, std::max(3.0f, r.width * 0.12f));
    Rect body{r.x, r.y + r.height * 0.38f, r.width, r.height * 0.62f};
    list.FillRect(body, metal, r.width * 0.12f);
    list.FillCircle({body.Center().x, body.Center().y - body.height * 0.05f}, r.width * 0.09f,
                    Color::FromHex(0x3A3450FF).Faded(alpha));
    list.FillRect(
        {body.Center().x - r.width * 0.04f, body.Center().y, r.width * 0.08f, body.height * 0.25f},
        Color::FromHex(0x3A3450FF).Faded(alpha));
}

namespace {

// The talents' badges, drawn in a dark disc at the lower right of the picture.
enum class Badge { None, Sword, Heart, Speed, Clock, Plus, Down, Star, One, Two, Up, Battery, Cog };

// Draws the badge in a disc half as wide as the box's shorter side, pushed into the lower right
// corner: an 80 x 60 box gets a 30 pixel disc at offset 50, 30. The symbols are placed by shares
// of that disc, and None draws nothing, not even the disc.
void DrawBadge(engine::DrawList& list, const Rect& box, Badge badge, float alpha) {
    if (badge == Badge::None) {
        return;
    }
    const float s = std::min(box.width, box.height) * 0.5f;
    const Rect disc{box.Right() - s, box.Bottom() - s, s, s};
    list.FillEllipse({disc.x - 1, disc.y - 1, disc.width + 2, disc.height + 2},
                     Color::FromHex(0xFFFFFFE0).Faded(alpha));
    list.FillEllipse(disc, Color::FromHex(0x2A1A40FF).Faded(alpha));
    auto p = [&](float x, float y) {
        return Vec2{disc.x + disc.width * x, disc.y + disc.height * y};
    };
    // Strokes scale with the disc but stay at 1.5 pixels or more before each symbol's own factor;
    // a 30 pixel disc gets 3.6.
    const float line = std::max(1.5f, s * 0.12f);
    const Color white = Color::White().Faded(alpha);
    const Color warm = Color::FromHex(0xFFD447FF).Faded(alpha);
    switch (badge) {
        case Badge::None:
            break;
        case Badge::Sword:
            list.Line(p(0.28f, 0.72f), p(0.74f, 0.26f), white, line * 1.2f);
            list.Line(p(0.24f, 0.5f), p(0.5f, 0.76f), warm, line);
            break;
        case Badge::Heart:
            list.FillCircle(p(0.36f, 0.42f), s * 0.16f, Color::FromHex(0xFF5C7AFF).Faded(alpha));
            list.FillCircle(p(0.64f, 0.42f), s * 0.16f, Color::FromHex(0xFF5C7AFF).Faded(alpha));
            // The triangle's top edge runs from 0.21 to 0.79, just inside the circles' outer edges
            // at 0.20 and 0.80, so the three shapes join into one heart.
            list.FillPolygon({p(0.21f, 0.48f), p(0.79f, 0.48f), p(0.5f, 0.8f)},
                             Color::FromHex(0xFF5C7AFF).Faded(alpha));
            break;
        case Badge::Speed:
            for (float x : {0.24f, 0.5f}) {
                list.Line(p(x, 0.28f), p(x + 0.22f, 0.5f), white, line);
                list.Line(p(x + 0.22f, 0.5f), p(x, 0.72f), white, line);
            }
            break;
        case Badge::Clock:
            list.OutlineEllipse({disc.x + s * 0.2f, disc.y + s * 0.2f, s * 0.6f, s * 0.6f}, white,
                                line * 0.8f);
            list.Line(p(0.5f, 0.5f), p(0.5f, 0.3f), white, line * 0.8f);
            list.Line(p(0.5f, 0.5f), p(0.66f, 0.56f), white, line * 0.8f);
            break;
        case Badge::Plus:
            list.Line(p(0.5f, 0.24f), p(0.5f, 0.76f), Color::FromHex(0x8CF08CFF).Faded(alpha),
                      line * 1.4f);
            list.Line(p(0.24f, 0.5f), p(0.76f, 0.5f), Color::FromHex(0x8CF08CFF).Faded(alpha),
                      line * 1.4f);
            break;
        case Badge::Down:
            // The shaft ends at 0.5, a little inside the head that starts at 0.46, so the arrow
            // has no gap. Up is this shape turned over.
            list.FillPolygon({p(0.26f, 0.46f), p(0.74f, 0.46f), p(0.5f, 0.78f)},
                             Color::FromHex(0x8CF08CFF).Faded(alpha));
            list.Line(p(0.5f, 0.22f), p(0.5f, 0.5f), Color::FromHex(0x8CF08CFF).Faded(alpha),
                      line * 1.4f);
            break;
        case Badge::Up:
            list.FillPolygon({p(0.26f, 0.54f), p(0.74f, 0.54f), p(0.5f, 0.22f)},
                             Color::FromHex(0x8CF08CFF).Faded(alpha));
            list.Line(p(0.5f, 0.5f), p(0.5f, 0.78f), Color::FromHex(0x8CF08CFF).Faded(alpha),
                      line * 1.4f);
            break;
        case Badge::Star: {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the radii 0.32 and 0.14. The
                // -0.5 starts them at -90 degrees, which is the top because y grows downwards, so
                // one tip points up.
                const float a = std::numbers::pi_v<float> * (static_cast<float>(i) / 5.0f - 0.5f);
                const float r = (i % 2 == 0 ? 0.32f : 0.14f);
                star.push_back(p(0.5f + r * std::cos(a), 0.52f + r * std::sin(a)));
            }
            list.FillPolygon(std::move(star), warm);
            break;
        }
        case Badge::One:
        case Badge::Two: {
            engine::TextStyle style;
            style.fontSize = s * 0.62f;
            style.weight = engine::FontWeight::Bold;
            style.color = Color::FromHex(0x8CF08CFF).Faded(alpha);
            list.Text(badge == Badge::One ? "+1" : "+2", disc, style);
            break;
        }
        case Badge::Battery:
            list.OutlineRect({disc.x + s * 0.22f, disc.y + s * 0.32f, s * 0.5f, s * 0.36f}, white,
                             line * 0.8f, 2.0f);
            list.FillRect({disc.x + s * 0.72f, disc.y + s * 0.42f, s * 0.08f, s * 0.16f}, white);
            list.FillRect({disc.x + s * 0.28f, disc.y + s * 0.38f, s * 0.28f, s * 0.24f},
                          Color::FromHex(0x59E3FFFF).Faded(alpha));
            break;
        case Badge::Cog:
            // Eight thick lines from the centre make the teeth. The white hub then covers where
            // they meet, and a dot in the disc's colour looks like the hole for the axle.
            for (int i = 0; i < 8; ++i) {
                const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 4.0f;
                list.Line(p(0.5f, 0.5f), p(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a)),
                          white, line * 1.3f);
            }
            list.FillCircle(p(0.5f, 0.5f), s * 0.2f, white);
            list.FillCircle(p(0.5f, 0.5f), s * 0.09f, Color::FromHex(0x2A1A40FF).Faded(alpha));
            break;
    }
}

}  // namespace

// Picks a base picture and a badge for the icon, draws the base shrunk towards the upper left and
// lays the badge over its lower right. A new talent needs one case here if its base and badge
// exist already; otherwise the missing one has to be added to its enum and drawing switch too.
void IconArt::Talent(engine::DrawList& list, const Rect& box, TalentIcon icon, float alpha) {
    enum class Base { Jelly, Coin, Card, Ticket, Bolt };
    struct Look {
        Base base;
        Badge badge;
    };
    // Preset to a plain Jelly, so Generic and any value without a case still get a picture.
    Look look{Base::Jelly, Badge::None};
    switch (icon) {
        case TalentIcon::Generic:
            break;
        case TalentIcon::JellyDamage:
            look = {Base::Jelly, Badge::Sword};
            break;
        case TalentIcon::JellyHealth:
            look = {Base::Jelly, Badge::Heart};
            break;
        case TalentIcon::JellyAttackSpeed:
            look = {Base::Jelly, Badge::Speed};
            break;
        case TalentIcon::Restock:
            look = {Base::Ticket, Badge::Speed};
            break;
        case TalentIcon::GoldPerCoin:
            look = {Base::Coin, Badge::Plus};
            break;
        case TalentIcon::CardCost:
            look = {Base::Coin, Badge::Down};
            break;
        case TalentIcon::CardForFree:
            look = {Base::Card, Badge::Star};
            break;
        case TalentIcon::LevelPlus1:
            look = {Base::Card, Badge::One};
            break;
        case TalentIcon::LevelPlus2:
            look = {Base::Card, Badge::Two};
            break;
        case TalentIcon::InitialCardLevel:
            look = {Base::Card, Badge::Up};
            break;
        case TalentIcon::ZapMaxEnergy:
            look = {Base::Bolt, Badge::Battery};
            break;
        case TalentIcon::ZapRecharge:
            look = {Base::Bolt, Badge::Clock};
            break;
        case TalentIcon::ZapTriggerRate:
            look = {Base::Bolt, Badge::Speed};
            break;
        case TalentIcon::AutoZap:
            look = {Base::Bolt, Badge::Cog};
            break;
    }
    // The picture leaves the lower right corner to the badge.
    const Rect picture =
        look.badge == Badge::None ? box : Rect{box.x, box.y, box.width * 0.86f, box.height * 0.86f};
    switch (look.base) {
        case Base::Jelly: {
            JellyPose pose;
            pose.alpha = alpha;
            JellyArt::Draw(list, picture, 3, pose);
            break;
        }
        case Base::Coin:
            // Coin squares the box again at full size, so the shares multiply: a 100 pixel box
            // gives an 86 pixel picture and a coin of about 74.
            Coin(list, Square(picture, 0.86f), alpha);
            break;
        case Base::Card:
            Gift(list, picture, 2, alpha);
            break;
        case Base::Ticket:
            TimeReward(list, picture, alpha);
            break;
        case Base::Bolt:
            Bolt(list, Square(picture, 0.9f), alpha);
            break;
    }
    // Uses the whole box, not the shrunk picture, so the badge reaches the real corner; it comes
    // last to lie on top.
    DrawBadge(list, box, look.badge, alpha);
}

// Draws one moment of a merge: flash, ring, droplets and stars, all sized from half the box's
// shorter side. At progress 0 and 1 and outside them nothing is drawn, so a caller may keep
// calling it before the start or after the end.
void IconArt::MergeBurst(engine::DrawList& list, const Rect& box, float progress, Color color) {
    if (progress <= 0.0f || progress >= 1.0f) {
        return;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    const Vec2 c = box.Center();
    const float base = std::min(box.width, box.height) * 0.5f;
    const float fade = 1.0f - progress;
    // The flash of the two bodies meeting, gone in the first third.
    const float flash = std::max(0.0f, 1.0f - progress * 3.0f);
    // At progress 0.1 the flash is 0.7, which gives an opacity of 0.49; from a third on it is 0
    // and the circle is skipped.
    if (flash > 0.0f) {
        list.FillCircle(c, base * (0.35f + 0.35f * progress), Color::White().Faded(0.7f * flash));
    }
    // A thick ring of goo in the Jelly's colour, thinning as it spreads.
    const float ring = base * (0.35f + 0.6f * progress);
    // The ring grows from 0.35 to 0.95 of the half side while its stroke thins towards 1 pixel.
    list.OutlineEllipse({c.x - ring, c.y - ring, ring * 2.0f, ring * 2.0f}, color.Faded(fade),
                        1.0f + base * 0.12f * fade);
    // Droplets thrown up and out, falling back as they fly.
    constexpr int kDrops = 8;
    for (int i = 0; i < kDrops; ++i) {
        // The half step puts the first droplet at 22.5 degrees, so none flies straight up or
        // sideways.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kDrops;
        const float reach = base * (0.3f + 0.75f * progress) * (i % 2 == 0 ? 1.0f : 0.8f);
        // The squared term is the fall: halfway through, an even droplet is 0.675 of the half side
        // out and has sunk by 0.125 of it.
        const Vec2 p{c.x + std::cos(a) * reach,
                     c.y + std::sin(a) * reach + base * 0.5f * progress * progress};
        const float r = base * 0.08f * fade + 1.0f;
        list.FillEllipse({p.x - r, p.y - r * 1.2f, r * 2.0f, r * 2.4f}, color.Faded(fade));
        list.FillCircle({p.x - r * 0.3f, p.y - r * 0.4f}, r * 0.35f,
                        Color::White().Faded(0.8f * fade));
    }
    // Five small stars turning out from the middle.
    for (int i = 0; i < 5; ++i) {
        // Two turns are at work: the stars circle the middle by 1.2 radians over the whole run,
        // and each also spins about its own centre by 3 radians.
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f - kPi * 0.5f + progress * 1.2f;
        const float reach = base * (0.2f + 0.55f * progress);
        const Vec2 p{c.x + std::cos(a) * reach, c.y + std::sin(a) * reach};
        const float s = base * 0.1f * (0.4f + fade);
        std::vector<Vec2> star;
        for (int k = 0; k < 10; ++k) {
            const float b = kPi * static_cast<float>(k) / 5.0f + progress * 3.0f;
            const float len = k % 2 == 0 ? s : s * 0.45f;
            star.push_back({p.x + len * std::cos(b), p.y + len * std::sin(b)});
        }
        list.FillPolygon(star, Color::FromHex(0xFFF2A0FF).Faded(fade));
    }
}

// A simpler burst: ten sparks 36 degrees apart on a growing, slowly turning circle, with a white
// ring inside it. The circle's radius goes from 0.5 to 1.2 of the half side, so late sparks can
// lie outside the box and need room around it. Like MergeBurst it draws nothing at or beyond
// either end.
void IconArt::Burst(engine::DrawList& list, const Rect& box, float progress, Color color) {
    if (progress <= 0.0f || progress >= 1.0f) {
        return;
    }
    Vec2 c = box.Center();
    float base = std::min(box.width, box.height) * 0.5f;
    float radius = base * (0.5f + 0.7f * progress);
    float fade = 1.0f - progress;
    constexpr int kSparks = 10;
    for (int i = 0; i < kSparks; ++i) {
        float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSparks + progress * 0.8f;
        Vec2 p{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
        float s = base * 0.09f * fade + 1.0f;
        list.FillCircle(p, s, color.Faded(fade));
    }
    list.OutlineEllipse({c.x - radius * 0.8f, c.y - radius * 0.8f, radius * 1.6f, radius * 1.6f},
                        Color::White().Faded(fade * 0.7f), 2.0f + 3.0f * fade);
}

}  // namespace VorlApp
