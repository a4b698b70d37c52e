/*
 * Runs a BattleManager frame by frame inside a BattleWorld and compares its state machine with the
 * saved battle, the unit lists and the player data. A test first fills the world with saved Bots,
 * Jelly entries or counters, then calls StartManager, and only then steps frames until a state or
 * condition is reached. The manager reads the entries again as frames pass, so a test can change
 * them in the middle of a run and look for the effect in the next frames. HoldFire keeps the two
 * sides from fighting, which makes exact health values and unit counts predictable.
 */
#include "battle/BattleManager.h"

#include <gtest/gtest.h>

#include "balancing/CoinsBalancing.h"
#include "balancing/EncounterUnitBalancing.h"
#include "battle/BattleTestWorld.h"
#include "battle/PlayerUnit.h"
#include "battle/SurroundingObjects.h"
#include "engine/Animator.h"
#include "engine/Log.h"

namespace {

using battle_test::BattleWorld;
using VorlApp::BattleManager;
using VorlApp::SurroundingObjects;
using VorlApp::Unit;
using VorlApp::UnitFaction;
using VorlApp::UnitType;
using State = BattleManager::State;
using ControlState = BattleManager::BattleControlState;

VorlLib::BigInt Health(const Unit* unit) {
    return unit->Attributes()->core.health;
}

// Bots found in the save mean that the wave is already under way. The manager rebuilds units from
// the records and enters Battle_PlayEncounter directly, and the saved health of 5 and 7 must
// survive instead of being refilled to the maximum.
TEST(BattleManager, RestoredSaveWithBotsAliveResumesTheWaveWithoutSpawningANewOne) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 5),
                         BattleWorld::SavedBot(UnitType::Robot_Area, 1, 1, 7)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    // With the fight running, the Jelly could hurt the Bots during the frames below and the exact
    // health checks would depend on timing.
    world.HoldFire();

    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    world.Frames(3);
    EXPECT_FALSE(world.Visited(State::Battle_StartEncounterAnimation));
    // The size is asserted, not just expected, because the two lines after it index into the list.
    ASSERT_EQ(world.SavedBots().size(), 2u);
    EXPECT_EQ(world.SavedBots()[0].hp, VorlLib::BigInt(5));
    EXPECT_EQ(world.SavedBots()[1].hp, VorlLib::BigInt(7));
    EXPECT_EQ(world.UnitsOf(UnitFaction::Enemy).size(), 2u);
    EXPECT_TRUE(world.data.ui.zapData.canBeUsed);
}

TEST(BattleManager, SavedUnitWithoutMergeSequenceEntryIsDroppedWithAWarning) {
    // Created ahead of the world so that it already listens when the manager reads the saved
    // records.
    engine::LogCapture log;
    BattleWorld world;
    // The Zap has no merge sequence: nothing can be built from this record.
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Zap, 1, 0, 5),
                         BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 1, 9)};
    world.StartManager();
    world.HoldFire();
    world.Frames(2);
    // Dropping the bad record moves the good one from index 1 to index 0. The exact count of one
    // warning also shows that the Robot_Assault record caused none.
    ASSERT_EQ(world.SavedBots().size(), 1u);
    EXPECT_EQ(world.SavedBots()[0].type, UnitType::Robot_Assault);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// A saved record points at its unit and the unit points back at the record. Growing a list or
