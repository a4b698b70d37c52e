/*
 * Steps a quest controller by hand through offering, starting, progress, completion, restart,
 * prestige and the repair of saved values. Quests begin when a new encounter starts, run from
 * counters noted at their start, pass through QuestDone for one step and then pay their boost and
 * return to Idle. The fixture owns the definitions, the balancing, the records and the controller,
 * which reach each other through plain pointers, so new records need a new controller through
 * Attach. The player's quest record is what a save carries; the UI data is filled again from it.
 */
#include "meta/QuestController.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "balancing/Balancing.h"
#include "balancing/QuestBalancing.h"
#include "balancing/TalentAttributes.h"
#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "meta/TalentsController.h"

namespace VorlApp {
namespace {

using QuestType = QuestDefinition::QuestType;
using engine::LogLevel;
using VorlLib::BigInt;

// A quest list made by hand, on a controller that is not on any scene and stepped by hand.
class QuestControllerTest : public ::testing::Test {
protected:
    QuestBoostDefinition gold{"Gold", "", "Gold per Coin",
                              QuestBoostDefinition::Type::GoldPerCoinLoot, 0.1f};
    QuestBoostDefinition jelly{"Jelly", "", "Jelly Damage", QuestBoostDefinition::Type::JellyDamage,
                               0.1f};
    QuestBoostDefinition zap{"Zap", "", "Zap Damage", QuestBoostDefinition::Type::ZapDamage, 0.1f};
    QuestDefinition first;
    // The quest entries and the expected values point to these elements. A deque keeps them in
    // place when more are added at the end.
    std::deque<QuestDefinition> definitions;
    QuestBalancing quests;
    Balancing balancing;
    // On the heap so that a test can throw the records away and start with new ones, as a restart
    // does. The controller is declared later and therefore destroyed first.
    std::unique_ptr<GameData> data = std::make_unique<GameData>();
    // A fixed seed, so a run picks the same quests each time.
    engine::Random random{7};
    std::unique_ptr<QuestController> controller;
    // Collects what the controller asks of the application, so a test can see that something was
    // requested.
    std::vector<Application::Request> requests;
    // Talents for the upgrade quests.
    TalentAttributes talentAttributes;
    std::deque<Player::TalentSaveData> savedTalents;
    std::vector<TalentsControllerTalent> talents;

    void SetUp() override {
        // Three merges, and not put in the list of entries: it can be reached through FirstQuest
        // alone.
        first = Define("First", QuestType::Merge, &jelly, 1.0f);
        first.merge.numberOfCards = 3;
        quests.FirstQuest = &first;
        // Makes the draw at a new encounter certain, so that a missing quest has another cause.
        quests.QuestChance = 1.0f;
        balancing.Quest = &quests;
        Attach(*data);
    }

    // Ties the records to the balancing and talents and builds a new controller on them, with no
    // memory of the last one. After the records are replaced the old controller still points to
    // the freed ones, so this must come before the next step. It sets the player level to 1, also
    // on records just read from a save.
    void Attach(GameData& records) {
        records.Balancing = &balancing;
        records.state.appIsReady = true;
        records.state.talents = &talents;
        records.player.progression.level = 1;
        QuestController::Services services;
        services.gameData = &records;
        services.sendRequest = [this](const Application::Request& r) { requests.push_back(r); };
        controller = std::make_unique<QuestController>(random, services);
    }

    // Leaves the goal unset; the caller fills in the member that belongs to the type.
    static QuestDefinition Define(std::string name, QuestType type,
                                  const QuestBoostDefinition* boost, float value) {
        QuestDefinition quest;
        quest.name = std::move(name);
        quest.questType = type;
        quest.questBoost = boost;
        quest.questBoostValue = value;
        return quest;
    }
    // Returns the stored definition, not the argument. Goals can still be set through it, and its
    // address is the one the controller reports.
    QuestDefinition& Add(QuestDefinition quest, int priority = 0) {
        definitions.push_back(std::move(quest));
        quests.QuestEntries.push_back({priority, &definitions.back()});
        return definitions.back();
    }

    Player& P() { return data->player; }
    void Unlock() { P().unlockedFeatures = Player::UnlockedFeatures::Quest; }
    // Takes stage and encounter numbers from 1; the records count from 0.
    void At(int stageNumber, int encounterNumber) {
        P().battle.stage.stageIndex = stageNumber - 1;
        P().battle.stage.encounterIndex = encounterNumber - 1;
    }
    // The next encounter begins and the controller takes its three steps to a running quest
    // (chance, take, first active frame).
    void NextEncounter() {
        ++P().battle.stage.encounterIndex;
        Steps(3);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            controller->Step();
        }
    }
    // A running quest of the list: the first quest is done, the list is used from now on.
    void StartFromList() {
        // One completed quest moves the controller on from the first quest to the list. Completion
        // counts in the tests that use this therefore start at 1.
        Unlock();
        P().statistic.numCompletedQuests = 1;
        // Lets the controller see the current encounter first, so that the one begun next is new
        // to it.
        controller->Step();
        NextEncounter();
    }
    // The costs need at least as many entries as the levels, since they are read by the same
    // index. Level 0 stands for a locked talent.
    void GiveTalents(std::vector<int> levels, std::vector<int> costs) {
        savedTalents.clear();
        talents.clear();
        // 0 puts no top on the levels here: a talent of level 3 can still be bought in the upgrade
        // cases.
        talentAttributes.MaxLevel = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            savedTalents.push_back({"t" + std::to_string(i), levels[i]});
            TalentsControllerTalent talent;
            // Points into savedTalents, which is why that is a deque and why both lists are
            // cleared together.
            talent.stateData.saved = &savedTalents.back();
            talent.stateData.cost = BigInt(costs[i]);
            talent.Attributes = &talentAttributes;
            talents.push_back(talent);
        }
    }
};

