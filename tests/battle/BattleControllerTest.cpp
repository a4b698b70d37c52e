/*
 * Plays whole battles without a screen and checks how the battle controller moves between its
 * states and what it books on the player. A test starts a game, puts Jellies on the spawn slots
 * and steps frames until a wanted state is reached or a limit runs out. Events raised by a test
 * are taken up in the next step. Popups follow a fixed path: the controller stores a request,
 * waits in WaitForUI, and goes on after the test has answered. Results are read from the player
 * data, which outlives a battle, from the state data and from what the UI is given. Tests that
 * loop over cases drop the game at the end of each case, so that the next one starts anew.
 */
#include "battle/BattleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "balancing/CurrencyBalancing.h"
#include "balancing/TalentsBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/HeadlessBattle.h"
#include "engine/Log.h"
#include "mergegrid/MergeGridController.h"
#include "meta/Prestige.h"

namespace {

using battle_test::HeadlessBattle;
using VorlApp::BattleController;
using VorlApp::BattleManager;
using VorlApp::Player;
using VorlApp::UI;
using ControllerState = BattleController::State;
using Result = VorlApp::State::PopupRequest::Result;

TEST_F(HeadlessBattle, JelliesOnTheSpawnSlotsDefeatBotsAndEarnGold) {
    // The capture is set up before Start so that messages logged while the game starts are counted
    // too.
    engine::LogCapture log;
    Start();
    PlaceJellies(3, 6);
    const VorlLib::BigInt goldBefore = PlayerData().currencies.gold;
    game->RunFor(30.0);

    ASSERT_NE(Manager(), nullptr);
    EXPECT_GT(PlayerData().statistic.defeatedEnemies, 0);
    EXPECT_GT(PlayerData().currencies.gold, goldBefore);
    EXPECT_GT(PlayerData().battle.numCompletedEncounters, 0);
    // The HUD reads the Jellies' health from here.
    EXPECT_EQ(UiData().battle.SpawnedJellyHealthPercentages.size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // A warning fails the test as well, and each gets a failure of its own, so the output shows
    // all the texts instead of a count.
    for (const std::string& text : log.Texts(engine::LogLevel::Warning)) {
        ADD_FAILURE() << text;
    }
}

// A card that pays only through a video is not put up while no video can be watched: on the
// desktop no rewarded video is ever ready.
TEST_F(HeadlessBattle, TheGridOffersNoInstantTimeRewardWhileNoVideoCanBeWatched) {
    Start();
    auto* grid = game->Runner().Scenes().FindObjectOfType<VorlApp::MergeGridController>();
    ASSERT_NE(grid, nullptr);
    // The hook itself is checked before it is called, so a hook that was not set up is told apart
    // from one that answers no.
    ASSERT_TRUE(grid->InstantTimeRewardAdIsReady);
    EXPECT_FALSE(grid->InstantTimeRewardAdIsReady());
}

// What two runs are compared by. The defaulted operator compares all four fields, so a field added
// here joins the comparison by itself.
struct Outcome {
    int defeated;
    VorlLib::BigInt gold;
    int encounters;
    VorlLib::BigInt jellyHealth;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

TEST_F(HeadlessBattle, TheSameSeedPlaysTheSameBattle) {
    auto play = [&](uint64_t seed) {
        Start(true, seed);
        PlaceJellies(3, 4, 400);
        game->RunFor(20.0);
        Outcome outcome{PlayerData().statistic.defeatedEnemies, PlayerData().currencies.gold,
                        PlayerData().battle.numCompletedEncounters, VorlLib::BigInt(0)};
        // Health is summed over the three slots that were filled, so two runs that differ in the
        // damage taken differ here even when kills and gold agree.
        for (int i = 0; i < 3; ++i) {
            outcome.jellyHealth +=
                PlayerData().mergeGrid.spawnSlots[static_cast<std::size_t>(i)].currentHp;
        }
        // The finished game is dropped before the next run starts, so the second run cannot build
        // on anything the first one held.
        game.reset();
        return outcome;
    };
    const Outcome first = play(21);
    // Without this check two runs in which nothing happened would also count as equal.
    EXPECT_GT(first.defeated, 0);
    EXPECT_EQ(play(21), first);
}

TEST_F(HeadlessBattle, AWonStageAsksForItsPopupWhoseActionPaysAndTheNextStageLoads) {
    Start();
    PlaceJellies(2, 3);
    WinStage();
    std::shared_ptr<VorlApp::State::PopupRequest> request = Controller()->Request();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->id, UI::PopupID::StageCompleted);
    // The battle waits for the answer but keeps stepping.
    game->Run(30);
    EXPECT_EQ(Controller()->GetState(), ControllerState::WaitForUI);
    // Winning alone moves nothing forward. The stage index rises when the popup's action runs, not
    // when the last Bot falls.
    EXPECT_EQ(PlayerData().battle.stage.stageIndex, 0);

    // Set to false so that finding it true after the answer proves that the action set it.
    PlayerData().hasCompletedTutorial = false;
    const VorlLib::BigInt boltsBefore = PlayerData().currencies.bolts;
    ASSERT_EQ(Answer(Result::Confirmed), request);
    EXPECT_EQ(PlayerData().battle.stage.stageIndex, 1);
    EXPECT_EQ(PlayerData().battle.stage.GetNumStageVictories(1), 1);
    EXPECT_EQ(PlayerData().statistic.completedStages, 1);
    EXPECT_EQ(PlayerData().battle.numCompletedStagesInRun, 1);
    EXPECT_TRUE(PlayerData().hasCompletedTutorial);
    // The first victory over a stage earns the first-time multiplier.
    const VorlLib::BigInt bolts = VorlApp::StageBalancing::CalcStageBoltRewards(
        *Data().Stages, 1, 1, PlayerData().battle.numPrestigeConverts);
    EXPECT_EQ(PlayerData().currencies.bolts, boltsBefore + bolts);
    EXPECT_EQ(UiData().stageCompleteUIData.bolts, bolts);
    EXPECT_EQ(UiData().stageCompleteUIData.stageNumber, 1);
    // The popup is expected to name the first talent in list order that stage 1 unlocks. If no
    // talent asks for that stage the pointer stays null, and the popup must then show none.
    const VorlApp::TalentAttributes* unlocked = nullptr;
    for (const auto& entry : Data().Talents->Talents) {
        if (entry.RequiredStage == 1) {
            unlocked = entry.TalentAttributes;
            break;
        }
    }
    EXPECT_EQ(UiData().stageCompleteUIData.talent, unlocked);

    // The old level goes before the new one comes: in SelectLevel there is no manager, and one
    // exists again after the battle runs and has made a step. Code that holds a manager pointer
    // across a won stage would hold a dead one.
    ASSERT_TRUE(RunUntilState(ControllerState::SelectLevel, 10));
    EXPECT_EQ(Manager(), nullptr);
    ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
    game->Step();
    ASSERT_NE(Manager(), nullptr);
    EXPECT_TRUE(game->App().IsSceneLoaded("City_Stage_1"));
    EXPECT_FALSE(game->App().IsSceneLoaded("Lab_Stage_1"));
    EXPECT_EQ(PlayerData().battle.stage.encounterIndex, 0);
    // The state data counts stages from 1 and the player data from 0, so stage index 1 appears
    // here as number 2.
    EXPECT_EQ(StateData().battle.stage.currentStageNumber, 2);
}

TEST_F(HeadlessBattle, OnlyTheFirstVictoryOverAStageEarnsTheFirstTimeBolts) {
    Start();
    // The reward is worked out with the victory being paid already counted. With no earlier
    // victory the action pays as for victory 1, with four earlier ones as for victory 5.
    struct Case {
        int victoriesBefore;
        int victoriesPaid;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{4, 5}}) {
        SCOPED_TRACE(c.victoriesBefore);
        PlayerData().battle.stage.stageVictories = {c.victoriesBefore};
        std::shared_ptr<VorlApp::State::PopupRequest> request =
            Controller()->RequestStageCompletedPopup(1);
        ASSERT_EQ(TakeRequest(), request);
        const VorlLib::BigInt before = PlayerData().currencies.bolts;
        const int stageIndex = PlayerData().battle.stage.stageIndex;
        // The action is called directly instead of through Answer. It also moves the player to the
        // next stage, so the stage index is put back afterwards and each case is paid for the same
        // stage.
        request->action();
        PlayerData().battle.stage.stageIndex = stageIndex;
        EXPECT_EQ(
            PlayerData().currencies.bolts - before,
            VorlApp::StageBalancing::CalcStageBoltRewards(*Data().Stages, 1, c.victoriesPaid, 0));
    }
    // The cases above would show nothing if the first and the second victory paid the same, so the
    // data must keep the two apart.
    EXPECT_NE(VorlApp::StageBalancing::CalcStageBoltRewards(*Data().Stages, 1, 1, 0),
              VorlApp::StageBalancing::CalcStageBoltRewards(*Data().Stages, 1, 2, 0));
}

TEST_F(HeadlessBattle, ALostBattleShowsGameOverAndAfterItsAnswerRestartsTheStageHealed) {
    // Whatever the answer: a game-over popup left with another answer than "confirmed" must not
    // leave the battle standing still for ever.
    for (const Result answer : {Result::Confirmed, Result::Declined}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Start();
        PlaceJellies(2, 1, 0);
        // Starting at the third encounter makes the later return to index 0 visible.
        PlayerData().battle.stage.encounterIndex = 2;
        ASSERT_TRUE(RunUntilState(ControllerState::WaitForUI, 1200));
        std::shared_ptr<VorlApp::State::PopupRequest> request = Controller()->Request();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->id, UI::PopupID::GameOver);
        EXPECT_EQ(PlayerData().statistic.numberOfTimesLost, 1);
        EXPECT_EQ(PlayerData().battle.timesDefeatedInRun, 1);
        // The pointer is kept to show that a lost stage restarts inside the same level. After a
        // won stage the manager is replaced instead.
        BattleManager* manager = Manager();

        ASSERT_EQ(Answer(answer), request);
        ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 10));
        // The same level plays again from its first encounter, the Jellies healed.
        EXPECT_EQ(Manager(), manager);
        EXPECT_EQ(manager->battleControlState, BattleManager::BattleControlState::Running);
        EXPECT_EQ(PlayerData().battle.stage.encounterIndex, 0);
        for (int i = 0; i < 2; ++i) {
            const auto& slot = PlayerData().mergeGrid.spawnSlots[static_cast<std::size_t>(i)];
            EXPECT_EQ(slot.currentHp, slot.maxHp);
        }
        // Reaching this state again shows that the restarted battle does fight. The defeat flag
        // must be gone by then, and the encounter number counts from 1.
        ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 300));
        EXPECT_FALSE(StateData().battle.isDefeated);
        EXPECT_EQ(StateData().battle.stage.currentEncounterNumber, 1);
        game.reset();
    }
}