// erasing from it can move records to other addresses, so the manager has to renew the unit's
// pointer whenever that happens, or units would write into foreign or dead records.
TEST(BattleManager, EveryUnitKeepsPointingAtItsOwnSavedRecordAsTheListsGrowAndShrink) {
    BattleWorld world;
    // Twelve records with health 10 to 21, so that no two are alike; the third argument runs
    // through 0 to 5 twice.
    for (int i = 0; i < 12; ++i) {
        world.SavedBots().push_back(
            BattleWorld::SavedBot(UnitType::Robot_Assault, 1, i % 6, 10 + i));
    }
    world.SetJellies({{1, 1, 100}, {2, 1, 100}, {3, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    // Checks the link in both directions for Bots and Jellies: the record must have a unit, and
    // that unit must name this very record by address, not an equal copy.
    auto consistent = [&] {
        for (auto* list : {&world.SavedBots(), &world.SavedJellies()}) {
            for (auto& record : *list) {
                if (record.unit == nullptr || record.unit->UnitSaveData() != &record) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(consistent());
    // Index 3 lies in the middle, so the eight records behind it close the gap. No frame runs
    // before the next check, which means RemoveUnit itself must leave the links correct.
    world.manager->RemoveUnit(*world.SavedBots()[3].unit, 0, true);
    EXPECT_EQ(world.SavedBots().size(), 11u);
    EXPECT_TRUE(consistent());
}

// Winning needs more than an empty list of saved Bots: the dying list and the spawning list have
// to be empty as well. The test clears these conditions one after the other and looks at the state
// in between.
TEST(BattleManager, AWaveIsNotWonWhileABotIsDyingOrAUnitIsStillSpawning) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 5)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));

    // A second Jelly enters through a long spawn sequence while the last Bot dies.
    const auto* entry = VorlApp::MergeSequencesBalancing::GetMergeSequenceEntry(
        *battle_test::Shipped().MergeSequences, UnitType::Jelly, 1);
    Unit* late = world.manager->CreateUnit(*entry->BattlePrefab, {}, UnitFaction::Player);
    ASSERT_NE(late, nullptr);
    // The id ties the unit to the entry with id 2 that is added next. Both must be in place before
    // a frame runs, because a unit whose id has no entry is taken off.
    world.manager->AddUnit(*late, 1, 1, 3.0f, 0.0f).id = 2;
    world.SetJellies({{1, 1, 100}, {2, 1, 100}});
    world.KillBots();

    // After a single frame the record of the Bot is gone while its unit still plays the dying
    // sequence, so the two lists disagree on purpose here.
    world.Frame();
    EXPECT_TRUE(world.SavedBots().empty());
    EXPECT_FALSE(world.manager->DyingUnits().empty());
    ASSERT_TRUE(world.RunUntil([&] { return world.manager->DyingUnits().empty(); }));
    world.Frame();
    // The Bot is gone, but the Jelly has not spawned yet.
    EXPECT_EQ(world.manager->GetState(), State::Battle_PlayEncounter);
    // The larger frame limit leaves room for the long spawn sequence of 3.0. Once it ends nothing
    // holds the win back, and two more frames suffice to reach Battle_Cleanup.
    ASSERT_TRUE(world.RunUntil([&] { return world.manager->SpawningUnits().empty(); }, 300));
    world.Frames(2);
    EXPECT_EQ(world.manager->GetState(), State::Battle_Cleanup);
}

// Having no Jelly at all differs from having one without health: an entry with health 0 leads to a
// loss in the tests below, while an empty roster leaves the encounter open.
TEST(BattleManager, WithoutAnyJellyTheEncounterIsNeitherWonNorLost) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 5)};
    world.StartManager();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    // Waits well past the moment at which a wrong decision would show, since a single frame would
    // prove little.
    world.Frames(120);
    EXPECT_EQ(world.manager->GetState(), State::Battle_PlayEncounter);
    // Not even once the Bots are gone.
    world.KillBots();
    world.Frames(120);
    EXPECT_TRUE(world.SavedBots().empty());
    EXPECT_EQ(world.manager->GetState(), State::Battle_PlayEncounter);
    EXPECT_EQ(world.manager->battleControlState, ControlState::Running);
    EXPECT_FALSE(world.data.state.battle.isDefeated);
}

// A loss subtracts the encounters won in this stage from those of the whole run. Here that is 1 -
// 3 = -2, which has to end at 0.
TEST(BattleManager, ALossNeverTakesTheCompletedEncountersBelowZero) {
    // A save whose counters disagree (more encounters won in the stage than in the run).
    BattleWorld world;
    world.data.player.battle.stage.encounterIndex = 3;
    world.data.player.battle.numCompletedEncounters = 1;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    // The only entry has health 0, so nobody can fight for the player and the loss comes without
    // any combat.
    world.SetJellies({{1, 1, 0}});
    world.StartManager();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Lost));
    EXPECT_EQ(world.data.player.battle.numCompletedEncounters, 0);
}

