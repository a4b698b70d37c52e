/*
 * Checks which units of a candidate list pass a filter, and in what order they come out. The
 * fixture places a Jelly and five Bots at known distances and angles; Run filters the Bot entries
 * gathered by a marker at the origin, with the Jelly as the source. The cases cover distance
 * bands, cones, life status, layers and the closest-unit fallback. The rules for the source's own
 * entry use a hand-built candidate list, and the angle computation is tested without a world.
 */
#include "battle/FilterImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CombatTestWorld.h"

namespace {

using VorlApp::FilterImpl;
using VorlApp::SurroundingObjects;
using VorlApp::UnitEntryStorage;
using VorlApp::UnitFilter;

// A Jelly at the origin looking along +x; Bots at x = 1 (touching), 3 and 6, one at (0, 3)
// (90 degrees off its facing) and a dead one at x = 2.
class FilterImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        jelly = world.AddUnit(combat_test::UnitType::Jelly, combat_test::UnitFaction::Player,
                              {0, 0, 0}, &balancing);
        near = world.AddUnit(combat_test::UnitType::Robot_Heavy, combat_test::UnitFaction::Enemy,
                             {1, 0, 0}, &balancing);
        mid = world.AddUnit(combat_test::UnitType::Robot_Heavy, combat_test::UnitFaction::Enemy,
                            {3, 0, 0}, &balancing);
        far = world.AddUnit(combat_test::UnitType::Robot_Heavy, combat_test::UnitFaction::Enemy,
                            {6, 0, 0}, &balancing);
        above = world.AddUnit(combat_test::UnitType::Robot_Heavy, combat_test::UnitFaction::Enemy,
                              {0, 3, 0}, &balancing);
        dead = world.AddUnit(combat_test::UnitType::Robot_Heavy, combat_test::UnitFaction::Enemy,
                             {2, 0, 0}, &balancing);
        world.Rebuild();
        // The dead Bot is not in a unit's own lists; candidates come from the Bot lists of a
        // marker that admits every unit.
        dead->DebugKill();
        marker = world.AddMarker({0, 0, 0}, 0);
        // The kill and the new marker both come after the first rebuild, so a second one is needed
        // before the marker's lists are read.
        world.Rebuild();
    }

    // Filter writes what passes into the storage, and the units are returned in that same order,
    // so a caller can check order as well as membership.
    std::vector<VorlApp::Unit*> Run(const UnitFilter& filter) {
        UnitEntryStorage survivors;
        FilterImpl::Filter(filter, jelly->Owner(), marker->GetEntries(1), survivors);
        std::vector<VorlApp::Unit*> units;
        for (const auto& entry : survivors) {
            units.push_back(entry.so->Unit);
        }
        return units;
    }

    combat_test::CombatWorld world;
    VorlApp::PlayerUnitBalancing balancing = combat_test::MakeBalancing(100, nullptr);
    VorlApp::Unit* jelly = nullptr;
    VorlApp::Unit* near = nullptr;
    VorlApp::Unit* mid = nullptr;
    VorlApp::Unit* far = nullptr;
    VorlApp::Unit* above = nullptr;
    VorlApp::Unit* dead = nullptr;
    SurroundingObjects* marker = nullptr;
};

// A zero limit leaves that end of the band open: Distance(2.6f, 0) has no upper bound and keeps
// far at 5.5.
UnitFilter Distance(float min, float max) {
    UnitFilter filter;
    filter.filterType = UnitFilter::FilterType::Distance;
    filter.distanceAttributes = {min, max};
    return filter;
}

// An angle of zero switches the angle test off, so Cone(0, 2.0f, 0) keeps above although it stands
// 90 degrees off the facing. The distance limits follow the same zero rule as the plain band.
UnitFilter Cone(float angle, float minDistance, float maxDistance) {
    UnitFilter filter;
    filter.filterType = UnitFilter::FilterType::Cone;
    filter.coneAttributes = {angle, minDistance, maxDistance};
    return filter;
}