TEST_F(HeadlessBattle, DecliningThePrestigeResumesTheBattleThatStoodStillMeanwhile) {
    Start();
    PlaceJellies(2, 3);
    game->Run(10);
    UiData().StartPrestige->Raise();
    game->Step();
    ASSERT_EQ(Controller()->GetState(), ControllerState::WaitForUI);
    ASSERT_NE(Controller()->Request(), nullptr);
    EXPECT_EQ(Controller()->Request()->id, UI::PopupID::Prestige);
    // Both the time spent in the state and the state itself are recorded. Thirty frames later
    // neither may have moved, which shows that an open popup holds the battle and not just its
    // progress.
    const float frozen = Manager()->StateTime();
    const auto managerState = Manager()->GetState();
    game->Run(30);
    EXPECT_EQ(Manager()->StateTime(), frozen);
    EXPECT_EQ(Manager()->GetState(), managerState);

    const VorlLib::BigInt bolts = PlayerData().currencies.bolts;
    Answer(Result::Declined);
    // Opening the popup filled its numbers.
    EXPECT_EQ(UiData().prestigePopupUIData.jellyLevels.size(), 3u);
    EXPECT_GE(UiData().prestigePopupUIData.stage, 1);
    EXPECT_GE(UiData().prestigePopupUIData.encounter, 1);
    game->Step();
    EXPECT_EQ(Controller()->GetState(), ControllerState::RunBattle);
    game->Run(2);
    // Either change proves that the battle runs again. The time alone would not do, since the
    // manager may have gone on to another state meanwhile.
    EXPECT_TRUE(Manager()->StateTime() != frozen || Manager()->GetState() != managerState);
    EXPECT_EQ(PlayerData().currencies.bolts, bolts);
    EXPECT_EQ(PlayerData().battle.numPrestigeConverts, 0);
}

