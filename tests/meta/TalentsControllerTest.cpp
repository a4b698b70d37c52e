/*
 * Checks the talent controller against real balancing data by seeding a player, calling Step by
 * hand and reading back what changed. The fixture's GameData is the shared ground: tests write
 * saved talents, stage wins, Bolts and the ready flag into it, and the controller reads it and
 * publishes its list there. Requests the controller sends out are collected in a vector, so saves
 * can be counted. Effects of seeded data and of upgrade requests are checked after a Step, while
 * UpgradeTalent is also called directly for its return value.
 */
#include "meta/TalentsController.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "balancing/Balancing.h"
#include "balancing/BalancingLoader.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"

namespace VorlApp {
namespace {

// The shipped talents on a controller that is not on any scene, stepped by hand.
class TalentsControllerTest : public ::testing::Test {
protected:
    // The controller holds a pointer to data and a callback that writes to requests, so both are
    // declared before it and outlive it on destruction.
    GameData data;
    std::vector<Application::Request> requests;
    std::unique_ptr<TalentsController> controller;
    const TalentsBalancing* talents = nullptr;

    // Balancing is adopted into data before the talents pointer is read from it. Two entries are
    // demanded because tests index entries 0 and 1. No Step runs here, so each test can seed the
    // player before the list is first built.
    void SetUp() override {
        BalancingLoadResult loaded = LoadBalancing(engine::ResourceFolder());
        ASSERT_NE(loaded.balancing, nullptr);
        data.AdoptBalancing(std::move(loaded.balancing));
        talents = data.Balancing->Talents;
        ASSERT_NE(talents, nullptr);
        ASSERT_GE(talents->Talents.size(), 2u);
        TalentsController::Services services;
        services.gameData = &data;
        services.sendRequest = [this](const Application::Request& r) { requests.push_back(r); };
        controller = std::make_unique<TalentsController>(services);
    }

    const TalentsBalancing::TalentEntry& Entry(size_t i) const { return talents->Talents[i]; }

    // The index follows the balancing order, not the controller's list, which runs the other way;
    // the lookup goes through the attributes pointer to bridge the two.
    TalentsController::Talent& Runtime(size_t i) {
        TalentsController::Talent* talent = controller->Find(Entry(i).TalentAttributes);
        EXPECT_NE(talent, nullptr);
        return *talent;
    }

    void WinStage(int stageNumber) { data.player.battle.stage.CountStageVictory(stageNumber); }

