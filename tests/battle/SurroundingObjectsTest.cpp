/*
 * Checks the neighbour lists that units use to find each other. The first tests insert entries
 * directly and look at how a full segment is thinned out, how entries are filed by the neighbour's
 * Segment and how clearing works. The others let a world rebuild the lists from positions, radii
 * and filters, and check distance, order and who is admitted.
 */
#include "battle/SurroundingObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CombatTestWorld.h"

namespace {

using combat_test::UnitFaction;
using combat_test::UnitType;
using VorlApp::SurroundingObjects;

class SurroundingObjectsTest : public ::testing::Test {
protected:
    SurroundingObjects owner;
    // Sized once and never grown, because the owner keeps pointers to these elements.
    std::vector<SurroundingObjects> others = std::vector<SurroundingObjects>(40);
};

TEST_F(SurroundingObjectsTest, ThirtyThirdInsertionKeepsTheNearestSixteenAndAppends) {
    // 32 entries at distances 32, 31, ..., 1 (descending, so the halving must sort).
    for (int i = 0; i < 32; ++i) {
        others[static_cast<size_t>(i)].Segment = 1;
        // Distances run from 32 at i = 0 down to 1 at i = 31, so the sixteen nearest are the last
        // ones inserted.
        owner.Insert(&others[static_cast<size_t>(i)], static_cast<float>(32 - i));
    }
    ASSERT_EQ(owner.GetEntries(1).size(), 32u);

    others[32].Segment = 1;
    // The segment is full at 32 entries: it is cut to the nearest 16 and the newcomer follows as
    // entry 17, whatever its distance.
    owner.Insert(&others[32], 100.0f);

    auto entries = owner.GetEntries(1);
    ASSERT_EQ(entries.size(), 17u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(entries[static_cast<size_t>(i)].distance, static_cast<float>(i + 1));
    }
    // A farther newcomer still takes the place after the halving.
    EXPECT_EQ(entries[16].so, &others[32]);
    EXPECT_FLOAT_EQ(entries[16].distance, 100.0f);
    // The dropped entries forget their neighbours.
    EXPECT_EQ(owner.Segments[1].entries[20].so, nullptr);
}

TEST_F(SurroundingObjectsTest, SegmentsAreFiledByTheNeighboursFactionAndOutOfRangeIsIgnored) {
    others[0].Segment = 0;
    others[1].Segment = 1;
    others[2].Segment = 2;   // a faction without a segment
    others[3].Segment = -1;  // a damaged value
    for (int i = 0; i < 4; ++i) {
        owner.Insert(&others[static_cast<size_t>(i)], 1.0f);
    }
    owner.Insert(nullptr, 1.0f);
    EXPECT_EQ(owner.GetEntries(0).size(), 1u);
    EXPECT_EQ(owner.GetEntries(1).size(), 1u);
    EXPECT_TRUE(owner.GetEntries(2).empty());
    EXPECT_TRUE(owner.GetEntries(-1).empty());

    owner.ClearSegments();
    EXPECT_TRUE(owner.GetEntries(0).empty());
    // Clearing also resets the stored pointers, not just the count.
    EXPECT_EQ(owner.Segments[0].entries[0].so, nullptr);
}

TEST(SurroundingObjectsRebuildTest, DistanceIsInTheBattlePlaneMinusBothRadiiAndSorted) {
    combat_test::CombatWorld world;
    SurroundingObjects* a = world.AddMarker({0.0f, 0.0f, 0.0f}, 0);
    // Without a main filter this marker admits others that belong to no unit.
    a->MainFilter = nullptr;
    a->Radius = 0.5f;
    SurroundingObjects* far = world.AddMarker({3.0f, 4.0f, 50.0f}, 1);  // z ignored
    far->Radius = 1.0f;
    SurroundingObjects* touching = world.AddMarker({1.0f, 0.0f, 0.0f}, 1);
    touching->Radius = 0.5f;

    world.Rebuild();
    auto entries = a->GetEntries(1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].so, touching);
    EXPECT_FLOAT_EQ(entries[0].distance, 0.0f);
    EXPECT_EQ(entries[1].so, far);
    // In the plane the offset {3, 4} has length 5, and the radii 0.5 and 1 leave 3.5. It was added
    // first but comes second, because entries are sorted by distance.
    EXPECT_FLOAT_EQ(entries[1].distance, 5.0f - 0.5f - 1.0f);
    // The markers' own main filters admit only units: they see nothing of each other.
    EXPECT_TRUE(far->GetEntries(0).empty());
    EXPECT_TRUE(far->GetEntries(1).empty());
}

TEST(SurroundingObjectsRebuildTest, UnitsSeeOnlyLivingUnitsOfTheOtherSide) {
    combat_test::CombatWorld world;
    auto skill = combat_test::MakeAttackSkill(5.0f);
    auto balancing = combat_test::MakeBalancing(100, &skill);
    auto* jelly = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {0, 0, 0}, &balancing);
    auto* friendJelly = world.AddUnit(UnitType::Jelly, UnitFaction::Player, {1, 0, 0}, &balancing);
    auto* bot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {2, 0, 0}, &balancing);
    auto* deadBot = world.AddUnit(UnitType::Robot_Heavy, UnitFaction::Enemy, {3, 0, 0}, &balancing);
    deadBot->DebugKill();
    world.AddMarker({0.5f, 0, 0}, 1);  // belongs to no unit

    world.Rebuild();
    // Four candidates, one entry: the dead Bot, the marker without a unit and the Jelly of the
    // same side are left out. The Bot in turn sees both Jellies.
    ASSERT_EQ(jelly->Enemies().size(), 1u);
    EXPECT_EQ(jelly->Enemies()[0].so->Unit, bot);
    EXPECT_TRUE(jelly->Friends().empty());
    EXPECT_EQ(bot->Enemies().size(), 2u);
    (void)friendJelly;
}

}  // namespace