TEST_F(HeadlessBattle, AConfirmedPrestigePaysBoltsRestartsTheRunAndRebuildsTheBattle) {
    // Two answers both carry out the prestige: Confirmed is the plain one and Accepted adds the
    // head start. Declined, tested above, leaves the run as it is.
    for (const Result answer : {Result::Confirmed, Result::Accepted}) {
        const bool headStart = answer == Result::Accepted;
        SCOPED_TRACE(headStart ? "head start" : "plain");
        Start();
        PlaceJellies(2, 3);
        game->Run(10);
        Player& player = PlayerData();
        player.battle.stage.stageIndex = 2;
        player.battle.stage.encounterIndex = 4;
        player.battle.numCompletedEncounters = 19;
        player.battle.numCompletedStagesInRun = 2;
        player.progression.maxSeenJellyLevel = 7;
        const VorlLib::BigInt boltsBefore = player.currencies.bolts;
        const VorlApp::StageAttributes& stage =
            *VorlApp::StageBalancing::GetStageAttributes(*Data().Stages, 2);
        const VorlApp::PrestigeBalancing& prestige = *Data().Prestige;
        // The expected values are worked out before the prestige because the reset wipes the
        // stage, encounter and counters they depend on. Prestige counts from 1, so stage index 2
        // and encounter index 4 are passed as 3 and 5.
        const VorlLib::BigInt bolts(VorlApp::Prestige::GetBoltsReward(prestige, stage, 3, 5, 19));
        const int initialLevel = StateData().mergeGrid.initialCardLvl;
        const VorlLib::BigInt headStartGold =
            VorlApp::Prestige::CalculateGoldHeadStart(prestige, stage, 3, 5, 19, initialLevel);
        const auto levels = VorlApp::Prestige::CalculateJellyLevelsHeadStart(prestige, stage, 3, 5,
                                                                             19, initialLevel);
        // The pair holds the encounter index first and the stage index second. The checks after
        // the reset rely on that order.
        const auto start = Controller()->CalculateStartEncounter(
            VorlApp::Prestige::CalculateNumberOfEncountersToSkip(prestige, stage, 3, 5, 19));
        bool executed = false;
        bool executedWithHeadStart = false;
        // Records that the event was raised and with which flag. It lives on the stack of this
        // loop pass, so its action has to be removed from the event before the pass ends.
        struct Listener {
            bool* executed;
            bool* withHeadStart;
            void OnExecute(bool h) {
                *executed = true;
                *withHeadStart = h;
            }
        } listener{&executed, &executedWithHeadStart};
        auto action = VorlApp::EventWithData<bool>::Action::Of<&Listener::OnExecute>(&listener);
        UiData().ExecutePrestige->Add(action);

        player.battle.timesDefeatedInRun = 3;
        player.battle.numPrestigeConverts = 0;
        player.currencies.gold = VorlLib::BigInt(1234.5);
        const VorlLib::BigInt goldBefore = player.currencies.gold;
        // Events from starting the game are dropped, so the last event can be taken as the one the
        // prestige sent.
        analytics->events.clear();
        UiData().StartPrestige->Raise();
        game->Step();
        Answer(answer);
        ASSERT_TRUE(RunUntilState(ControllerState::WaitForPrestige, 5));
        // The analytics see the run as it stood before the reset, in this order.
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(analytics->events.back().first, "prestige");
        // The stage is sent as a number with a fraction: the stage number plus the share of
        // encounters already done. In a stage of 8 encounters, index 4 in stage 3 would give 3 +
        // 4/8 = 3.5. The defeat count of 3 and the prestige count of 0 are the values from before
        // the reset, which turns them into 0 and 1.
        const VorlApp::TrackingData expected{
            {"stage", 3.0f + 4.0f / static_cast<float>(stage.NumEncounters)},
            {"defeat_count", 3},
            {"max_jelly_level", 7},
            {"gold_mantissa", static_cast<int32_t>(goldBefore.mantissa)},
            {"gold_exponent", static_cast<int32_t>(goldBefore.exponent)},
            {"gold_fraction", static_cast<int32_t>(goldBefore.fraction)},
            {"gold", goldBefore.ToString()},
            {"headstart", headStart},
            {"prestige_count", 0},
        };
        EXPECT_EQ(analytics->events.back().second, expected);
        UiData().ExecutePrestige->Remove(action);
        EXPECT_TRUE(executed);
        EXPECT_EQ(executedWithHeadStart, headStart);
        EXPECT_EQ(player.currencies.bolts, boltsBefore + bolts);
        EXPECT_EQ(player.battle.numPrestigeConverts, 1);
        EXPECT_EQ(player.battle.numCompletedStagesInRun, 0);
        EXPECT_EQ(player.battle.timesDefeatedInRun, 0);
        EXPECT_EQ(player.battle.numCompletedEncounters, 0);
        // Gold, stage and encounter depend on the answer, while the Bolts and the cleared run
        // counters checked above are the same for both.
        if (headStart) {
            EXPECT_EQ(player.currencies.gold, headStartGold);
            ASSERT_TRUE(StateData().mergeGrid.prestigeHeadStartLevels.has_value());
            EXPECT_EQ(*StateData().mergeGrid.prestigeHeadStartLevels,
                      std::vector<int32_t>(levels.begin(), levels.end()));
            EXPECT_EQ(player.battle.stage.encounterIndex, start.first);
            EXPECT_EQ(player.battle.stage.stageIndex, start.second);
        } else {
            EXPECT_EQ(player.currencies.gold, VorlLib::BigInt(Data().currencies->InitialGold));
            EXPECT_EQ(player.battle.stage.encounterIndex, 0);
            EXPECT_EQ(player.battle.stage.stageIndex, 0);
        }

        // The overlay covers the screen: the level is rebuilt behind it without a cover.
        UiData().prestigeLoadingScreenIsActive = true;
        ASSERT_TRUE(RunUntilState(ControllerState::SelectLevel, 10));
        EXPECT_EQ(Manager(), nullptr);
        ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
        // Once the battle runs the overlay flag must have been cleared by the game, since the test
        // does not do it. A count of zero beside it means that no loading screen request was left
        // open.
        EXPECT_FALSE(UiData().prestigeLoadingScreenIsActive);
        EXPECT_EQ(StateData().numLoadingScreenRequests, 0);
        game.reset();
    }
}

