#include "art/BattleAreaView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/DrawList.h"

namespace VorlApp {
namespace {

using engine::ui::Rect;

const Rect kArea{0, 60, 540, 420};

// Commands drawn inside `box` (their rectangle's centre or first point).
int CommandsIn(const engine::DrawList& list, const Rect& box) {
    int n = 0;
    for (const auto& c : list.Commands()) {
        engine::ui::Vec2 at = c.points.empty() ? c.rect.Center() : c.points.front();
        n += box.Contains(at) ? 1 : 0;
    }
    return n;
}

// Lays the view out over kArea and draws it.
engine::DrawList Draw(BattleAreaView& view) {
    engine::DrawList list;
    view.anchorMin = {0, 0};
    view.anchorMax = {0, 0};
    view.pivot = {0, 0};
    view.anchoredPosition = {kArea.x, kArea.y};
    view.sizeDelta = {kArea.width, kArea.height};
    view.UpdateLayout({0, 0, 540, 960}, {1, 1}, {0, 0});
    view.DrawTree(list, 1.0f, 1.0f);
    return list;
}

// The formations stand far apart and are only a few units deep: the Jellies fill the left
// half, the Bots the right one, and a Bot line starting its march stands beyond the edge.
TEST(BattleAreaView, BattlefieldMapsOntoTheAreaAndBack) {
    BattleSnapshot b;
    struct Case {
        float x;
        float share;  // of the area's width from its left edge
    };
    const Case cases[] = {
        {-10.4f, 0.10f}, {-9.0f, 0.35f}, {0.0f, 0.5f},   {9.0f, 0.65f},
        {9.7f, 0.775f},  {10.4f, 0.90f}, {17.4f, 1.20f},
    };
    for (const Case& c : cases) {
        engine::ui::Vec2 at = BattleAreaView::FieldToArea(kArea, b, {c.x, 0, 0});
        EXPECT_NEAR(at.x, kArea.x + kArea.width * c.share, 0.5f) << c.x;
        EXPECT_NEAR(BattleAreaView::AreaToField(kArea, b, at).x, c.x, 1e-3f) << c.x;
    }
    EXPECT_GT(BattleAreaView::FieldToArea(kArea, b, {24.4f, 0, 0}).x, kArea.Right() + 60)
        << "a march starts off-screen";
    // The back row stands higher; up is up.
    float front = BattleAreaView::FieldToArea(kArea, b, {-9, 0, 0}).y;
    EXPECT_LT(BattleAreaView::FieldToArea(kArea, b, {-9, 0, 1.2f}).y, front);
    EXPECT_LT(BattleAreaView::FieldToArea(kArea, b, {-9, 1.0f, 0}).y, front);
}

// The units' bars and numbers are the HUD's (HealthBarManagerTest, BattleTextManagerTest); the
// area draws the fighters and their shots only.
TEST(BattleAreaView, DrawsTheLiveFightersAndLeavesBarsAndNumbersToTheHud) {
    BattleAreaView view;
    BattleSnapshot b;
    BattleSnapshot::Fighter jelly;
    jelly.type = UnitType::Jelly;
    jelly.level = 3;
    jelly.position = {-9, 0, 0};
    jelly.health = 0.5f;
    BattleSnapshot::Fighter bot;
    bot.type = UnitType::Robot_Assault;
    bot.enemy = true;
    bot.position = {9, 0, 0.6f};
    b.fighters = {jelly, bot};
    BattleSnapshot::Shot shot;
    shot.position = {0, 0, 0};
    shot.from = {-9, 0, 0};
    b.shots = {shot};

    view.live = BattleSnapshot{};
    const engine::DrawList empty = Draw(view);
    view.live = b;
    const engine::DrawList full = Draw(view);
    const Rect jellyBox = BattleAreaView::FighterBox(kArea, b, jelly);
    const Rect botBox = BattleAreaView::FighterBox(kArea, b, bot);
    EXPECT_LT(jellyBox.Right(), kArea.x + kArea.width * 0.5f);
    EXPECT_GT(botBox.x, kArea.x + kArea.width * 0.5f);
    EXPECT_GT(CommandsIn(full, jellyBox), CommandsIn(empty, jellyBox) + 5);
    EXPECT_GT(CommandsIn(full, botBox), CommandsIn(empty, botBox) + 5);

    // Nothing is drawn in the strip over a fighter's picture, where the HUD puts its bar.
    const Rect barZone{jellyBox.x, jellyBox.y - 20, jellyBox.width, 18};
    EXPECT_EQ(CommandsIn(full, barZone), CommandsIn(empty, barZone));

    // A faded-out unit draws nothing.
    b.fighters[0].fade = 0.0f;
    view.live = b;
    const engine::DrawList gone = Draw(view);
    EXPECT_EQ(CommandsIn(gone, jellyBox), CommandsIn(empty, jellyBox));
}

TEST(BattleAreaView, WithoutABattleItShowsTheWaitingLineUp) {
    BattleAreaView view;
    view.jellies = {{2, false}, {5, false}};
    const engine::DrawList lineUp = Draw(view);
    const Rect first = BattleAreaView::JellyBox(kArea, 0, 2);
    BattleAreaView none;
    const engine::DrawList nobody = Draw(none);
    EXPECT_GT(CommandsIn(lineUp, first), CommandsIn(nobody, first) + 5);
}

// A Jelly dragged from the reserve marks the formation place it would take, and only that: no
// outline over half the battle, and nothing when the formation is full.
TEST(BattleAreaView, ADraggedJellyMarksThePlaceItWouldTake) {
    struct Case {
        int standing;
        bool marked;
    };
    const Case cases[] = {{0, true}, {3, true}, {6, true}, {7, false}};
    for (const Case& c : cases) {
        BattleAreaView view;
        view.jellies.assign(static_cast<size_t>(c.standing), BattleAreaView::Fighter{});
        const engine::DrawList still = Draw(view);
        view.dropHighlight = 1.0f;
        const engine::DrawList dragging = Draw(view);
        const Rect place = BattleAreaView::JellyBox(kArea, c.standing, c.standing + 1);
        EXPECT_EQ(CommandsIn(dragging, place) > CommandsIn(still, place), c.marked) << c.standing;
        EXPECT_LE(dragging.Commands().size(), still.Commands().size() + 4) << c.standing;
        // What the drag adds is drawn last.
        for (size_t i = still.Commands().size(); i < dragging.Commands().size(); ++i) {
            const auto& cmd = dragging.Commands()[i];
            EXPECT_LT(cmd.rect.width * cmd.rect.height, kArea.width * kArea.height * 0.2f)
                << "a shape over a large part of the battle";
            if (cmd.kind == engine::DrawKind::OutlineRect) {
                ADD_FAILURE() << "an outlined zone is drawn";
            }
        }
    }
}

// A unit whose object carries its own health gauge shows it at its feet, filled to its value.
TEST(BattleAreaView, AUnitsOwnHealthGaugeLiesAtItsFeet) {
    BattleAreaView view;
    BattleSnapshot b;
    BattleSnapshot::Fighter bot;
    bot.type = UnitType::Robot_Assault;
    bot.enemy = true;
    bot.position = {9, 0, 0};
    bot.slider = true;
    bot.sliderValue = 0.4f;
    bot.sliderColor = engine::Color::FromHex(0x12345678);
    b.fighters = {bot};
    view.live = b;
    const Rect box = BattleAreaView::FighterBox(kArea, b, bot);
    float fill = 0.0f;
    // The list is kept: a loop over the commands of a temporary list would read freed memory.
    const engine::DrawList standing = Draw(view);
    for (const auto& c : standing.Commands()) {
        if (c.kind == engine::DrawKind::FillRect && c.color == bot.sliderColor) {
            fill = c.rect.width;
            EXPECT_NEAR(c.rect.Bottom(), box.Bottom(), 2.0f);
        }
    }
    EXPECT_NEAR(fill, box.width * 0.5f * 0.4f, 0.01f);
    // Hidden (health gone): no gauge.
    b.fighters[0].slider = false;
    view.live = b;
    const engine::DrawList hidden = Draw(view);
    for (const auto& c : hidden.Commands()) {
        EXPECT_NE(c.color, bot.sliderColor);
    }
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// Each lower quality level draws fewer effects and, at Low, no soft halos; the effects kept
// are the newest.
TEST(BattleAreaView, LowerQualityLevelsDrawFewerEffects) {
    BattleSnapshot b;
    for (int i = 0; i < 40; ++i) {
        BattleSnapshot::Glow g;
        g.kind = BattleSnapshot::Glow::Kind::Spawn;
        g.position = {static_cast<float>(i % 10) - 5.0f, 0.0f, 0.0f};
        g.age = 0.1f;
        b.glows.push_back(g);
        BattleSnapshot::Shot s;
        s.position = {static_cast<float>(i % 7) - 3.0f, 1.0f, 0.0f};
        s.from = s.position;
        b.shots.push_back(s);
    }
    std::size_t previous = 0;
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        BattleAreaView view;
        view.live = b;
        view.qualityLevel = level;
        const std::size_t commands = Draw(view).Commands().size();
        EXPECT_GT(commands, previous);
        previous = commands;
        const BattleAreaView::Detail detail = BattleAreaView::DetailFor(level);
        EXPECT_EQ(detail.halos, level > 0);
    }
    EXPECT_EQ(BattleAreaView::DetailFor(-4).maxGlows, BattleAreaView::DetailFor(0).maxGlows);
    EXPECT_EQ(BattleAreaView::DetailFor(9).maxGlows, BattleAreaView::DetailFor(3).maxGlows);
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// A running ad boost streams motes around the standing Jellies (not the knocked-out ones, not
// the Bots); coins lie and fly as the battle screen says; a hit flashes and sprays sparks.
TEST(BattleAreaView, BoostsCoinsAndHitsAddTheirOwnPictures) {
    BattleSnapshot b;
    BattleSnapshot::Fighter jelly;
    jelly.position = {-10.0f, 0.0f, 0.0f};
    b.fighters.push_back(jelly);
    BattleSnapshot::Fighter bot;
    bot.type = UnitType::Robot_Assault;
    bot.enemy = true;
    bot.position = {10.0f, 0.0f, 0.0f};
    b.fighters.push_back(bot);

    auto commands = [](BattleAreaView& view) { return Draw(view).Commands().size(); };
    BattleAreaView plain;
    plain.live = b;
    BattleAreaView boosted;
    boosted.live = b;
    boosted.boosted = true;
    EXPECT_GT(commands(boosted), commands(plain));
    BattleSnapshot knockedOut = b;
    knockedOut.fighters[0].knockedOut = true;
    BattleAreaView boostedDown;
    boostedDown.live = knockedOut;
    boostedDown.boosted = true;
    BattleAreaView down;
    down.live = knockedOut;
    EXPECT_EQ(commands(boostedDown), commands(down));

    BattleAreaView withCoins;
    withCoins.live = b;
    withCoins.live->coins.push_back({{8.0f, 0.0f, 0.0f}, 0.5f, 0.0f, 0.2f, 3});
    withCoins.live->coins.push_back({{9.0f, 0.0f, 0.0f}, 0.0f, 0.5f, 2.0f, 4});
    EXPECT_GT(commands(withCoins), commands(plain));

    BattleAreaView hit;
    hit.live = b;
    BattleSnapshot::Glow spark;
    spark.kind = BattleSnapshot::Glow::Kind::Hit;
    spark.position = bot.position;
    spark.age = 0.05f;
    hit.live->glows.push_back(spark);
    EXPECT_GT(commands(hit), commands(plain) + 5);
}

TEST(BattleAreaView, AFlyingCoinLeavesTheFieldAndEndsOnTheCounter) {
    const engine::ui::Vec2 from{400.0f, 300.0f};
    const engine::ui::Vec2 to{40.0f, 30.0f};
    EXPECT_EQ(BattleAreaView::CoinFlightPoint(from, to, 0.0f), from);
    const engine::ui::Vec2 end = BattleAreaView::CoinFlightPoint(from, to, 1.0f);
    EXPECT_NEAR(end.x, to.x, 1e-3f);
    EXPECT_NEAR(end.y, to.y, 1e-3f);
    float previous = from.x;
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) {
        const engine::ui::Vec2 p = BattleAreaView::CoinFlightPoint(from, to, t);
        EXPECT_LT(p.x, previous) << "always on its way";
        previous = p.x;
    }
}

}  // namespace
}  // namespace VorlApp

namespace VorlApp {
namespace {

// A unit on its ground blob stands on the blob's soft shade instead of its picture's shadow.
TEST(BattleAreaView, AGroundBlobTakesThePlaceOfThePicturesShadow) {
    for (UnitType type : {UnitType::Jelly, UnitType::Robot_Assault}) {
        SCOPED_TRACE(static_cast<int>(type));
        BattleSnapshot b;
        BattleSnapshot::Fighter f;
        f.type = type;
        f.enemy = type != UnitType::Jelly;
        f.position = {f.enemy ? 10.0f : -10.0f, 0.0f, 0.0f};
        b.fighters.push_back(f);
        BattleAreaView plain;
        plain.live = b;
        b.fighters[0].groundBlob = 1.0f;
        BattleAreaView onBlob;
        onBlob.live = b;
        const engine::DrawList without = Draw(plain);
        const engine::DrawList with = Draw(onBlob);
        // Two soft ellipses for one shadow.
        EXPECT_EQ(with.Commands().size(), without.Commands().size() + 1);
    }
}

}  // namespace
}  // namespace VorlApp