// Follows a defeat through its whole cycle: Battle_Lost, then Battle_WaitForResume until control
// returns to Running, then a new wave at the start of the stage.
TEST(BattleManager, ALossTakesBackTheStagesWonEncountersAndTheStageRestartsAtItsFirst) {
    BattleWorld world;
    world.data.player.battle.stage.encounterIndex = 2;
    world.data.player.battle.numCompletedEncounters = 7;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    // Every spawn slot is down.
    world.SetJellies({{1, 1, 0}});
    world.StartManager();

    ASSERT_TRUE(world.RunUntilState(State::Battle_Lost));
    EXPECT_TRUE(world.data.state.battle.isDefeated);
    // Two of the seven completed encounters belong to the current stage, and 7 - 2 leaves 5.
    EXPECT_EQ(world.data.player.battle.numCompletedEncounters, 5);
    ASSERT_TRUE(world.RunUntilState(State::Battle_WaitForResume));
    EXPECT_EQ(world.manager->battleControlState, ControlState::Lost);
    EXPECT_TRUE(world.SavedBots().empty());
    EXPECT_TRUE(world.UnitsOf(UnitFaction::Enemy).empty());
    // Sounds are compared by address, so this must be the very clip object the world handed out.
    EXPECT_EQ(world.manager->LastSound(), &world.loseSound);
    // No gold for Bots taken off after a loss.
    EXPECT_EQ(world.data.player.currencies.gold, VorlLib::BigInt(0));

    // The controller resets the saved battle and heals the Jellies.
    world.Frames(30);
    // The manager does not resume by itself, however many frames pass; it waits for
    // battleControlState to change.
    EXPECT_EQ(world.manager->GetState(), State::Battle_WaitForResume);
    world.data.player.battle.Reset();
    world.SetJellies({{1, 1, 100}});
    // Set last on purpose: by the time the manager runs again, the saved battle is back at its
    // first encounter and the Jelly has health, otherwise it would go on from the old values.
    world.manager->battleControlState = ControlState::Running;
    ASSERT_TRUE(world.RunUntilState(State::Battle_StartEncounterAnimation, 10));
    EXPECT_FALSE(world.data.state.battle.isDefeated);
    // The displayed number counts from 1 while the saved encounterIndex counts from 0, so the
    // reset index 0 reads as 1.
    EXPECT_EQ(world.data.state.battle.stage.currentEncounterNumber, 1);
    EXPECT_FALSE(world.SavedBots().empty());
}