// --- offers -----------------------------------------------------------------------------------

TEST_F(QuestControllerTest, EachQuestTypeIsOfferedOnlyWithinItsRange) {
    QuestDefinition stage = Define("Stage10", QuestType::CompleteStage, &jelly, 1.0f);
    // Goal first, then the range of stages before it in which the quest is offered.
    stage.completeStage = {10, 2};
    QuestDefinition level = Define("Level5", QuestType::ReachLevel, &gold, 1.0f);
    level.reachLevel = {5, 2};
    QuestDefinition wave = Define("Wave2-9", QuestType::CompleteEncounter, &zap, 1.0f);
    // Stage 2, wave 9, range 3: offered in waves 6 to 8 of that stage.
    wave.completeEncounter = {2, 9, 3};
    QuestDefinition merge = Define("Merge", QuestType::Merge, &jelly, 1.0f);
    merge.merge.numberOfCards = 4;
    QuestDefinition defeat = Define("Defeat", QuestType::DefeatEnemies, &gold, 1.0f);
    defeat.defeatEnemies.enemies = 4;
    QuestDefinition zaps = Define("Zaps", QuestType::ZapEnemies, &zap, 1.0f);
    zaps.zapEnemies.numberOfZaps = 4;
    QuestDefinition coins = Define("Coins", QuestType::CollectGold, &gold, 1.0f);
    coins.collectGold.percentage = 2.0;
    QuestDefinition card = Define("Card", QuestType::ReachCardLevel, &jelly, 1.0f);
    card.reachCardLevel.levelRange = 1;
    struct Case {
        const QuestDefinition* quest;
        int stage;
        int encounter;
        int level;
        bool offered;
    };
    const Case cases[] = {
        // A stage goal for stage 10 with range 2: only in stages 8 and 9.
        {&stage, 7, 1, 1, false},
        {&stage, 8, 1, 1, true},
        {&stage, 9, 5, 1, true},
        {&stage, 10, 1, 1, false},
        {&level, 1, 1, 2, false},
        {&level, 1, 1, 3, true},
        {&level, 1, 1, 4, true},
        {&level, 1, 1, 5, false},
        // A wave goal: only in its stage, within its range before the wave.
        {&wave, 1, 7, 1, false},
        {&wave, 2, 5, 1, false},
        {&wave, 2, 6, 1, true},
        {&wave, 2, 8, 1, true},
        {&wave, 2, 9, 1, false},
        {&wave, 3, 7, 1, false},
        // Counted goals: always.
        {&merge, 1, 1, 1, true},
        {&defeat, 5, 3, 9, true},
        {&zaps, 3, 2, 1, true},
        {&coins, 9, 1, 1, true},
        {&card, 2, 2, 2, true},
    };
    for (const Case& c : cases) {
        // With a single entry the answer can only be this quest or none, and the draw has no
        // influence. The feature stays locked, so no quest starts and blocks the next row.
        quests.QuestEntries = {{0, c.quest}};
        At(c.stage, c.encounter);
        P().progression.level = c.level;
        controller->Step();
        EXPECT_EQ(controller->GetQuest(), c.offered ? c.quest : nullptr)
            << c.quest->name << " in stage " << c.stage << "-" << c.encounter << " at level "
            << c.level;
    }
}