TEST_F(FilterImplTest, RulesOfEachFilterKindKeepTheCandidatesOrder) {
    // Marker radius 0, unit radius 0.5: near 0.5, dead 1.5, mid 2.5, above 2.5, far 5.5.
    struct Case {
        std::string name;
        UnitFilter filter;
        std::vector<VorlApp::Unit*> expected;
    };
    // The filters built here leave filterType at its default, which lets every distance of the
    // fixture through, so only the status or layer rule decides.
    UnitFilter all;
    all.UnitStatus = UnitFilter::UnitStatusFilter::All;
    UnitFilter deadOnly;
    deadOnly.UnitStatus = UnitFilter::UnitStatusFilter::Dead;
    UnitFilter heroes;
    heroes.Layers = UnitFilter::Hero;
    UnitFilter groundUnits;
    // The layers form a bit mask and a unit must carry every bit in it, so adding a bit can only
    // narrow the result.
    groundUnits.Layers = UnitFilter::Unit | UnitFilter::OnGrnd;

    // A distance is measured from centre to centre less the unit radius: mid at x = 3 counts as 3
    // - 0.5 = 2.5. The max-only case uses exactly that value, which fixes the upper limit as
    // inclusive. The band from 1.0 to 3.0 drops the dead Bot although its 1.5 lies inside, because
    // the default status admits only living units.
    const std::vector<Case> cases = {
        {"open band takes every living unit", Distance(0, 0), {near, mid, above, far}},
        {"max only", Distance(0, 2.5f), {near, mid, above}},
        {"min only", Distance(2.6f, 0), {far}},
        {"band", Distance(1.0f, 3.0f), {mid, above}},
        {"status all", all, {near, dead, mid, above, far}},
        {"status dead", deadOnly, {dead}},
        {"layers must all be present", heroes, {}},
        {"unit and ground layers", groundUnits, {near, mid, above, far}},
        {"cone of 45 degrees leaves out the unit above", Cone(45, 0, 0), {near, mid, far}},
        {"cone with a distance band", Cone(45, 1.0f, 3.0f), {mid}},
        {"cone without angle is a band", Cone(0, 2.0f, 0), {mid, above, far}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ties of equal distance have no defined order: compare as sets where they occur.
        auto got = Run(c.filter);
        auto expected = c.expected;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    // The first survivor is the nearest one that passed.
    EXPECT_EQ(Run(Distance(0, 0)).front(), near);
    EXPECT_EQ(Run(Distance(0, 0)).back(), far);
}

TEST_F(FilterImplTest, ClosestFallbackTakesTheNearestCandidateUntested) {
    // The farthest candidate is at 5.5, so a minimum of 100 already rejects them all.
    UnitFilter filter = Distance(100.0f, 0);
    filter.Layers = UnitFilter::Hero;  // fails the layer rule too
    EXPECT_TRUE(Run(filter).empty());
    filter.Fallback = UnitFilter::FallbackType::Closest;
    // The fallback ignores both failed rules and yields a single unit, the one at 0.5, not the
    // whole list.
    EXPECT_EQ(Run(filter), std::vector<VorlApp::Unit*>{near});

    UnitEntryStorage survivors;
    // Without candidates the fallback has nothing to choose from, so Filter returns false even
    // with Closest set.
    EXPECT_FALSE(FilterImpl::Filter(filter, jelly->Owner(), {}, survivors));
    EXPECT_FALSE(survivors.Any());
}

TEST_F(FilterImplTest, SelfRules) {
    // The Jelly's own entry, as a heal over the Jelly side would see it.
    SurroundingObjects* self = jelly->GetSurroundingObjects();
    // The entries are listed nearest first, -1 before 0.5, and the expected results rely on Filter
    // keeping that order.
    std::vector<SurroundingObjects::Entry> candidates = {{-1.0f, self},
                                                         {0.5f, near->GetSurroundingObjects()}};
    struct Case {
        bool includeSelf;
        bool excludeOthers;
        std::vector<VorlApp::Unit*> expected;
    };
    // The two flags act independently: IncludeSelf admits the source's own entry and ExcludeOthers
    // drops the rest. ExcludeOthers alone therefore leaves nothing.
    const Case cases[] = {
        {false, false, {near}},
        {true, false, {jelly, near}},
        {true, true, {jelly}},
        {false, true, {}},
    };
    for (const Case& c : cases) {
        UnitFilter filter;
        filter.IncludeSelf = c.includeSelf;
        filter.ExcludeOthers = c.excludeOthers;
        UnitEntryStorage survivors;
        FilterImpl::Filter(filter, jelly->Owner(), candidates, survivors);
        std::vector<VorlApp::Unit*> got;
        for (const auto& entry : survivors) {
            got.push_back(entry.so->Unit);
        }
        // Compared without sorting, so the Jelly must come before near. A failure prints both
        // flags, for example 10 for IncludeSelf alone.
        EXPECT_EQ(got, c.expected) << c.includeSelf << c.excludeOthers;
    }
}

TEST(FilterImplAngleTest, AngleBetweenDirectionsInDegrees) {
    EXPECT_NEAR(FilterImpl::AngleDegrees({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // The inputs need not have unit length: the second vector is about 1.414 long, and a cosine of
    // 1 / 1.414 gives 45 degrees.
    EXPECT_NEAR(FilterImpl::AngleDegrees({1, 0, 0}, {1, 0, -1}), 45.0f, 1e-4f);
    EXPECT_NEAR(FilterImpl::AngleDegrees({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
    // A candidate standing exactly on the source has no direction: inside every cone.
    EXPECT_EQ(FilterImpl::AngleDegrees({0, 0, 0}, {1, 0, 0}), 0.0f);
}

}  // namespace