// A merge does not swap the unit at once. The old unit and its record stay at level 3, marked
// isUpgrading, until the unit is ready; then a different unit with a level 4 record takes the
// place.
TEST(BattleManager, AMergedJellyFightsOnUntilReadyToUpgradeThenReappearsAtItsNewLevel) {
    BattleWorld world;
    world.SetJellies({{1, 3, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntil([&] { return world.UnitsOf(UnitFaction::Player).size() == 1; }));
    Unit* before = world.UnitsOf(UnitFaction::Player)[0];

    // A merge shows up in two places, the entry and the spawn slot of the merge grid, so the test
    // raises both to 4 before the next frame reads them.
    world.entries[0].level = 4;
    world.entries[0].wasMerged = true;
    world.data.player.mergeGrid.spawnSlots[0].level = 4;
    world.Frame();
    ASSERT_EQ(world.SavedJellies().size(), 1u);
    // The pointer comparison proves that the unit is still the same one, which the unchanged level
    // alone would not show.
    EXPECT_EQ(world.SavedJellies()[0].unit, before);
    EXPECT_EQ(world.SavedJellies()[0].level, 3);
    EXPECT_TRUE(world.SavedJellies()[0].isUpgrading);

    // Waits for the record to name another unit. The frame after it lets the lists settle before
    // the unit count is checked.
    ASSERT_TRUE(world.RunUntil([&] { return world.SavedJellies()[0].unit != before; }, 60));
    world.Frame();
    ASSERT_EQ(world.UnitsOf(UnitFaction::Player).size(), 1u);
    Unit* after = world.UnitsOf(UnitFaction::Player)[0];
    EXPECT_NE(after, before);
    EXPECT_EQ(world.SavedJellies()[0].level, 4);
    EXPECT_FALSE(world.SavedJellies()[0].isUpgrading);
    // InvulnerabilityTime is reached through PlayerUnit, so the cast is needed; a null result
    // would mean that the replacement is not a player unit.
    auto* jelly = dynamic_cast<VorlApp::PlayerUnit*>(after);
    ASSERT_NE(jelly, nullptr);
    EXPECT_GT(jelly->InvulnerabilityTime(), 0.0f);
}

// Two ways out of the battle: an entry that disappears removes its unit with no dying sequence,
// while an entry whose health drops to 0 sends the unit through the dying list.
TEST(BattleManager, AJellyTakenOffTheSlotsGoesAtOnceAndAFallenOneThroughItsDyingSequence) {
    BattleWorld world;
    world.SetJellies({{1, 1, 100}, {2, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    ASSERT_EQ(world.UnitsOf(UnitFaction::Player).size(), 2u);

    world.entries.erase(world.entries.begin());
    world.Frame();
    EXPECT_EQ(world.UnitsOf(UnitFaction::Player).size(), 1u);
    // An empty dying list is what tells the removal of a slot from a death; the unit count alone
    // would fall in both cases.
    EXPECT_TRUE(world.manager->DyingUnits().empty());

    // After the erase above, index 0 is the entry with id 2, the Jelly that is still fighting.
    world.entries[0].hp = VorlLib::BigInt(0);
    world.Frames(2);
    EXPECT_TRUE(world.SavedJellies().empty());
    EXPECT_EQ(world.manager->DyingUnits().size(), 1u);
    // A fallen Jelly is not brought back while its slot has no health.
    world.Frames(60);
    EXPECT_TRUE(world.SavedJellies().empty());
    EXPECT_TRUE(world.UnitsOf(UnitFaction::Player).empty());
}

TEST(BattleManager, AUnitThatLeavesTheBattleForgetsItsNeighbours) {
    // A unit out of the battle's list is no longer refreshed each frame; the neighbours it knew
    // are destroyed in later frames, and an effect it still delivers must not reach them.
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    world.SetJellies({{1, 1, 100}, {2, 1, 100}});
    world.StartManager();
    // The fight runs (a held fight finds no neighbours).
    world.HoldFire(false);
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    world.Frame();
    Unit* leaving = world.UnitsOf(UnitFaction::Player).at(0);
    SurroundingObjects* so = leaving->GetSurroundingObjects();
    ASSERT_NE(so, nullptr);
    // Makes sure that there are neighbours to forget. Without this the empty segments at the end
    // would prove nothing.
    ASSERT_FALSE(leaving->Enemies().empty());

    world.entries.erase(world.entries.begin());
    // One frame is enough to take the unit off, and its object has not been destroyed yet, so the
    // surrounding objects can still be read below.
    world.Frame();
    ASSERT_EQ(world.UnitsOf(UnitFaction::Player).size(), 1u);
    // Confirms that the unit which stayed is the other one, and thus that the pointer kept above
    // is the one that left.
    ASSERT_NE(world.UnitsOf(UnitFaction::Player).at(0), leaving);
    for (int segment = 0; segment < SurroundingObjects::kNumSegments; ++segment) {
        EXPECT_TRUE(so->GetEntries(segment).empty()) << "segment " << segment;
    }
}

// The end of a spawn sequence activates the unit. If the unit is removed before that, its place in
// the spawning list must go too, or the sequence would later switch on an object the battle has
// given up.
TEST(BattleManager, AUnitThatLeavesDuringItsSpawnSequenceIsNeverActivated) {
    BattleWorld world;
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    world.Frames(2);
    const auto* entry = VorlApp::MergeSequencesBalancing::GetMergeSequenceEntry(
        *battle_test::Shipped().MergeSequences, UnitType::Jelly, 2);
    Unit* stray = world.manager->CreateUnit(*entry->BattlePrefab, {}, UnitFaction::Player);
    // No roster entry has this id: the next step takes it off at once.
    world.manager->AddUnit(*stray, 1, 2, 1.0f, 0.0f).id = 77;
    // Runs on beyond the spawn sequence of 1.0, because a leftover spawn would show itself only
    // when that time is up.
    world.Frames(120);
    for (Unit* unit : world.manager->Units()) {
        EXPECT_NE(unit, stray);
    }
    EXPECT_FALSE(stray->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(world.manager->SpawningUnits().empty());
}

// A change of health on the grid flows from the entry to the unit. The text shows the difference
// and not the new value: 90 - 40 gives 50.
TEST(BattleManager, AJellyHealedOnTheGridShowsTheHealAndItsUnitTakesTheNewHealth) {
    BattleWorld world;
    world.SetJellies({{1, 1, 40}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    ASSERT_EQ(world.UnitsOf(UnitFaction::Player).size(), 1u);
    world.entries[0].hp = VorlLib::BigInt(90);
    const int before = world.manager->NumBattleTextsShown();
    // Just one frame, because the battle texts of a frame are gone in the next one.
    world.Frame();
    EXPECT_EQ(Health(world.UnitsOf(UnitFaction::Player)[0]), VorlLib::BigInt(90));
    // The entry must keep 90; if the unit's old 40 were written back first, the heal would be
    // lost.
    EXPECT_EQ(world.entries[0].hp, VorlLib::BigInt(90));
    ASSERT_EQ(world.manager->NumBattleTextsShown(), before + 1);
    bool sawHeal = false;
    for (const auto& text : world.manager->BattleTexts()) {
        sawHeal |= text.type == BattleManager::BattleText::Type::Alert &&
                   text.tint == BattleManager::BattleText::Tint::Heal && text.text == "50";
    }
    EXPECT_TRUE(sawHeal);
}

TEST(BattleManager, TheLastEncounterIsTheBossEncounter) {
    BattleWorld world;
    // The index counts from 0, so the last encounter is one below NumEncounters.
    const int last = world.Stage().NumEncounters - 1;
    world.data.player.battle.stage.encounterIndex = last;
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Advance));
    ASSERT_NE(world.positions->RobotAnimator(), nullptr);
    // Checked during Battle_Advance, when the Bots march in and the animator has to know which
    // entrance to play.
    EXPECT_TRUE(world.positions->RobotAnimator()->GetBool("isBoss"));
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    EXPECT_EQ(world.data.state.battle.stage.currentEncounterNumber, last + 1);
    EXPECT_FALSE(world.data.state.battle.defeatedBoss);

    world.KillBots();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Cleanup));
    EXPECT_TRUE(world.data.state.battle.defeatedBoss);
    EXPECT_EQ(world.manager->LastSound(), &world.bossSound);
    ASSERT_TRUE(world.RunUntilState(State::WaitForDestroy));
    EXPECT_EQ(world.manager->battleControlState, ControlState::StageCompleted);
    // The index ends one past the last encounter, equal to NumEncounters, and the control state
    // reports StageCompleted instead of another wave being prepared.
    EXPECT_EQ(world.data.player.battle.stage.encounterIndex, last + 1);
}

// No Bots are saved here, so the manager has to create the wave itself. The expected size is read
// from the saved list and not written as a number, which keeps the test valid when the balancing
// changes.
TEST(BattleManager, AnOrdinaryEncounterMarchesInWithItsWaveSize) {
    BattleWorld world;
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Advance));
    EXPECT_FALSE(world.positions->RobotAnimator()->GetBool("isBoss"));
    EXPECT_EQ(world.positions->RobotAnimator()->GetInteger("numberOfUnits"),
              static_cast<int>(world.SavedBots().size()));
    // Every Bot comes in through the short spawn sequence.
    EXPECT_EQ(world.manager->SpawningUnits().size(), world.SavedBots().size());
}

// Both cases run in a new world, so nothing found while running can leak into the paused case. The
// Zap's own surroundings must fill either way, while the Jelly knows enemies only when the battle
// is not paused.
TEST(BattleManager, WhileTheTutorialPausesTheBattleOnlyTheZapObjectFindsNeighbours) {
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        BattleWorld world;
        world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
        world.SetJellies({{1, 1, 100}});
        world.StartManager();
        world.HoldFire(paused);
        ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
        world.Frame();
        EXPECT_FALSE(world.manager->ZapSurroundingObjects()->GetEntries(1).empty());
        const Unit* jelly = world.UnitsOf(UnitFaction::Player).at(0);
        // Covers both passes in one comparison: the enemy list must be empty exactly when the
        // fight is held.
        EXPECT_EQ(jelly->Enemies().empty(), paused);
    }
}

// The gold for a Bot depends on the level of the encounter and not on the level in its record. The
// saved levels here are 1 and 3, yet both Bots pay the same.
TEST(BattleManager, DefeatedBotsPayTheCurrentEncounterLevelsGoldTimesTheBoost) {
    BattleWorld world;
    world.data.player.battle.numCompletedEncounters = 8;
    world.data.player.compoundBoosts.goldPerCoinMultiplier = 2.0f;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40),
                         BattleWorld::SavedBot(UnitType::Robot_Area, 3, 1, 40)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    world.KillBots();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Cleanup));

    // Works out the level with the same balancing function, passing the 8 completed encounters set
    // above, the count before this wave is won.
    const int level = VorlApp::EncounterUnitBalancing::CalcEnemyUnitLevel(*world.Stage().EnemyUnits,
                                                                          1, 1, 8, &world.Stage());
    // The factor 2.0 is the goldPerCoinMultiplier set above; two Bots therefore add up to twice
    // this amount.
    const VorlLib::BigInt each =
        VorlApp::CoinsBalancing::CalcGoldValue(*battle_test::Shipped().Coins, level, false) * 2.0f;
    EXPECT_EQ(world.data.player.currencies.gold, each + each);
    EXPECT_EQ(world.data.player.statistic.defeatedEnemies, 2);
}