TEST_F(QuestControllerTest, AQuestOfTypeNoneIsNeverOfferedAndSaysSo) {
    // In place before the quest is looked at, so that the warning is caught.
    engine::LogCapture log;
    Add(Define("Nothing", QuestType::None, &gold, 1.0f));
    controller->Step();
    EXPECT_EQ(controller->GetQuest(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Quest type 'None' set for 'Nothing'"));
}

TEST_F(QuestControllerTest,
       AnUpgradeQuestNeedsTwoUnlockedTalentsTheBoltsPayAndIsCheckedOncePerStage) {
    const QuestDefinition& upgrade = Add(Define("Upgrade", QuestType::BuyUpgrade, &zap, 2.0f));
    controller->Step();
    struct Case {
        std::vector<int> levels;
        std::vector<int> costs;
        int bolts;
        int stage;
        bool offered;
    };
    // Levels and costs go together by position. In the second row the talent costing 1 is locked,
    // which leaves 5 + 7 = 12 against 11 Bolts; in the third it is unlocked, and 1 + 5 = 6 is just
    // covered. The last row needs a new stage to be checked again.
    const Case cases[] = {
        {{1, 0, 0}, {5, 1, 1}, 1000, 1, false},  // one unlocked talent only
        {{1, 1, 0}, {5, 7, 1}, 11, 2, false},    // the two cheapest cost 12
        {{1, 1, 3}, {5, 7, 1}, 6, 3, true},      // the two cheapest unlocked: 1 and 5
        {{1, 1, 3}, {5, 7, 1}, 6, 3, false},     // checked in this stage already
        {{1, 1, 3}, {5, 7, 1}, 0, 3, false},    {{1, 1, 0}, {5, 7, 1}, 12, 4, true},
    };
    for (const Case& c : cases) {
        GiveTalents(c.levels, c.costs);
        P().currencies.bolts = BigInt(c.bolts);
        At(c.stage, 1);
        // Asking uses up the check for this stage, so GetQuest may be called just once for a row;
        // a second call would give no quest.
        EXPECT_EQ(controller->GetQuest(), c.offered ? &upgrade : nullptr)
            << c.bolts << " Bolts in stage " << c.stage;
    }
}

TEST_F(QuestControllerTest, OnlyValidQuestsOfTheHighestPriorityPresentAreChosen) {
    Add(Define("Low", QuestType::Merge, &jelly, 1.0f), 0).merge.numberOfCards = 2;
    QuestDefinition& outOfRange = Add(Define("Far", QuestType::CompleteStage, &jelly, 1.0f), 5);
    // Only stage 9 is in range, so in stage 1 this quest with the top priority 5 drops out. The
    // choice must fall back to priority 1 and not come up empty or reach down to 0.
    outOfRange.completeStage = {10, 1};
    Add(Define("HighA", QuestType::Merge, &jelly, 1.0f), 1).merge.numberOfCards = 2;
    Add(Define("HighB", QuestType::ZapEnemies, &zap, 1.0f), 1).zapEnemies.numberOfZaps = 2;
    controller->Step();
    std::set<std::string> chosen;
    // Many draws, so that both quests of equal priority turn up and one of a lower priority would
    // be noticed.
    for (int i = 0; i < 200; ++i) {
        const QuestDefinition* quest = controller->GetQuest();
        // An assertion that ends the test here, since the name is read through the pointer next.
        ASSERT_NE(quest, nullptr);
        chosen.insert(quest->name);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"HighA", "HighB"}));
}

TEST_F(QuestControllerTest, TheFirstQuestStartsAtTheFirstNewEncounterWithCertainty) {
    // No chance at all, so whatever starts does so without the draw.
    quests.QuestChance = 0.0f;
    Add(Define("Listed", QuestType::Merge, &jelly, 1.0f)).merge.numberOfCards = 2;
    // Shows the controller the current encounter while the feature is still locked.
    controller->Step();
    NextEncounter();
    EXPECT_EQ(controller->ActiveQuest(), nullptr) << "no quests before the feature";

    Unlock();
    // Unlocking alone starts nothing; a new encounter is needed as well.
    NextEncounter();
    EXPECT_EQ(controller->ActiveQuest(), &first);
    EXPECT_EQ(P().quest.activeQuestID, "First");
    EXPECT_EQ(data->ui.questUIData.questDefinition, &first);
    EXPECT_EQ(data->ui.questUIData.questObjective, "3");

    // After the first completion the chance decides: 0 here, so no next quest.
    P().statistic.numCardsMerged += 3;
    // The first step finds the goal met and the second pays and closes the quest.
    Steps(2);
    EXPECT_EQ(P().statistic.numCompletedQuests, 1);
    for (int i = 0; i < 5; ++i) {
        NextEncounter();
        EXPECT_EQ(controller->ActiveQuest(), nullptr);
    }
}

TEST_F(QuestControllerTest, TheFirstQuestStandsInForTheQuestTutorialUntilOneIsDone) {
    const QuestDefinition& listed = Add(Define("Listed", QuestType::Merge, &jelly, 1.0f));
    definitions.back().merge.numberOfCards = 2;
    struct Case {
        bool tutorialInGame;
        bool tutorialPassed;
        // The quest expected once the first one is done.
        const QuestDefinition* second;
    };
    const Case cases[] = {
        {false, false, &listed},  // no tutorial: the list once the first quest is done
        {true, false, &first},    // the tutorial decides, and it has not been passed
        {true, true, &listed},
    };
    for (const Case& c : cases) {
        data = std::make_unique<GameData>();
        Attach(*data);
        // A setting of the controller and not of the records, so it goes on the new one that
        // Attach made, before its first step.
        controller->QuestTutorialInGame = c.tutorialInGame;
        if (c.tutorialPassed) {
            P().passedTutorials = Player::PassedTutorials::Quests;
        }
        Unlock();
        controller->Step();
        NextEncounter();
        // A passed tutorial skips the first quest at once, although no quest has been completed
        // yet.
        EXPECT_EQ(controller->ActiveQuest(), c.tutorialPassed ? &listed : &first);
        // Enough for either quest, as the listed one needs 2 merges and the first one 3.
        P().statistic.numCardsMerged += 3;
        Steps(2);
        // The second quest has to wait for a new encounter, so here there must be none.
        ASSERT_EQ(controller->ActiveQuest(), nullptr);
        NextEncounter();
        EXPECT_EQ(controller->ActiveQuest(), c.second)
            << "tutorial in game " << c.tutorialInGame << ", passed " << c.tutorialPassed;
    }
}