    // Counts over the whole test, since requests is not cleared between Steps.
    int Saves() const {
        int count = 0;
        for (const auto& r : requests) {
            count += std::holds_alternative<Application::EventTriggerSave>(r) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TalentsControllerTest, BuildsTheListOnceReadyInPageOrderAndDropsUnknownSavedTalents) {
    data.player.talents.push_back({"TalentThatWasRemoved", 4});
    data.player.talents.push_back({Entry(0).TalentAttributes->name, 3});
    controller->Step();
    EXPECT_EQ(data.state.talents, nullptr) << "waits for the application";

    data.state.appIsReady = true;
    controller->Step();
    // Compares addresses: the state must point at the controller's own list, not at a copy.
    ASSERT_EQ(data.state.talents, &controller->Talents());
    const auto& list = controller->Talents();
    ASSERT_EQ(list.size(), talents->Talents.size());
    // The page lists the talents from the last of the balancing list to the first.
    EXPECT_EQ(list.front().Attributes, talents->Talents.back().TalentAttributes);
    EXPECT_EQ(list.back().Attributes, Entry(0).TalentAttributes);
    EXPECT_EQ(data.player.FindTalent("TalentThatWasRemoved"), nullptr);
    EXPECT_EQ(data.player.talents.size(), talents->Talents.size()) << "one record per talent";
    EXPECT_EQ(Runtime(0).stateData.saved->level, 3) << "saved levels are kept";
    EXPECT_EQ(Runtime(1).stateData.saved->level, 0);
}

TEST_F(TalentsControllerTest, ASecondSavedRecordOfOneTalentIsDroppedAndTheFirstIsKept) {
    const std::string& id = Entry(0).TalentAttributes->name;
    data.player.talents.push_back({id, 3});
    data.player.talents.push_back({id, 7});
    data.state.appIsReady = true;
    controller->Step();
    EXPECT_EQ(data.player.talents.size(), talents->Talents.size()) << "one record per talent";
    // Pointer equality shows that the talent refers to the surviving record in the player's data,
    // so a level written through it reaches the save.
    EXPECT_EQ(Runtime(0).stateData.saved, data.player.FindTalent(id));
    EXPECT_EQ(Runtime(0).stateData.saved->level, 3);
}

TEST_F(TalentsControllerTest, WinningTheRequiredStageUnlocksForFreeAndTheNextOneShows) {
    data.state.appIsReady = true;
    const int required = Entry(0).RequiredStage;
    controller->Step();
    EXPECT_EQ(Runtime(0).status, TalentsController::Talent::Status::Locked);
    EXPECT_EQ(Runtime(0).stateData.saved->level, 0);

    WinStage(required);
    controller->Step();
    EXPECT_EQ(Runtime(0).status, TalentsController::Talent::Status::Unlocked);
    EXPECT_EQ(Runtime(0).stateData.saved->level, 1);
    EXPECT_EQ(data.player.currencies.bolts, VorlLib::BigInt(0)) << "unlocking is free";
    EXPECT_EQ(Runtime(0).stateData.cost, Entry(0).TalentAttributes->CalculateCost(1));

    // A talent of a later stage shows as next while its previous stage is won and being played.
    for (size_t i = 0; i < talents->Talents.size(); ++i) {
        if (Entry(i).RequiredStage == required + 1) {
            // With a required stage of 5, this looks for a talent needing stage 6 and sets stage
            // index 5 and current stage number 6.
            data.player.battle.stage.stageIndex = required;
            data.state.battle.stage.currentStageNumber = required + 1;
            controller->Step();
            EXPECT_EQ(Runtime(i).status, TalentsController::Talent::Status::UnlockedNext);
            return;
        }
    }
    // Depends on the balancing data, so a missing follow-up stage skips the rest instead of
    // failing; the unlock checks above have already run.
    GTEST_SKIP() << "no talent of the stage after " << required;
}

TEST_F(TalentsControllerTest, UpgradesCostBoltsOncePerFrameAndStopAtTheRules) {
    data.state.appIsReady = true;
    WinStage(Entry(0).RequiredStage);
    controller->Step();
    TalentsController::Talent& talent = Runtime(0);
    // Copied, not referenced, because the talent's cost changes as soon as the upgrade goes
    // through.
    const VorlLib::BigInt cost = talent.stateData.cost;

    // Too few Bolts: nothing, no save.
    data.player.currencies.bolts = cost - VorlLib::BigInt(1);
    controller->RequestUpgrade(talent.Attributes);
    controller->Step();
    EXPECT_EQ(talent.stateData.saved->level, 1);
    EXPECT_EQ(Saves(), 0);

    // Two presses in one frame upgrade once.
    data.player.currencies.bolts = cost * 10.0;
    controller->RequestUpgrade(talent.Attributes);
    controller->RequestUpgrade(talent.Attributes);
    controller->Step();
    EXPECT_EQ(talent.stateData.saved->level, 2);
    // If the cost is 100, the player starts with 1000 Bolts and must end with 900: one payment at
    // the old price, despite two requests.
    EXPECT_EQ(data.player.currencies.bolts, cost * 10.0 - cost);
    EXPECT_EQ(data.player.statistic.numBoughtTalentUpgrades, 1);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(talent.stateData.cost, talent.Attributes->CalculateCost(2)) << "new cost at once";

    // A locked talent cannot be bought, whatever the Bolts.
    TalentsController::Talent& locked = Runtime(talents->Talents.size() - 1);
    // Whether the last entry is still locked depends on its required stage in the balancing, hence
    // the condition.
    if (locked.status == TalentsController::Talent::Status::Locked) {
        EXPECT_FALSE(controller->UpgradeTalent(locked));
    }
    // At the top level nothing more is bought.
    const_cast<TalentAttributes*>(talent.Attributes)->MaxLevel = 2;
    // The talent already stands at level 2, so lowering the maximum to 2 puts it at the cap
    // without buying further levels.
    EXPECT_FALSE(controller->UpgradeTalent(talent));
    EXPECT_EQ(talent.stateData.saved->level, 2);
}

TEST_F(TalentsControllerTest, AProgressResetBuildsTheListOverTheNewRecords) {
    data.state.appIsReady = true;
    controller->Step();
    data.player = Player{};
    data.state = State{};
    // The fresh State replaced the ready flag as well, and the list is not built until it is set
    // again.
    data.state.appIsReady = true;
    controller->Step();
    ASSERT_EQ(data.state.talents, &controller->Talents());
    for (const auto& talent : controller->Talents()) {
        // A list kept from before the reset would fail here, as its talents would not point at the
        // records of the new player.
        EXPECT_EQ(talent.stateData.saved, data.player.FindTalent(talent.Attributes->name));
    }
}

}  // namespace
}  // namespace VorlApp
