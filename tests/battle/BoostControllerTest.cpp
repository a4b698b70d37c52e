/*
 * Checks how talent, quest and ad boosts are merged into the compound boosts in the player's save.
 * The fixture loads the shipped balancing once, gives each test its own game data and controller,
 * and binds the talents before the first update. Tests then write inputs into the player, run a
 * frame and read the compound values back. Expected values are mostly computed with the same
 * balancing functions, so retuned data does not break them. The last test uses its own empty game
 * data to reach the error path.
 */
#include "battle/BoostController.h"

#include <gtest/gtest.h>

#include <memory>

#include "balancing/BalancingLoader.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"

namespace VorlApp {
namespace {

// Google Test creates a new fixture object for each test, so saves, controller state and clock do
// not leak between tests. The loaded balancing is shared and read-only.
class BoostControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loaded = new BalancingLoadResult(LoadBalancing(engine::ResourceFolder()));
    }
    static void TearDownTestSuite() {
        delete loaded;
        loaded = nullptr;
    }
    // The balancing must be in place before the talents are bound. The application is marked ready
    // here, so a test for waiting has to clear the flag itself.
    void SetUp() override {
        ASSERT_NE(loaded->balancing, nullptr);
        data.Balancing = loaded->balancing.get();
        data.state.appIsReady = true;
        controller.BindTalents(Data());
    }
    const Balancing& Data() const { return *loaded->balancing; }
    // Dereferences the lookup directly, so the name must exist in the shipped data.
    const TalentAttributes& Talent(const char* name) const {
        return *Data().assets.talents.Find(name);
    }
    // Appends without looking for an existing entry; call it once per talent in a test. Whether
    // the level counts depends on when the controller runs its first frame.
    void Own(const char* name, int level) {
        Player::TalentSaveData talent;
        talent.id = name;
        talent.level = level;
        data.player.talents.push_back(talent);
    }
    void Frame() {
        clock.BeginFrame(0.016);
        controller.Update(clock);
    }

    static BalancingLoadResult* loaded;
    GameData data;
    BoostController controller{&data};
    engine::FrameClock clock;
};

BalancingLoadResult* BoostControllerTest::loaded = nullptr;