// A prestige asked for in the moment the Jellies fall (the battle is lost, its game-over popup not
// yet asked for) starts a run that is not lost: the Jellies the player places join its battle.
// Before, the old battle's defeat stayed on and the new battle never took a Jelly again.
TEST_F(HeadlessBattle, APrestigeTakenAsTheJelliesFallStartsARunThatTakesTheNewJellies) {
    Start();
    // One point of health each: they fall at the first hit, and their fall takes a moment.
    PlaceJellies(2, 1, 1);
    PlayerData().battle.stage.encounterIndex = 2;
    ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_Lost, 1200));
    // This is the narrow moment under test: the manager already knows that the battle is lost,
    // while the controller has not moved on to the game-over popup. The flag checked next is the
    // one that must not reach the new run.
    ASSERT_EQ(Controller()->GetState(), ControllerState::RunBattle);
    ASSERT_TRUE(StateData().battle.isDefeated);
    UiData().StartPrestige->Raise();
    game->Step();
    ASSERT_NE(Controller()->Request(), nullptr);
    ASSERT_EQ(Controller()->Request()->id, UI::PopupID::Prestige);
    Answer(Result::Confirmed);
    ASSERT_TRUE(RunUntilState(ControllerState::WaitForPrestige, 5));
    UiData().prestigeLoadingScreenIsActive = true;
    ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
    EXPECT_FALSE(StateData().battle.isDefeated);
    // The new battle has taken its roster; then the player places new Jellies.
    game->Run(30);
    PlaceJellies(3, 5);
    // Counts the living units that began on the player's side. The condition is a bool that adds 0
    // or 1 to the count.
    auto jellies = [&] {
        int count = 0;
        for (VorlApp::Unit* unit : Manager()->Units()) {
            count += unit->InitialFaction() == VorlApp::UnitFaction::Player && unit->IsAlive();
        }
        return count;
    };
    // Units join over some frames, so the count is awaited up to a limit. On failure the message
    // gives how many did arrive.
    EXPECT_TRUE(RunUntil([&] { return jellies() == 3; }, 300)) << jellies();
    EXPECT_EQ(PlayerData().battle.numPrestigeConverts, 1);
}