// --- progress and completion ------------------------------------------------------------------

TEST_F(QuestControllerTest, EachQuestTypeCountsFromItsStartAndPaysItsBoostOnce) {
    // One quest life for each row: before, start, half, rest. The functions change the records as
    // the game would, and the controller is stepped between them.
    struct Case {
        const char* name;
        QuestType type;
        const QuestBoostDefinition* boost;
        // Sets the goal on the stored definition after it has been added.
        std::function<void(QuestDefinition&)> goal;
        // Things that happened before the quest started (they do not count).
        std::function<void(GameData&)> before;
        std::string objective;
        // The goals of reaching a point start where the player stands.
        float startProgress;
        // Half the way, and the objective text then.
        std::function<void(GameData&)> half;
        std::string halfObjective;
        float halfProgress;
        std::function<void(GameData&)> rest;
        // The figure that must rise; the check at the end goes over all three and expects the
        // other two at 1.
        float Player::Quest::QuestBoosts::*boosted;
    };
    using Boosts = Player::Quest::QuestBoosts;
    const Case cases[] = {
        {"Merge", QuestType::Merge, &jelly, [](QuestDefinition& q) { q.merge.numberOfCards = 4; },
         [](GameData& d) { d.player.statistic.numCardsMerged = 10; }, "4", 0.0f,
         [](GameData& d) { d.player.statistic.numCardsMerged += 2; }, "2", 0.5f,
         [](GameData& d) { d.player.statistic.numCardsMerged += 2; },
         &Boosts::jellyDamageMultiplier},
        {"Defeat", QuestType::DefeatEnemies, &gold,
         [](QuestDefinition& q) { q.defeatEnemies.enemies = 10; },
         [](GameData& d) { d.player.statistic.defeatedEnemies = 99; }, "10", 0.0f,
         [](GameData& d) { d.player.statistic.defeatedEnemies += 5; }, "5", 0.5f,
         // Past the goal within one frame: done, and the text never goes below 0.
         [](GameData& d) { d.player.statistic.defeatedEnemies += 7; },
         &Boosts::goldPerCoinMultiplier},
        {"Zap", QuestType::ZapEnemies, &zap,
         [](QuestDefinition& q) { q.zapEnemies.numberOfZaps = 4; },
         [](GameData& d) { d.player.statistic.numZapUsages = 3; }, "4", 0.0f,
         [](GameData& d) { d.player.statistic.numZapUsages += 1; }, "3", 0.25f,
         [](GameData& d) { d.player.statistic.numZapUsages += 3; }, &Boosts::zapMultiplier},
        {"Gold", QuestType::CollectGold, &gold,
         [](QuestDefinition& q) { q.collectGold.percentage = 2.5; },
         [](GameData& d) {
             // The goal is taken from the card cost at the start: 2.5 * 40 = 100. The 500 gold
             // given here comes before the start and must not count.
             d.state.mergeGrid.currentCardCost = BigInt(40);
             d.player.GiveGold(BigInt(500));
         },
         "100", 0.0f, [](GameData& d) { d.player.GiveGold(BigInt(50)); }, "50", 0.5f,
         [](GameData& d) { d.player.GiveGold(BigInt(50)); }, &Boosts::goldPerCoinMultiplier},
        // Late in a long life the lifetime total dwarfs the coins of a fresh run: each coin
        // still counts.
        {"Gold after 1e30 earned", QuestType::CollectGold, &gold,
         [](QuestDefinition& q) { q.collectGold.percentage = 2.5; },
         [](GameData& d) {
             d.state.mergeGrid.currentCardCost = BigInt(40);
             // The second argument counts groups of three digits, so this is 1e30. A coin of 5 is
             // far below the precision of a double of that size and would be lost if it were only
             // added to this total.
             d.player.statistic.totalGoldEarned = BigInt(1, 10, 0);
             d.player.GiveGold(BigInt(7));
         },
         "100", 0.0f,
         [](GameData& d) {
             // Ten single coins instead of one sum of 50, so that a loss at each addition would
             // show.
             for (int coin = 0; coin < 10; ++coin) {
                 d.player.GiveGold(BigInt(5));
             }
         },
         "50", 0.5f, [](GameData& d) { d.player.GiveGold(BigInt(50)); },
         &Boosts::goldPerCoinMultiplier},
        {"Card", QuestType::ReachCardLevel, &jelly,
         [](QuestDefinition& q) { q.reachCardLevel.levelRange = 1; },
         [](GameData& d) {
             // With a range of 1 the goal becomes 4 + 1 = 5.
             d.player.progression.maxSeenJellyLevel = 4;
             // RecordCardLevel counts from 0, so 4 is a level 5 Jelly. Made before the start, it
             // must not finish the quest.
             d.player.statistic.RecordCardLevel(4);  // a level-5 Jelly made before
         },
         "5", 0.0f,
         [](GameData& d) {
             // A level-4 Jelly merged and on the grid: on its way.
             d.player.statistic.RecordCardLevel(3);
             Player::MergeGrid::SlotSaveData slot;
             slot.content = Player::MergeGrid::ContentType::Jelly;
             // Level 4 on the way to 5 gives the 0.8 expected below.
             slot.level = 4;
             d.player.mergeGrid.regularSlots.push_back(slot);
         },
         "5", 0.8f, [](GameData& d) { d.player.statistic.RecordCardLevel(4); },
         &Boosts::jellyDamageMultiplier},
        {"Upgrade", QuestType::BuyUpgrade, &zap, [](QuestDefinition&) {},
         [this](GameData& d) {
             // An upgrade quest is offered only if the Bolts pay for two unlocked talents; 3 + 4 =
             // 7 is just covered.
             GiveTalents({1, 1}, {3, 4});
             d.player.currencies.bolts = BigInt(7);
             d.player.statistic.numBoughtTalentUpgrades = 6;
         },
         "1", 0.0f, [](GameData&) {}, "1", 0.0f,
         [](GameData& d) { ++d.player.statistic.numBoughtTalentUpgrades; }, &Boosts::zapMultiplier},
        {"Level", QuestType::ReachLevel, &gold,
         [](QuestDefinition& q) {
             // Level 4 with a range of 3, so it is offered from level 1. Reaching level 3 still
             // shows no progress; this goal counts when it is met.
             q.reachLevel = {4, 3};
         },
         [](GameData&) {}, "4", 0.0f, [](GameData& d) { d.player.progression.level = 3; }, "4",
         0.0f, [](GameData& d) { d.player.progression.level = 4; }, &Boosts::goldPerCoinMultiplier},
        {"Stage", QuestType::CompleteStage, &jelly,
         [](QuestDefinition& q) {
             // Complete as soon as the player stands in stage 3, which is stageIndex 2.
             q.completeStage = {3, 2};
         },
         [](GameData&) {}, "3", 0.0f,
         [](GameData& d) {
             d.player.battle.stage.stageIndex = 1;
             d.player.battle.stage.encounterIndex = 2;
             d.state.battle.stage.numStageEncounters = 4;
         },
         "3", 0.5f, [](GameData& d) { d.player.battle.stage.stageIndex = 2; },
         &Boosts::jellyDamageMultiplier},
        {"Wave", QuestType::CompleteEncounter, &zap,
         [](QuestDefinition& q) {
             // Stage 1, wave 4, range 3. The encounter index over 4 is the progress: starting from
             // the list moves it to 1, hence 0.25 at the start, and index 2 gives 0.5.
             q.completeEncounter = {1, 4, 3};
         },
         [](GameData&) {}, "4", 0.25f,
         [](GameData& d) { d.player.battle.stage.encounterIndex = 2; }, "4", 0.5f,
         [](GameData& d) { d.player.battle.stage.encounterIndex = 4; }, &Boosts::zapMultiplier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh records for each row, so that counters and boosts from the row before do not leak
        // in. Attach has to follow at once, as the controller still points to the old ones.
        data = std::make_unique<GameData>();
        Attach(*data);
        // The entries hold pointers into the definitions, so they are emptied before those go.
        quests.QuestEntries.clear();
        definitions.clear();
        QuestDefinition& quest = Add(Define(c.name, c.type, c.boost, 2.0f));
        c.goal(quest);
        // Must come before the start, because that is when the counters are noted and the gold and
        // Jelly goals are fixed.
        c.before(*data);
        StartFromList();
        ASSERT_EQ(controller->ActiveQuest(), &quest);
        EXPECT_EQ(data->ui.questUIData.questObjective, c.objective);
        EXPECT_FLOAT_EQ(QuestController::Progress(quest, *data), c.startProgress);

        c.half(*data);
        // Two steps would be enough to finish a quest whose goal was met, so still being active
        // shows that half is not taken for done.
        Steps(2);
        EXPECT_EQ(controller->GetState(), QuestController::State::QuestActive);
        EXPECT_EQ(data->ui.questUIData.questObjective, c.halfObjective);
        EXPECT_NEAR(QuestController::Progress(quest, *data), c.halfProgress, 1e-6);

        c.rest(*data);
        // QuestDone lasts one step. The quest is still there, so its progress can be read as
        // exactly 1, even for the row that overshoots with 12 of 10.
        controller->Step();
        EXPECT_EQ(controller->GetState(), QuestController::State::QuestDone);
        EXPECT_FLOAT_EQ(QuestController::Progress(quest, *data), 1.0f);
        // Pays the boost, counts the completion and clears the quest from the records and the UI.
        controller->Step();
        EXPECT_EQ(controller->GetState(), QuestController::State::Idle);
        EXPECT_EQ(controller->ActiveQuest(), nullptr);
        EXPECT_EQ(P().quest.activeQuestID, "");
        EXPECT_EQ(data->ui.questUIData.questDefinition, nullptr);
        // One from StartFromList and one from this quest.
        EXPECT_EQ(P().statistic.numCompletedQuests, 2);
        // 1 + BaseValue 0.1 x 2, on the boost's own figure only.
        const Boosts& boosts = P().quest.activeQuestBoosts;
        for (float Boosts::*field : {&Boosts::zapMultiplier, &Boosts::jellyDamageMultiplier,
                                     &Boosts::goldPerCoinMultiplier}) {
            EXPECT_FLOAT_EQ(boosts.*field, field == c.boosted ? 1.2f : 1.0f);
        }
        // More steps in the same encounter must neither pay again nor start another quest.
        Steps(3);
        EXPECT_FLOAT_EQ(boosts.*c.boosted, 1.2f) << "paid once";
    }
}

// The gold still to collect is a number the player reads: in the notation chosen in the
// settings, as every other number on the screens.
TEST_F(QuestControllerTest, TheGoldLeftToCollectIsWrittenInThePlayersNotation) {
    QuestDefinition& quest = Add(Define("Gold", QuestType::CollectGold, &gold, 1.0f));
    quest.collectGold.percentage = 1.0;
    // 123 followed by 14 groups of three zeros, so 123e42. It must be set before the start, which
    // fixes the goal at 1.0 times this cost.
    data->state.mergeGrid.currentCardCost = BigInt(123, 14, 0);
    StartFromList();
    ASSERT_EQ(controller->ActiveQuest(), &quest);
    const struct {
        int notation;
        const char* text;
    } cases[] = {{0, "123 Aj"}, {1, "1.23e44"}, {2, "123e42"}};
    for (const auto& c : cases) {
        // Changed while the quest runs: the text is built from the setting at each call, and the
        // goal itself stays the same.
        P().numberNotation = c.notation;
        EXPECT_EQ(QuestController::ObjectiveNumber(quest, *data), c.text) << c.notation;
    }
}

TEST_F(QuestControllerTest, TwoGoldQuestsOfValueTwoLeaveGoldPerCoinAt14AndTheNextWaitsAnEncounter) {
    Add(Define("Gold", QuestType::DefeatEnemies, &gold, 2.0f)).defeatEnemies.enemies = 1;
    StartFromList();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(controller->ActiveQuest(), nullptr) << i;
        ++P().statistic.defeatedEnemies;
        // The first step finds the goal met, the second pays.
        Steps(2);
        // Done: nothing starts again within the same encounter.
        Steps(5);
        EXPECT_EQ(controller->ActiveQuest(), nullptr);
        // The same quest may be drawn again, which is how the second round begins.
        NextEncounter();
    }
    // The boosts add up: 1 + 0.2 + 0.2 = 1.4, where multiplying would give 1.44.
    EXPECT_FLOAT_EQ(P().quest.activeQuestBoosts.goldPerCoinMultiplier, 1.4f);
    // Two completed here and one set by StartFromList.
    EXPECT_EQ(P().statistic.numCompletedQuests, 3);
}