TEST_F(BoostControllerTest, NeutralBoostsAndNoTalentsGiveTheBaseValues) {
    // A stale value that the frame must overwrite. If the controller multiplied onto the old
    // result, 9 would survive.
    data.player.compoundBoosts.goldPerCoinMultiplier = 9.0f;
    Frame();
    const Player::CompoundBoosts& boosts = data.player.compoundBoosts;
    const float baseGold = TalentsBalancing::CalcGoldPerCoinMultiplier(
        *Data().Talents, &Talent("GoldPerCoinMultiplier"), 0);
    EXPECT_FLOAT_EQ(baseGold, 1.0f);
    EXPECT_FLOAT_EQ(boosts.goldPerCoinMultiplier, baseGold);
    // Zero stands for no automatic zaps, not for zaps without a pause.
    EXPECT_EQ(boosts.secondsPerAutoZap, 0.0f);
    EXPECT_FLOAT_EQ(boosts.zapDamageMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(boosts.jellyDamageMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(boosts.jellyAttackSpeedMultiplier, 1.0f);
    EXPECT_EQ(boosts, Player::CompoundBoosts{});
}

TEST_F(BoostControllerTest, WaitsForTheApplication) {
    data.state.appIsReady = false;
    // While waiting, the controller must leave the save alone, so the 7 stays. Once ready, the
    // same single update both switches the state and writes the neutral 1.
    data.player.compoundBoosts.zapDamageMultiplier = 7.0f;
    Frame();
    EXPECT_EQ(controller.GetState(), BoostController::State::WaitingForApp);
    EXPECT_EQ(data.player.compoundBoosts.zapDamageMultiplier, 7.0f);
    data.state.appIsReady = true;
    Frame();
    EXPECT_EQ(controller.GetState(), BoostController::State::Running);
    EXPECT_EQ(data.player.compoundBoosts.zapDamageMultiplier, 1.0f);
}

TEST_F(BoostControllerTest, TalentsQuestAndAdBoostsCombine) {
    Own("GoldPerCoinMultiplier", 3);
    Own("AutoZapTalent", 2);
    Player& player = data.player;
    player.quest.activeQuestBoosts.goldPerCoinMultiplier = 1.5f;
    player.quest.activeQuestBoosts.zapMultiplier = 1.25f;
    player.quest.activeQuestBoosts.jellyDamageMultiplier = 1.1f;
    player.ads.addBoosts.goldPerCoinMultiplier = 2.0f;
    player.ads.addBoosts.autoZapsPerSecond = 0.5f;
    player.ads.addBoosts.jellyAttackSpeedMultiplier = 1.3f;
    Frame();

    // The third argument is the level given to Own above.
    const float talentGold = TalentsBalancing::CalcGoldPerCoinMultiplier(
        *Data().Talents, &Talent("GoldPerCoinMultiplier"), 3);
    // Rates are added first and the sum is then inverted into seconds. Inverting each part and
    // adding would be wrong: rates 0.5 and 0.5 give one zap per second, not one every four.
    const float autoZaps = ZapBalancing::CalcAutoZapsPerSecond(*Data().Zap, 2) + 0.5f;
    // Held by reference, so the checks after the second frame read the new values through the same
    // name.
    const Player::CompoundBoosts& boosts = player.compoundBoosts;
    EXPECT_GT(talentGold, 1.0f);
    // Quest, ad and talent factors multiply. With the quest and ad values above, that is 3 times
    // the talent's factor.
    EXPECT_FLOAT_EQ(boosts.goldPerCoinMultiplier, 1.5f * 2.0f * talentGold);
    EXPECT_FLOAT_EQ(boosts.secondsPerAutoZap, 1.0f / autoZaps);
    EXPECT_FLOAT_EQ(boosts.zapDamageMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(boosts.jellyDamageMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(boosts.jellyAttackSpeedMultiplier, 1.3f);

    // Recomputed every frame: an ad boost running out shows at once.
    player.ads.addBoosts = Player::Ads::AdBoosts{};
    Frame();
    EXPECT_FLOAT_EQ(boosts.goldPerCoinMultiplier, 1.5f * talentGold);
    EXPECT_FLOAT_EQ(boosts.jellyAttackSpeedMultiplier, 1.0f);
}

TEST_F(BoostControllerTest, AutoZapRatesBelowTheThresholdMeanNoAutoZap) {
    struct Case {
        float adRate;
        float expectedSeconds;
    };
    // The limit itself counts: 0.001 per second gives 1 / 0.001 = 1000 seconds, while 0.0009 gives
    // 0. This also keeps a zero rate from being divided by.
    for (Case c :
         {Case{0.0f, 0.0f}, Case{0.0009f, 0.0f}, Case{0.001f, 1000.0f}, Case{4.0f, 0.25f}}) {
        Player::Ads::AdBoosts ads;
        ads.autoZapsPerSecond = c.adRate;
        // Combine is called directly with both talent levels at 0, leaving the ad rate as the sole
        // source of zaps.
        Player::CompoundBoosts boosts =
            BoostController::Combine(*Data().Talents, *Data().Zap, &Talent("GoldPerCoinMultiplier"),
                                     0, 0, Player::Quest::QuestBoosts{}, ads);
        EXPECT_FLOAT_EQ(boosts.secondsPerAutoZap, c.expectedSeconds) << "rate " << c.adRate;
    }
}

TEST_F(BoostControllerTest, TalentBoughtLaterCountsFromTheNextStart) {
    // This first frame fixes the talent levels for the controller, so the purchase that follows
    // does not show in the next frame.
    Frame();
    Own("GoldPerCoinMultiplier", 4);
    Frame();
    EXPECT_FLOAT_EQ(data.player.compoundBoosts.goldPerCoinMultiplier, 1.0f);

    // A new controller on the same save stands for a restart; it has to bind the talents again
    // before it updates.
    BoostController restarted{&data};
    restarted.BindTalents(Data());
    restarted.Update(clock);
    EXPECT_FLOAT_EQ(data.player.compoundBoosts.goldPerCoinMultiplier,
                    TalentsBalancing::CalcGoldPerCoinMultiplier(
                        *Data().Talents, &Talent("GoldPerCoinMultiplier"), 4));
}

TEST_F(BoostControllerTest, MissingGoldTalentLeavesGoldUntouched) {
    // A zero factor would make every coin worthless.
    BoostController unbound{&data};
    unbound.Update(clock);
    EXPECT_FLOAT_EQ(data.player.compoundBoosts.goldPerCoinMultiplier, 1.0f);
}

TEST_F(BoostControllerTest, AutoZapTalentFallsBackToTheZapBalancing) {
    Own("AutoZapTalent", 1);
    BoostController unbound{&data};
    // Sets the gold talent by hand and leaves the automatic zap talent unbound, so the level 1
    // owned above must be found through the zap balancing.
    unbound.GoldPerCoinMultiplier = &Talent("GoldPerCoinMultiplier");
    unbound.Update(clock);
    EXPECT_FLOAT_EQ(data.player.compoundBoosts.secondsPerAutoZap,
                    1.0f / ZapBalancing::CalcAutoZapsPerSecond(*Data().Zap, 1));
}

TEST(BoostControllerDataTest, IncompleteBalancingIsReportedOnce) {
    engine::LogCapture log;
    GameData data;
    // The application is ready but no balancing is set, which keeps the controller waiting. Two
    // updates must still log one message, or the log would fill up every frame.
    data.state.appIsReady = true;
    BoostController controller{&data};
    engine::FrameClock clock;
    controller.Update(clock);
    controller.Update(clock);
    EXPECT_EQ(controller.GetState(), BoostController::State::WaitingForApp);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{BoostController::kIncompleteBalancing});
}

}  // namespace
}  // namespace VorlApp