// Removed objects are collected and destroyed in portions, so that a big wave does not cost one
// long frame. With twelve objects the count goes from 12 to 2 and then to 0.
TEST(BattleManager, BetweenEncountersTheGarbageIsDestroyedTenObjectsPerFrame) {
    BattleWorld world;
    for (int i = 0; i < 12; ++i) {
        world.SavedBots().push_back(BattleWorld::SavedBot(UnitType::Robot_Assault, 1, i % 6, 10));
    }
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    world.KillBots();
    ASSERT_TRUE(world.RunUntilState(State::Battle_Cleanup));
    EXPECT_EQ(world.manager->ObjectGarbageCount(), 12u);
    // Nothing is destroyed during the first second.
    ASSERT_TRUE(world.RunUntil([&] { return world.manager->ObjectGarbageCount() < 12u; }, 120));
    // The small tolerance allows for rounding in a time that is summed up from many frame steps.
    EXPECT_GE(world.manager->StateTime(), 1.0f - 1e-4f);
    EXPECT_EQ(world.manager->ObjectGarbageCount(), 2u);
    // The state must not move on while two objects are still waiting; the next encounter is
    // prepared only in the frame that empties the garbage.
    EXPECT_EQ(world.manager->GetState(), State::Battle_Cleanup);
    world.Frame();
    EXPECT_EQ(world.manager->ObjectGarbageCount(), 0u);
    EXPECT_EQ(world.manager->GetState(), State::Battle_PrepareEncounter);
    EXPECT_EQ(world.data.player.battle.stage.encounterIndex, 1);
    EXPECT_EQ(world.data.player.battle.numCompletedEncounters, 1);
}