TEST_F(QuestControllerTest, AJellyLevelGoalNeverAsksForALevelNoMergeMakes) {
    Add(Define("Card", QuestType::ReachCardLevel, &jelly, 1.0f)).reachCardLevel.levelRange = 1;
    P().progression.maxSeenJellyLevel = 0;  // a run just restarted, before the grid shows
    StartFromList();
    // 0 + 1 would ask for level 1, which no merge produces; the goal is raised to 2, the first
    // level that one can make.
    EXPECT_EQ(P().quest.questObjectives.cardLevelToReach, 2);
    // Counted from 0, so this is the level 2 Jelly asked for.
    P().statistic.RecordCardLevel(1);
    Steps(2);
    EXPECT_EQ(P().statistic.numCompletedQuests, 2);
}

// --- restart, prestige and bad saves -----------------------------------------------------------

TEST_F(QuestControllerTest, ARestartInTheMiddleOfAQuestCarriesOnFromTheSave) {
    struct Case {
        bool listed;  // the first quest is not in the list and is found all the same
    };
    for (const Case c : {Case{true}, Case{false}}) {
        data = std::make_unique<GameData>();
        Attach(*data);
        quests.QuestEntries.clear();
        definitions.clear();
        QuestDefinition& listed = Add(Define("Merge5", QuestType::Merge, &jelly, 1.0f));
        listed.merge.numberOfCards = 5;
        Unlock();
        // Without a completed quest the controller takes the first quest, which no entry of the
        // list mentions. A restart must still find it by its saved name.
        if (c.listed) {
            P().statistic.numCompletedQuests = 1;
        }
        const QuestDefinition* expected = c.listed ? &listed : &first;
        controller->Step();
        NextEncounter();
        ASSERT_EQ(controller->ActiveQuest(), expected);
        // Stops short of both goals, 5 and 3, so the quest is still running when it is saved.
        P().statistic.numCardsMerged += 2;
        controller->Step();
        // A copy, because the records holding the text are replaced below.
        const std::string objective = data->ui.questUIData.questObjective;

        // The game stops and starts again from its save.
        const std::string save = SaveFormat::Write(P());
        // Starts before the save is read, so a warning from the reading counts as well.
        engine::LogCapture log;
        data = std::make_unique<GameData>();
        ASSERT_EQ(SaveFormat::Read(save, data->player).status, SaveFormat::Status::Loaded);
        Attach(*data);
        // One step must be enough to resume; a resumed quest does not wait for a new encounter.
        controller->Step();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        EXPECT_EQ(controller->GetState(), QuestController::State::QuestActive);
        EXPECT_EQ(controller->ActiveQuest(), expected);
        EXPECT_EQ(data->ui.questUIData.questDefinition, expected);
        EXPECT_EQ(data->ui.questUIData.questObjective, objective);
        // Adds only what was left, 3 of 5 or 1 of 3. The quest completes only if the counter noted
        // at its start came through the save.
        P().statistic.numCardsMerged += expected->merge.numberOfCards - 2;
        Steps(2);
        EXPECT_EQ(controller->ActiveQuest(), nullptr);
        // Both quests carry the Jelly boost with value 1: 1 + 0.1 * 1 = 1.1.
        EXPECT_FLOAT_EQ(P().quest.activeQuestBoosts.jellyDamageMultiplier, 1.1f);
    }
}