// The head start's promise holds in the level built for the new run: the fight starts at the
// encounter the popup showed, not at the first encounter of that stage.
TEST_F(HeadlessBattle, AHeadStartRunStartsAtThePromisedEncounterOfTheRebuiltLevel) {
    struct Case {
        int completedEncounters;
        int encounterIndex;
        int stageIndex;
    };
    // With 6 and 9 encounters in the first two stages: at least 10 skipped (4 into stage 2),
    // 40% of 40 = 16 skipped (1 into stage 3).
    for (const Case c : {Case{19, 4, 1}, Case{40, 1, 2}}) {
        SCOPED_TRACE(c.completedEncounters);
        Start();
        PlaceJellies(2, 3);
        game->Run(10);
        Player& player = PlayerData();
        // The run stands at a place that neither case expects, so a position left unchanged by the
        // prestige cannot pass.
        player.battle.stage.stageIndex = 4;
        player.battle.stage.encounterIndex = 2;
        player.battle.numCompletedEncounters = c.completedEncounters;
        player.battle.numCompletedStagesInRun = 2;
        UiData().StartPrestige->Raise();
        game->Step();
        ASSERT_NE(Answer(Result::Accepted), nullptr);
        // The popup shows numbers counted from 1. For the first case, encounter index 4 in stage
        // index 1 reads as stage 2, encounter 5.
        EXPECT_EQ(UiData().prestigePopupUIData.stage, c.stageIndex + 1);
        EXPECT_EQ(UiData().prestigePopupUIData.encounter, c.encounterIndex + 1);

        // The overlay covers the screen, the level is rebuilt behind it and the fight resumes.
        ASSERT_TRUE(RunUntilState(ControllerState::WaitForPrestige, 5));
        ASSERT_TRUE(RunUntilState(ControllerState::SelectLevel, 600));
        ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
        ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 600));
        EXPECT_EQ(player.battle.stage.stageIndex, c.stageIndex);
        EXPECT_EQ(player.battle.stage.encounterIndex, c.encounterIndex);
        EXPECT_EQ(StateData().battle.stage.currentEncounterNumber, c.encounterIndex + 1);
        // Skipped encounters do not count as completed ones. The new run begins at zero even when
        // it starts further on.
        EXPECT_EQ(player.battle.numCompletedEncounters, 0);

        // A prestige without the head start begins at the first encounter of the first stage.
        player.battle.stage.stageIndex = 4;
        player.battle.stage.encounterIndex = 2;
        player.battle.numCompletedStagesInRun = 2;
        // The second prestige follows in the same game on purpose: a start position left over from
        // the head start would show up here as a wrong first encounter.
        UiData().StartPrestige->Raise();
        game->Step();
        ASSERT_NE(Answer(Result::Confirmed), nullptr);
        ASSERT_TRUE(RunUntilState(ControllerState::WaitForPrestige, 5));
        ASSERT_TRUE(RunUntilState(ControllerState::SelectLevel, 600));
        ASSERT_TRUE(RunUntilState(ControllerState::RunBattle, 1200));
        ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 600));
        EXPECT_EQ(player.battle.stage.stageIndex, 0);
        EXPECT_EQ(player.battle.stage.encounterIndex, 0);
        EXPECT_EQ(StateData().battle.stage.currentEncounterNumber, 1);
        game.reset();
    }
}