// Reset clears the saved records while their units are still in the battle. Such units have to
// leave, and since the entry of the Jelly was not touched, a new unit is made for it.
TEST(BattleManager, UnitsWhoseSavedRecordWasResetUnderARunningLevelLeave) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    Unit* jelly = world.UnitsOf(UnitFaction::Player).at(0);
    world.data.player.battle.Reset();
    world.Frames(2);
    // One Jelly for the one entry, and it is a new unit with a record of its own.
    ASSERT_EQ(world.UnitsOf(UnitFaction::Player).size(), 1u);
    // The old pointer serves for comparison only and is not followed, as its unit has left the
    // battle.
    EXPECT_NE(world.UnitsOf(UnitFaction::Player)[0], jelly);
    EXPECT_EQ(world.SavedJellies().size(), 1u);
}

// The maximum comes from type, faction and level, never from the saved health: the Bot is restored
// with health 1 and still gets the full maximum of level 4.
TEST(BattleManager, BotsAndJelliesGetTheirLevelsMaximumHealth) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 4, 0, 1)};
    world.SetJellies({{1, 5, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    const VorlApp::Balancing& balancing = battle_test::Shipped();
    for (Unit* unit : world.manager->Units()) {
        const bool bot = unit->InitialFaction() == UnitFaction::Enemy;
        // Bots take their level values from the current stage and Jellies from the player's table,
        // so the wrong table would give a different expected maximum.
        const VorlApp::EncounterUnitBalancing& levels =
            bot ? *world.Stage().EnemyUnits : *balancing.PlayerUnits;
        const VorlLib::BigInt expected = VorlApp::Balancing::CalcUnitMaxHPMultiplier(
            *unit->Balancing(), unit->InitialFaction(), bot ? 4 : 5, *balancing.Talents,
            balancing.assets.talents.Find("UnitMaxHpMultiplierTalent"), 0, levels);
        EXPECT_EQ(unit->Attributes()->core.maxHealth, expected);
    }
}

TEST(BattleManager, EffectNumbersBecomeBattleTextsOfTheirKindAndTint) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    world.HoldFire();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    VorlApp::UnitAttributes* bot = world.UnitsOf(UnitFaction::Enemy).at(0)->Attributes();
    VorlApp::UnitAttributes* jelly = world.UnitsOf(UnitFaction::Player).at(0)->Attributes();
    using Text = BattleManager::BattleText;
    struct Case {
        VorlLib::Element element;
        VorlLib::EffectType type;
        bool critical;
        VorlApp::UnitAttributes* target;
        Text::Type expectedType;
        Text::Tint expectedTint;
    };
    // The rows show which property wins. Critical Lightning is a Zap and not a Crit, critical
    // damage over time stays OverTime, and Fire that hits a Jelly is tinted HurtHero instead of
    // Fire, whereas healing a Jelly keeps the Heal tint.
    const Case cases[] = {
        {VorlLib::Element::Fire, VorlLib::InstantDamage, false, bot, Text::Type::Hit,
         Text::Tint::Fire},
        {VorlLib::Element::Physical, VorlLib::InstantDamage, true, bot, Text::Type::Crit,
         Text::Tint::Physical},
        {VorlLib::Element::Lightning, VorlLib::InstantDamage, true, bot, Text::Type::Zap,
         Text::Tint::Zap},
        {VorlLib::Element::Poison, VorlLib::DamageOverTime, true, bot, Text::Type::OverTime,
         Text::Tint::Poison},
        {VorlLib::Element::Fire, VorlLib::InstantDamage, false, jelly, Text::Type::Hit,
         Text::Tint::HurtHero},
        {VorlLib::Element::Heal, VorlLib::HealOverTime, false, jelly, Text::Type::OverTime,
         Text::Tint::Heal},
    };
    for (const Case& c : cases) {
        const int before = world.manager->NumBattleTextsShown();
        world.manager->EffectCallback(VorlLib::BigInt(12), c.critical, c.element, c.type, c.target,
                                      nullptr);
        ASSERT_EQ(world.manager->NumBattleTextsShown(), before + 1);
        // The newest text is at the back. The count asserted above ensures that it came from this
        // call and is not a leftover.
        const Text& text = world.manager->BattleTexts().back();
        EXPECT_EQ(text.type, c.expectedType);
        EXPECT_EQ(text.tint, c.expectedTint);
        EXPECT_EQ(text.text, "12");
    }
    // Nothing to show for nothing.
    const int before = world.manager->NumBattleTextsShown();
    world.manager->EffectCallback(VorlLib::BigInt(0), false, VorlLib::Element::Fire,
                                  VorlLib::InstantDamage, bot, nullptr);
    EXPECT_EQ(world.manager->NumBattleTextsShown(), before);
}

// The same amount must read differently for each notation, both in damage numbers and in the gold
// collected from a Bot.
TEST(BattleManager, FloatingNumbersFollowThePlayersNumberNotation) {
    using Text = BattleManager::BattleText;
    struct Case {
        int notation;
        const char* damage;  // 1.23e44 as the player chose to read it
        char goldMark;       // what only this notation's gold text holds
    };
    const Case cases[] = {{0, "123 Aj", ' '}, {1, "1.23e44", 'e'}, {2, "123e42", 'e'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        BattleWorld world;
        world.data.player.numberNotation = c.notation;
        // Coins worth far more than a million, so that the notations differ for the gold too.
        world.data.player.compoundBoosts.goldPerCoinMultiplier = 1e30f;
        world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
        world.SetJellies({{1, 1, 100}});
        world.StartManager();
        world.HoldFire();
        ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));

        VorlApp::UnitAttributes* bot = world.UnitsOf(UnitFaction::Enemy).at(0)->Attributes();
        // The parts 123 and 14 stand for 123 with fourteen groups of three zeros, 123e42, which is
        // 1.23e44.
        world.manager->EffectCallback(VorlLib::BigInt::FromParts(123, 14, 0), false,
                                      VorlLib::Element::Physical, VorlLib::InstantDamage, bot,
                                      nullptr);
        EXPECT_EQ(world.manager->BattleTexts().back().text, c.damage);

        // The texts of a frame last until the next: the Bot's gold is read the frame it falls.
        world.KillBots();
        std::string goldText;
        // The condition doubles as a collector: it copies the text in the frame it appears,
        // because it could no longer be read after the loop has moved on.
        ASSERT_TRUE(world.RunUntil([&] {
            for (const Text& text : world.manager->BattleTexts()) {
                if (text.type == Text::Type::Collect) {
                    goldText = text.text;
                }
            }
            return !goldText.empty();
        }));
        const VorlLib::BigInt& gold = world.data.player.currencies.gold;
        // Guards the setup: with a small amount all notations could look alike and the comparison
        // would not tell them apart.
        ASSERT_GT(gold, VorlLib::BigInt(1e20));
        // The player started without gold and one Bot has fallen, so the total equals the amount
        // in its text.
        EXPECT_EQ(goldText, "+" + gold.ToString(c.notation));
        EXPECT_NE(goldText.find(c.goldMark), std::string::npos) << goldText;
    }
}

// Units share a context that points at the manager and can outlive it. When the manager goes it
// must clear these pointers, or the remaining units would follow a dangling one.
TEST(BattleManager, GoingAwayLeavesTheUnitsAContextWithoutManager) {
    BattleWorld world;
    world.SavedBots() = {BattleWorld::SavedBot(UnitType::Robot_Assault, 1, 0, 40)};
    world.SetJellies({{1, 1, 100}});
    world.StartManager();
    ASSERT_TRUE(world.RunUntilState(State::Battle_PlayEncounter));
    const VorlApp::BattleContext* context = world.UnitsOf(UnitFaction::Player).at(0)->Context();
    ASSERT_EQ(context->manager, world.manager);
    // Destroy only marks the manager; it is gone after the step that follows.
    world.manager->Destroy();
    world.runner.Step();
    EXPECT_EQ(context->manager, nullptr);
    EXPECT_EQ(context->effects, nullptr);
    // The level's objects go with the next switch of levels.
    for (const auto& child : world.objectRoot->Children()) {
        child->Destroy();
    }
    // Destroys the units while their context has no manager, so their own teardown has to cope
    // with null. Getting through this step is the check.
    world.runner.Step();
}

}  // namespace
