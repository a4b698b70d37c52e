#include "art/BattleFilm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VorlApp {
namespace {

BattleSnapshot::Fighter Fighter(int seed, float x, bool enemy, float health) {
    BattleSnapshot::Fighter f;
    f.seed = seed;
    f.position = {x, 0.0f, 0.0f};
    f.enemy = enemy;
    f.health = health;
    return f;
}

// The fight is framed on its units, zoomed no further than the scenery allows, and a hit that
// takes a big share of a unit's health shakes the picture, which then settles.
TEST(BattleFilmTest, AHurtUnitShakesTheFramedFightAndTheShakeSettles) {
    BattleFilm film;
    BattleSnapshot b;
    b.fighters = {Fighter(1, -9.0f, false, 1.0f), Fighter(2, 9.5f, true, 1.0f),
                  Fighter(3, 10.5f, true, 1.0f)};
    for (int i = 0; i < 120; ++i) {
        BattleSnapshot frame = b;
        film.Step(frame, 0, 1.0f / 60.0f, 540.0f / 420.0f);
        EXPECT_TRUE(std::isfinite(frame.view.center.x));
        EXPECT_GE(frame.view.zoom, 1.0f);
        EXPECT_EQ(frame.view.shake.x, 0.0f);
    }
    b.fighters[1].health = 0.4f;
    BattleSnapshot hit = b;
    film.Step(hit, 0, 1.0f / 60.0f, 540.0f / 420.0f);
    EXPECT_LT(hit.view.shake.x, -0.2f);
    float last = 1.0f;
    for (int i = 0; i < 60; ++i) {
        BattleSnapshot frame = b;
        film.Step(frame, 0, 1.0f / 60.0f, 540.0f / 420.0f);
        last = frame.view.shake.x;
    }
    EXPECT_EQ(last, 0.0f);
}

// The debug camera cycle changes what the picture shows: the overview shows the whole area at
// rest wherever the fight is, the close-up the fight at the closest zoom; back on the battle
// camera the player's frame returns at once, since the film went on following the fight.
TEST(BattleFilmTest, TheDebugCamerasShowTheAreaOrTheCloseUpAndTheBattleFrameReturns) {
    BattleFilm film;
    BattleSnapshot b;
    b.fighters = {Fighter(1, 4.0f, false, 1.0f), Fighter(2, 9.5f, true, 1.0f)};
    const float aspect = 540.0f / 420.0f;
    BattleSnapshot battle;
    for (int i = 0; i < 180; ++i) {
        battle = b;
        film.Step(battle, 0, 1.0f / 60.0f, aspect);
    }
    ASSERT_GT(battle.view.center.x, 0.5f);

    BattleSnapshot overview = b;
    film.Step(overview, 0, 1.0f / 60.0f, aspect, BattleFilm::DebugCamera::Overview);
    EXPECT_EQ(overview.view.zoom, 1.0f);
    EXPECT_EQ(overview.view.center.x, 0.0f);
    EXPECT_EQ(overview.view.center.y, 0.0f);

    BattleSnapshot closeUp = b;
    film.Step(closeUp, 0, 1.0f / 60.0f, aspect, BattleFilm::DebugCamera::CloseUp);
    EXPECT_EQ(closeUp.view.zoom, 1.25f);
    EXPECT_NEAR(closeUp.view.center.x, battle.view.center.x, 0.1f);

    BattleSnapshot back = b;
    film.Step(back, 0, 1.0f / 60.0f, aspect);
    EXPECT_NEAR(back.view.center.x, battle.view.center.x, 0.1f);
    EXPECT_EQ(back.view.zoom, battle.view.zoom);
}

}  // namespace
}  // namespace VorlApp