// A count the save keeps stops at the largest value the save accepts: raising it further would
// overflow into a negative count (undefined behaviour, and a save that is refused).
TEST_F(HeadlessBattle, SavedCountersStopAtTheLargestCountTheSaveAccepts) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    // One way to raise a set of counters. The first function gives pointers to the counters inside
    // the player data, and the second plays the game until the event that would raise them has
    // happened.
    struct Case {
        const char* name;
        std::function<std::vector<int32_t*>(Player&)> counters;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"lost battle",
         [](Player& p) {
             return std::vector<int32_t*>{&p.statistic.numberOfTimesLost,
                                          &p.battle.timesDefeatedInRun};
         },
         [&] {
             // An ASSERT inside a lambda leaves just the lambda, so the counters are still
             // compared after a failed play. The assertions in here show that the counted event
             // took place, because an untouched counter would look the same as one that was held
             // at its limit.
             PlaceJellies(2, 1, 0);
             ASSERT_TRUE(RunUntilState(ControllerState::WaitForUI, 1200));
             ASSERT_EQ(Controller()->Request()->id, UI::PopupID::GameOver);
         }},
        {"defeated Bots and won encounters",
         [](Player& p) {
             return std::vector<int32_t*>{&p.statistic.defeatedEnemies,
                                          &p.battle.numCompletedEncounters};
         },
         [&] {
             PlaceJellies(2, 3);
             ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 900));
             // Killing the Bots directly ends the encounter soon and counts them as defeated, so
             // one play covers both counters.
             for (VorlApp::Unit* bot : Bots()) {
                 bot->DebugKill();
             }
             ASSERT_TRUE(
                 RunUntil([&] { return PlayerData().battle.stage.encounterIndex > 0; }, 600));
         }},
        {"Zap", [](Player& p) { return std::vector<int32_t*>{&p.statistic.numZapUsages}; },
         [&] {
             PlaceJellies(2, 1);
             ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 900));
             game->RunFor(0.1);
             ASSERT_FALSE(Bots().empty());
             const float energy = PlayerData().zap.currentZapEnergy;
             // The Zap is aimed by a viewport point, so the Bot's place on the battlefield has to
             // go through the camera first.
             UiData().zapData.ExecuteZap->Raise(
                 Controller()->UnitCamera->BattlefieldToViewport(Bots().back()->Position()));
             game->Step();
             // The energy spent is the proof that the Zap was carried out. Its counter cannot
             // tell, as it is expected to stay where it is.
             ASSERT_LT(PlayerData().zap.currentZapEnergy, energy) << "no zap was made";
         }},
        {"won stage",
         [](Player& p) {
             return std::vector<int32_t*>{&p.statistic.completedStages,
                                          &p.battle.numCompletedStagesInRun};
         },
         [&] {
             PlaceJellies(2, 3);
             WinStage();
             ASSERT_NE(Answer(Result::Confirmed), nullptr);
         }},
        {"prestige", [](Player& p) { return std::vector<int32_t*>{&p.battle.numPrestigeConverts}; },
         [&] {
             Controller()->PrestigeReset(
                 *VorlApp::StageBalancing::GetStageAttributes(*Data().Stages, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The pointers are fetched after Start and last used before the game is dropped, because
        // they point into the data of the running game.
        const std::vector<int32_t*> counters = c.counters(PlayerData());
        for (int32_t* counter : counters) {
            *counter = kLargest;
        }
        c.play();
        for (int32_t* counter : counters) {
            EXPECT_EQ(*counter, kLargest);
        }
        game.reset();
    }
}

// A prestige pays its whole number of Bolts exactly, also from 1000 Bolts on, so that the
// balance stays whole across prestiges (and the page shows what is paid).
TEST_F(HeadlessBattle, PrestigeBoltsAreWholeAndAddUpExactly) {
    Start();
    Player& player = PlayerData();
    // The balance starts from zero so that it can be compared with the plain integer total after
    // each prestige.
    player.currencies.bolts = VorlLib::BigInt(0);
    int64_t total = 0;
    // Each pass sets the stage, encounter and completed count again, because the reset at the end
    // of the pass before has cleared them.
    for (const int stageIndex : {14, 17, 3, 20}) {
        SCOPED_TRACE(stageIndex);
        player.battle.stage.stageIndex = stageIndex;
        player.battle.stage.encounterIndex = 3;
        player.battle.numCompletedEncounters = 50;
        const VorlApp::StageAttributes& stage =
            *VorlApp::StageBalancing::GetStageAttributes(*Data().Stages, stageIndex);
        const double reward =
            VorlApp::Prestige::GetBoltsReward(*Data().Prestige, stage, stageIndex + 1, 4, 50);
        // The reward comes as a double. Being equal to its truncated value shows that it has no
        // fraction, so the casts to an integer further down lose nothing.
        ASSERT_EQ(reward, std::trunc(reward));
        // One step is needed for the page to take over the new position before its Bolts are read.
        game->Step();
        // The expected amount is built from integer parts and not from the double, so the
        // comparison is exact and not subject to a rounded conversion.
        EXPECT_EQ(UiData().prestigeUIData.bolts,
                  VorlLib::BigInt::FromParts(static_cast<int64_t>(reward), 0, 0));
        Controller()->PrestigeReset(stage);
        total += static_cast<int64_t>(reward);
        EXPECT_EQ(player.currencies.bolts, VorlLib::BigInt::FromParts(total, 0, 0));
    }
    EXPECT_GE(total, 2'000) << "the rewards reach the range where a double conversion loses";
}

TEST_F(HeadlessBattle, APrestigeResetForgetsTheRunsJellyLevelsButKeepsTheVictories) {
    Start();
    Player& player = PlayerData();
    // The values set here all differ from zero or empty, so what the reset clears and what it
    // keeps can both be seen afterwards.
    player.progression.maxSeenJellyLevel = 9;
    player.statistic.RecordCardLevel(4);
    player.battle.stage.stageVictories = {2, 1};
    player.statistic.completedStages = 3;
    Controller()->PrestigeReset(*VorlApp::StageBalancing::GetStageAttributes(*Data().Stages, 0));
    EXPECT_EQ(player.progression.maxSeenJellyLevel, 0);
    EXPECT_EQ(player.statistic.GetCardLevel(4), 0);
    EXPECT_EQ(player.battle.stage.stageVictories, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(player.statistic.completedStages, 3);
}

TEST_F(HeadlessBattle, PauseAndEndPressedInTheSameFrameEndTheBattle) {
    struct Case {
        bool pause;
        bool end;
        ControllerState expected;
    };
    // Both events are raised before a single step, so the controller finds them in the same frame.
    // Ending has to win over pausing, otherwise the player's wish to leave would be lost behind
    // the pause screen.
    for (const Case c : {Case{true, false, ControllerState::PauseBattle},
                         Case{true, true, ControllerState::Shutdown_Start},
                         Case{false, true, ControllerState::Shutdown_Start}}) {
        SCOPED_TRACE(std::to_string(c.pause) + std::to_string(c.end));
        Start();
        if (c.pause) {
            Controller()->PauseBattleEvent->Raise();
        }
        if (c.end) {
            Controller()->EndBattleEvent->Raise();
        }
        game->Step();
        EXPECT_EQ(Controller()->GetState(), c.expected);
        // Only the pause can be taken back: the continue event leads to RunBattle, while an ended
        // battle goes on to WaitForShutdown.
        if (c.expected == ControllerState::PauseBattle) {
            game->Run(4);
            EXPECT_TRUE(game->App().IsSceneLoaded("UIPauseScreen"));
            Controller()->ContinueBattleEvent->Raise();
            game->Step();
            EXPECT_EQ(Controller()->GetState(), ControllerState::RunBattle);
        } else {
            // The cover comes in, then the battle asks the application to close it.
            ASSERT_TRUE(RunUntilState(ControllerState::WaitForShutdown, 600));
        }
        game.reset();
    }
}

TEST_F(HeadlessBattle, WhileAnAdPlaysTimeStandsStillAndAfterwardsEasesInFromStandstill) {
    Start();
    // Some seconds are played first so that the ramp is at its end and the clock runs at full
    // scale before the ad begins.
    game->RunFor(3.0);
    engine::FrameClock& clock = game->Runner().Clock();
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);

    StateData().adIsPlaying = true;
    game->Step();
    // Going into the ad has no easing. The ramp and the clock both stand at zero after one step.
    EXPECT_EQ(Controller()->TimeScaleRamp(), 0.0f);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    // The step before set the scale to zero, so another one is made before the length of a frame
    // is read.
    game->Step();
    EXPECT_EQ(clock.DeltaTime(), 0.0f);

    StateData().adIsPlaying = false;
    StateData().battle.gameSpeed = 2.0f;
    game->Step();
    // After one frame the ramp t is the easing speed times the frame length. The clock gets t * t
    // * (3 - 2t) times the game speed: for t = 0.1 and speed 2 that is 0.01 * 2.8 * 2 = 0.056. At
    // t = 1 the curve gives 1, so the clock ends at the game speed itself.
    const float t = Controller()->TimeEasingSpeed * game->Runner().FrameSeconds();
    EXPECT_FLOAT_EQ(Controller()->TimeScaleRamp(), t);
    EXPECT_FLOAT_EQ(clock.TimeScale(), t * t * (3.0f - 2.0f * t) * 2.0f);
    game->RunFor(2.0);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 2.0f);
}

TEST_F(HeadlessBattle, NothingIsSavedFromTheBattleBeforeTheTutorialIsCompleted) {
    Start();
    BattleController* controller = Controller();
    PlayerData().hasCompletedTutorial = false;
    const int before = controller->NumSaveRequests();
    controller->TriggerSaveGame();
    // Resetting the battle is tried as well as asking for a save directly, and neither may raise
    // the count while the tutorial is open.
    controller->ResetBattle();
    EXPECT_EQ(controller->NumSaveRequests(), before);
    PlayerData().hasCompletedTutorial = true;
    controller->TriggerSaveGame();
    // The same call now counts exactly once, which shows that the tutorial flag was what held it
    // back.
    EXPECT_EQ(controller->NumSaveRequests(), before + 1);
}

TEST_F(HeadlessBattle, StartingWithEverySpawnedJellyDownResetsTheBattleBeforeTheFirstLevel) {
    // Empty slots have zero health just as fallen Jellies do. Only the case with Jellies may be
    // read as a defeat and go back to encounter 0, while empty slots leave the run at encounter 3.
    struct Case {
        bool jellies;
        int expectedEncounter;
    };
    for (const Case c : {Case{true, 0}, Case{false, 3}}) {
        SCOPED_TRACE(c.jellies ? "all Jellies down" : "no Jelly");
        Start();
        auto& slots = PlayerData().mergeGrid.spawnSlots;
        for (auto& slot : slots) {
            slot.content = c.jellies ? Player::MergeGrid::ContentType::Jelly
                                     : Player::MergeGrid::ContentType::Empty;
            slot.level = c.jellies ? 2 : 0;
            slot.maxHp = VorlLib::BigInt(c.jellies ? 500 : 0);
            slot.currentHp = VorlLib::BigInt(0);
        }
        // No saved units are left on either side, so the second start has the spawn slots to judge
        // by.
        PlayerData().battle.playerUnits.clear();
        PlayerData().battle.enemyUnits.clear();
        PlayerData().battle.stage.encounterIndex = 3;
        game->Quit();

        // Start(false) takes up the player data that the first game left when it quit, so the
        // changes made above are what the new battle finds.
        Start(false);
        EXPECT_EQ(PlayerData().battle.stage.encounterIndex, c.expectedEncounter);
        // This holds for both cases: the Jellies are healed to their 500 points, and an empty slot
        // has zero for both values.
        for (const auto& slot : PlayerData().mergeGrid.spawnSlots) {
            EXPECT_EQ(slot.currentHp, slot.maxHp);
        }
        game.reset();
    }
}

TEST_F(HeadlessBattle, StartEncounterWalksWholeStagesOfTheSkippedEncounters) {
    Start();
    const auto& stages = Data().Stages->StageAttributes;
    // The last cases land in the third stage, so at least three must exist.
    ASSERT_GE(stages.size(), 3u);
    const int first = stages[0].NumEncounters;
    const int second = stages[1].NumEncounters;
    struct Case {
        int skip;
        std::pair<int, int> expected;  // encounter index, stage index
    };
    // The cases are built from the stage lengths in the data and stay right when those change.
    // With 6 and 9 encounters, skipping 6 ends at the start of the second stage, 7 one encounter
    // into it, 15 at the start of the third and 17 two encounters into that. Zero and negative
    // counts stay at the very beginning.
    const Case cases[] = {
        {0, {0, 0}},
        {-3, {0, 0}},
        {1, {1, 0}},
        {first - 1, {first - 1, 0}},
        {first, {0, 1}},
        {first + 1, {1, 1}},
        {first + second, {0, 2}},
        {first + second + 2, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        EXPECT_EQ(Controller()->CalculateStartEncounter(c.skip), c.expected);
    }
}

TEST_F(HeadlessBattle, HealthGoesBackOnlyIntoSpawnSlotsThatStillHoldTheirJelly) {
    Start();
    // The health is set high so that the untouched Jelly is still standing when its slot is
    // checked a few frames later.
    PlaceJellies(2, 3, 600'000);
    ASSERT_TRUE(RunUntilManagerState(BattleManager::State::Battle_PlayEncounter, 600));
    game->Run(2);
    // The first slot's Jelly became a potion without the battle being told yet.
    auto& potion = PlayerData().mergeGrid.spawnSlots[0];
    potion.content = Player::MergeGrid::ContentType::HealthPotion;
    potion.maxHp = VorlLib::BigInt(0);
    potion.currentHp = VorlLib::BigInt(0);
    // These frames give the battle the chance to write health back. The unit of the first slot may
    // still be fighting, but its health must not end up in the potion.
    game->Run(3);
    EXPECT_EQ(potion.currentHp, VorlLib::BigInt(0));
    const auto& jelly = PlayerData().mergeGrid.spawnSlots[1];
    EXPECT_GT(jelly.currentHp, VorlLib::BigInt(0));
    EXPECT_LE(jelly.currentHp, jelly.maxHp);
    // The list for the HUD follows what the slots hold now, so one entry is left of the two
    // Jellies placed.
    EXPECT_EQ(UiData().battle.SpawnedJellyHealthPercentages.size(), 1u);
}

}  // namespace