TEST_F(QuestControllerTest, APrestigeClearsTheQuestAndTheBoosts) {
    Add(Define("Merge", QuestType::Merge, &jelly, 1.0f)).merge.numberOfCards = 50;
    StartFromList();
    ASSERT_NE(controller->ActiveQuest(), nullptr);
    P().quest.activeQuestBoosts = {1.5f, 1.3f, 1.2f};
    // The state keeps its own boost values beside the saved ones, so a prestige has to reset both.
    for (State::ActiveQuestBoost& boost : data->state.activeQuestBoosts) {
        boost.value = 1.3f;
    }
    // Forgets the requests from the start of the quest, so that the check below sees those of the
    // prestige alone.
    requests.clear();

    // Raising the event is what tells the controller; the reset is checked after its next step.
    data->ui.ExecutePrestige->Raise(true);
    controller->Step();
    EXPECT_EQ(controller->ActiveQuest(), nullptr);
    EXPECT_EQ(controller->GetState(), QuestController::State::Idle);
    EXPECT_EQ(P().quest.activeQuestID, "");
    EXPECT_EQ(data->ui.questUIData.questDefinition, nullptr);
    EXPECT_EQ(P().quest.activeQuestBoosts, Player::Quest::QuestBoosts{});
    for (const State::ActiveQuestBoost& boost : data->state.activeQuestBoosts) {
        EXPECT_FLOAT_EQ(boost.value, 1.0f);
    }
    EXPECT_FALSE(requests.empty()) << "the cleared run is saved";
    // The new run's quests come at its encounters.
    NextEncounter();
    EXPECT_NE(controller->ActiveQuest(), nullptr);
}

TEST_F(QuestControllerTest, ASavedQuestNoDefinitionHasIsDroppedWithOneWarningAndANewOneOffered) {
    const QuestDefinition& listed = Add(Define("Merge", QuestType::Merge, &jelly, 1.0f));
    definitions.back().merge.numberOfCards = 5;
    Unlock();
    P().statistic.numCompletedQuests = 1;
    // Written straight into the record, as if an older save named a quest that is no longer
    // defined.
    P().quest.activeQuestID = "QuestThatWasRemoved";
    engine::LogCapture log;
    controller->Step();
    EXPECT_EQ(controller->ActiveQuest(), nullptr);
    EXPECT_EQ(P().quest.activeQuestID, "");
    // The whole list is compared, so a second warning fails too. Together with the cleared ID this
    // keeps the warning from coming back at each start.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"QuestController > the saved quest 'QuestThatWasRemoved' is "
                                       "not one of the game's quests; it is dropped and a new "
                                       "quest is offered."});
    // Offered without waiting for the next encounter.
    Steps(3);
    // The encounter has not changed since the first step, so dropping the quest must have lifted
    // the usual wait for a new one.
    EXPECT_EQ(controller->ActiveQuest(), &listed);
}

TEST_F(QuestControllerTest, SavedCountersThatCannotBeRightAreRepairedWithOneWarningEach) {
    // Each row spoils one saved value and names the one warning it must cause and the state after
    // the repair.
    struct Case {
        const char* what;
        QuestType type;
        std::function<void(QuestDefinition&)> goal;
        std::function<void(GameData&)> save;
        std::string warning;
        // After the repair: whether the quest is done at once, and its objective text.
        bool done;
        std::string objective;
    };
    const Case cases[] = {
        {"merges from above the count", QuestType::Merge,
         [](QuestDefinition& q) { q.merge.numberOfCards = 5; },
         [](GameData& d) {
             // Started at 40 with 10 merges made: the start moves to 10, so all 5 are still to do.
             d.player.statistic.numCardsMerged = 10;
             d.player.quest.questObjectives.currentMerges = 40;
         },
         "QuestController > the saved quest 'Q' started at 40 merges, more than the 10 so far; it "
         "counts from now.",
         false, "5"},
        {"Bots beyond the goal", QuestType::DefeatEnemies,
         [](QuestDefinition& q) { q.defeatEnemies.enemies = 5; },
         [](GameData& d) {
             // 900 - 100 = 800 against a goal of 5. Unlike a start above the count, this ends the
             // quest instead of restarting it.
             d.player.statistic.defeatedEnemies = 900;
             d.player.quest.questObjectives.currentDefeatedEnemies = 100;
         },
         "QuestController > the saved quest 'Q' has 800 Bots defeated, more than its goal of 5; "
         "it is complete.",
         true, "0"},
        {"Zaps from above the count", QuestType::ZapEnemies,
         [](QuestDefinition& q) { q.zapEnemies.numberOfZaps = 3; },
         [](GameData& d) { d.player.quest.questObjectives.currentZaps = 7; },
         "QuestController > the saved quest 'Q' started at 7 Zaps, more than the 0 so far; it "
         "counts from now.",
         false, "3"},
        // Otherwise any difference would count as an upgrade bought.
        {"upgrades from above the count", QuestType::BuyUpgrade, [](QuestDefinition&) {},
         [](GameData& d) {
             d.player.statistic.numBoughtTalentUpgrades = 2;
             d.player.quest.questObjectives.currentUpgrades = 3;
         },
         "QuestController > the saved quest 'Q' started at 3 upgrades bought, more than the 2 so "
         "far; it counts from now.",
         false, "1"},
        {"a Jelly level no merge makes", QuestType::ReachCardLevel,
         [](QuestDefinition& q) { q.reachCardLevel.levelRange = 2; },
         [](GameData& d) {
             // The goal is worked out anew from the highest level seen and the range: 3 + 2 = 5.
             d.player.progression.maxSeenJellyLevel = 3;
             d.player.quest.questObjectives.cardLevelToReach = 1;
         },
         "QuestController > the saved quest 'Q' asks for a level 1 Jelly, which it cannot; it "
         "asks for level 5 now.",
         false, "5"},
        {"a Jelly level beyond the quest's", QuestType::ReachCardLevel,
         [](QuestDefinition& q) { q.reachCardLevel.levelRange = 1; },
         [](GameData& d) {
             // Too high a goal is put right in the same way: 3 + 1 = 4.
             d.player.progression.maxSeenJellyLevel = 3;
             d.player.quest.questObjectives.cardLevelToReach = 9000;
         },
         "QuestController > the saved quest 'Q' asks for a level 9000 Jelly, which it cannot; it "
         "asks for level 4 now.",
         false, "4"},
        {"gold from above the total", QuestType::CollectGold,
         [](QuestDefinition& q) { q.collectGold.percentage = 2.0; },
         [](GameData& d) {
             // 30 gold earned against a start of 500. The goal of 20 is left as it is, since it
             // matches 2.0 times the card cost of 10 set below.
             d.player.GiveGold(BigInt(30));
             d.player.quest.questObjectives.currentGoldEarned = BigInt(500);
             d.player.quest.questObjectives.goldToCollect = BigInt(20);
         },
         "QuestController > the saved quest 'Q' started at 500 gold earned, more than the 30 so "
         "far; it counts from now.",
         false, "20"},
        {"a gold goal beyond the card cost's", QuestType::CollectGold,
         [](QuestDefinition& q) { q.collectGold.percentage = 2.0; },
         [](GameData& d) { d.player.quest.questObjectives.goldToCollect = BigInt(1'000'000); },
         "QuestController > the saved quest 'Q' asks for 1.00 M gold, which it cannot; it asks "
         "for 20 now.",
         false, "20"},
        {"a boost below none", QuestType::Merge,
         [](QuestDefinition& q) { q.merge.numberOfCards = 2; },
         [](GameData& d) { d.player.quest.activeQuestBoosts.jellyDamageMultiplier = 0.5f; },
         "QuestController > the saved quest boost jellyDamageMultiplier was 0.5, below 1 (no "
         "boost); it is 1 now.",
         false, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = std::make_unique<GameData>();
        Attach(*data);
        quests.QuestEntries.clear();
        definitions.clear();
        QuestDefinition& quest = Add(Define("Q", c.type, &gold, 1.0f));
        c.goal(quest);
        Unlock();
        // No quest is started through an encounter; the record alone makes the controller resume
        // it, which is where the checks happen.
        P().quest.activeQuestID = "Q";
        c.save(*data);
        // Has to stand before the step, because the gold goal is checked against this cost.
        data->state.mergeGrid.currentCardCost = BigInt(10);
        engine::LogCapture log;
        controller->Step();
        // Exactly this one warning, so a repair may not set off another one.
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        EXPECT_EQ(controller->GetState(),
                  c.done ? QuestController::State::QuestDone : QuestController::State::QuestActive);
        EXPECT_EQ(data->ui.questUIData.questObjective, c.objective);
        EXPECT_GE(P().quest.activeQuestBoosts.jellyDamageMultiplier, 1.0f);
        // What the repaired game writes, it reads back without a warning.
        log.Clear();
        // Writes the records after the repair. If only the controller's own view had been put
        // right, the bad value would be saved again and warned about after the next reading.
        const std::string save = SaveFormat::Write(P());
        data = std::make_unique<GameData>();
        ASSERT_EQ(SaveFormat::Read(save, data->player).status, SaveFormat::Status::Loaded);
        // The card cost lives in the state and not in the saved player, so it has to be given
        // again for the gold goals to match.
        data->state.mergeGrid.currentCardCost = BigInt(10);
        Attach(*data);
        // Enough for the completed quest to be paid and closed as well, still without a warning.
        Steps(2);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u)
            << ::testing::PrintToString(log.Texts(LogLevel::Warning));
    }
}

}  // namespace
}  // namespace VorlApp
