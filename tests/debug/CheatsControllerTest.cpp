/*
 * Presses the debug cheat buttons in a real headless game and checks what they do to its data.
 * CheatsGame starts a game in a temporary folder, runs it to a battle with living enemies and
 * finds the controller. Most buttons share one parameterised test, driven by a table that pairs
 * each button's event with a setup step and a check. Effects written straight to the records are
 * checked right after Raise, while quality changes and the progress reset need the game to run on
 * first. Gold, grid announcements and quality have tests of their own.
 */
#include "debug/CheatsController.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/MergeGridBalancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"
#include "platform/LocalNotificationService.h"

namespace {

using VorlApp::Application;
using VorlApp::CheatsController;
using VorlApp::GameData;
using VorlApp::GameEvent;
using VorlApp::HeadlessGame;
using VorlApp::Player;
using VorlLib::BigInt;
using Quality = VorlApp::State::QualitySettings::Quality;

// A game on the shipped data, in its battle, with the Bots of the first encounter on the field.
struct CheatsGame {
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-cheats");
    // The game is given this object's address, so it must live at least as long as the game does.
    VorlApp::RecordingNotificationService notifications;
    std::unique_ptr<HeadlessGame> game;
    // Borrowed from the loaded scenes; it is null if no controller was found, so each test asserts
    // it before use.
    CheatsController* cheats = nullptr;

    CheatsGame() {
        VorlApp::HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 5;
        options.notifications = &notifications;
        game = std::make_unique<HeadlessGame>(std::move(options));
        game->AcceptPrivacyPolicy();
        // Neither wait is asserted here. If one hits its limit of 3000, the tests notice through
        // their own checks on cheats and LiveEnemies.
        game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 3000);
        // The Bots come in once the cover has gone.
        game->Runner().RunUntil([&] { return LiveEnemies() > 0; }, 3000);
        cheats = game->Runner().Scenes().FindObjectOfType<CheatsController>(true);
    }
    ~CheatsGame() {
        // The game goes first, then the shared GameData instance, so the next test starts with
        // neither. The folder is removed last, when no game is left that was set up to use it.
        game.reset();
        GameData::ResetInstance();
        // With an error code, a folder that cannot be deleted is reported here rather than thrown
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    GameData& Data() { return game->Data(); }
    int LiveEnemies() {
        int live = 0;
        for (const auto& enemy : game->Data().player.battle.enemyUnits) {
            // An entry may have no unit, so the pointer is tested before IsAlive is asked.
            live += enemy.unit != nullptr && enemy.unit->IsAlive() ? 1 : 0;
        }
        return live;
    }
    // 10 x the largest cost of a talent's next level, counted here from the talents page's
    // own view of the costs.
    BigInt TenTimesLargestTalentCost() {
        BigInt largest = BigInt::zero;
        for (const auto& entry : Data().Balancing->Talents->Talents) {
            const Player::TalentSaveData* saved =
                Data().player.FindTalent(entry.TalentAttributes->name);
            // A talent the player does not own is priced from level 0, an owned one from its
            // current level.
            BigInt cost = entry.TalentAttributes->CalculateCost(saved ? saved->level : 0);
            // Each cost is rounded down before it is compared, so the tenfold result is ten times
            // a whole number. Costs of 12.7 and 9.9, for example, give 12 and then 120.
            largest = BigInt::Max(largest, BigInt::Floor(cost));
        }
        return largest * BigInt(10);
    }
};

// One row of the button table. Its functions get the game as an argument, because the table is
// built before any game exists.
struct CheatCase {
    const char* name;
    // A pointer to a member of the controller, itself a pointer to an event. This lets one test
    // body raise whichever button the row names.
    GameEvent* CheatsController::*event;
    // Before the button: what the check compares with.
    std::function<void(CheatsGame&)> arrange;
    // The before copy is taken after arrange has run, so it includes the arranged values and
    // differs from the game just by the button's work.
    std::function<void(CheatsGame&, const Player& before)> check;
};

void NoArrangement(CheatsGame&) {}

const CheatCase kCheatCases[] = {
    {"GiveBolts", &CheatsController::GiveBoltsEvent, NoArrangement,
     [](CheatsGame& g, const Player& before) {
         // Rules out a gift of zero, with which the equality below would hold even if the button
         // did nothing.
         EXPECT_GT(g.TenTimesLargestTalentCost(), BigInt::zero);
         EXPECT_EQ(g.Data().player.currencies.bolts,
                   before.currencies.bolts + g.TenTimesLargestTalentCost());
     }},
    {"UnlockTalents", &CheatsController::UnlockTalentsEvent,
     [](CheatsGame& g) {
         Player& player = g.Data().player;
         // Both branches end with this talent at level 3. The check can then tell a button that
         // fills in missing talents from one that resets all of them to level 1.
         if (Player::TalentSaveData* owned = player.FindTalent("UnitDamageMultiplierTalent")) {
             owned->level = 3;
         } else {
             player.talents.push_back({"UnitDamageMultiplierTalent", 3});
         }
     },
     [](CheatsGame& g, const Player&) {
         for (const auto& entry : g.Data().Balancing->Talents->Talents) {
             const auto* saved = g.Data().player.FindTalent(entry.TalentAttributes->name);
             // A missing talent must end the check here, since the next line reads through the
             // pointer.
             ASSERT_NE(saved, nullptr) << entry.TalentAttributes->name;
             EXPECT_GE(saved->level, 1) << entry.TalentAttributes->name;
         }
         // An owned talent keeps the levels it has.
         EXPECT_EQ(g.Data().player.FindTalent("UnitDamageMultiplierTalent")->level, 3);
     }},
    {"NextChapter", &CheatsController::NextChapterEvent, NoArrangement,
     [](CheatsGame& g, const Player&) {
         const int encounters = g.Data().state.battle.stage.numStageEncounters;
         ASSERT_GT(encounters, 0);
         // The index counts from 0, so the last of, say, 5 encounters is 4. The button jumps to
         // that last encounter and leaves no living enemy on the field.
         EXPECT_EQ(g.Data().player.battle.stage.encounterIndex, encounters - 1);
         EXPECT_EQ(g.LiveEnemies(), 0);
     }},
    {"SkipTutorials", &CheatsController::SkipTutorialsEvent, NoArrangement,
     [](CheatsGame& g, const Player&) {
         const Player& player = g.Data().player;
         // The flags are tested one by one, and the number in the message tells which tutorial was
         // left out.
         for (Player::PassedTutorials tutorial :
              {Player::PassedTutorials::MergeGrid, Player::PassedTutorials::Zap,
               Player::PassedTutorials::Quests, Player::PassedTutorials::Upgrades,
               Player::PassedTutorials::AdBoosts, Player::PassedTutorials::AdBoostsUnlocked,
               Player::PassedTutorials::Prestige, Player::PassedTutorials::PrestigeUnlocked}) {
             EXPECT_TRUE(player.HasPassed(tutorial)) << static_cast<int>(tutorial);
         }
     }},
    {"IncJellyLevels", &CheatsController::IncJellyLevelsEvent,
     [](CheatsGame& g) {
         // A wounded Jelly on the first spawn slot; the other slots stay as they are.
         auto& slots = g.Data().player.mergeGrid.spawnSlots;
         // front() on an empty vector is undefined, so the slot's existence is asserted first.
         ASSERT_FALSE(slots.empty());
         slots.front().content = Player::MergeGrid::ContentType::Jelly;
         // These values make each effect visible: level 2 must become 3, 1 of 500 health must
         // become full, and the false merge flag must turn true.
         slots.front().level = 2;
         slots.front().maxHp = BigInt(500);
         slots.front().currentHp = BigInt(1);
         slots.front().wasMerged = false;
     },
     [](CheatsGame& g, const Player& before) {
         const auto& slots = g.Data().player.mergeGrid.spawnSlots;
         // The loop uses one index for both lists, so they must have the same length.
         ASSERT_EQ(slots.size(), before.mergeGrid.spawnSlots.size());
         int jellies = 0;
         for (std::size_t i = 0; i < slots.size(); ++i) {
             // The copy decides which slots held a Jelly before the press; slots with other
             // content are not checked.
             if (before.mergeGrid.spawnSlots[i].content != Player::MergeGrid::ContentType::Jelly) {
                 continue;
             }
             ++jellies;
             EXPECT_EQ(slots[i].level, before.mergeGrid.spawnSlots[i].level + 1);
             // Compared with the slot's present maximum and not with the old 500, so the check
             // holds whether or not the new level changes the maximum.
             EXPECT_EQ(slots[i].currentHp, slots[i].maxHp);
             EXPECT_TRUE(slots[i].wasMerged);
         }
         // Without at least one Jelly the loop would check nothing and still pass.
         EXPECT_GT(jellies, 0);
     }},
    {"UnlockSpawnSlots", &CheatsController::UnlockSpawnSlotsEvent, NoArrangement,
     [](CheatsGame& g, const Player&) {
         EXPECT_EQ(g.Data().player.mergeGrid.rewardedSpawnSlots, 10);
     }},
    {"UnlockPrestige", &CheatsController::UnlockPrestigeEvent, NoArrangement,
     [](CheatsGame& g, const Player&) {
         const auto& prestige = *g.Data().Balancing->Prestige;
         const auto& battle = g.Data().player.battle;
         // The expected values come from the balancing data, so retuning the prestige threshold
         // does not break this check.
         EXPECT_EQ(battle.stage.stageIndex, prestige.SoftResetAvailableAtStage);
         EXPECT_EQ(battle.numCompletedStagesInRun, prestige.SoftResetAvailableNumStagesPlayed);
     }},
    {"ResetProgress", &CheatsController::ResetProgressEvent,
     [](CheatsGame& g) { g.Data().player.lifeTimeSeconds = 4242; },
     [](CheatsGame& g, const Player& before) {
         // The application's own reset: through the cover, a fresh player with the same id.
         EXPECT_TRUE(g.game->Runner().RunUntil(
             [&] { return g.Data().player.lifeTimeSeconds < 4242; }, 3000));
         // The reset is complete by now, as the arranged 4242 seconds are gone. The id must
         // survive it, and the old save must remain as a numbered backup in the game's folder.
         EXPECT_EQ(g.Data().player.playerId, before.playerId);
         EXPECT_TRUE(std::filesystem::exists(g.folder / "brume_save_before_reset_1.json"));
     }},
};

class CheatsControllerTest : public ::testing::TestWithParam<CheatCase> {};

TEST_P(CheatsControllerTest, TheButtonChangesTheGameAsItSays) {
    const CheatCase& c = GetParam();
    CheatsGame g;
    ASSERT_NE(g.cheats, nullptr);
    ASSERT_TRUE(g.cheats->IsStarted());
    // The NextChapter row expects no living enemies afterwards, which proves something just if
    // there were some to begin with.
    ASSERT_GT(g.LiveEnemies(), 0);
    c.arrange(g);
    // A full copy, not a reference: the button changes the player in place, and a reference would
    // show the new values as the old ones.
    const Player before = g.Data().player;
    // The buttons change the records at once (the grid and the battle take them up next frame).
    (g.cheats->*c.event)->Raise();
    c.check(g, before);
}

// The row's name becomes the test's name. GoogleTest needs these names to be unique and made of
// letters, digits or underscores, so keep to that when adding a row.
INSTANTIATE_TEST_SUITE_P(EveryButton, CheatsControllerTest, ::testing::ValuesIn(kCheatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Late in a game a card costs far beyond what a float holds; the gift must neither overflow
// nor drop to a small number.
TEST(CheatsGiveGoldTest, LateGameGoldIsComputedInBigNumbersAtTheGridsHighestCard) {
    CheatsGame g;
    ASSERT_NE(g.cheats, nullptr);
    Player::MergeGrid& grid = g.Data().player.mergeGrid;
    ASSERT_FALSE(grid.regularSlots.empty());
    // Level 400 on one regular slot and 5000 bought cards set the two inputs of the card price.
    // The expected price below is computed from the same pair, so change them together.
    grid.regularSlots.front().content = Player::MergeGrid::ContentType::Jelly;
    grid.regularSlots.front().level = 400;
    grid.numCardsBought = 5000;
    const BigInt card =
        VorlApp::MergeGridBalancing::CalcItemCost(*g.Data().Balancing->MergeGrid, 5000, 400, 1.0f);
    // Beyond 3.4e38, the largest float.
    ASSERT_GT(card.exponent, 13);
    // Taken just before the press, since the gold is added to what the player already owns.
    const BigInt before = g.Data().player.currencies.gold;
    g.cheats->GiveGoldEvent->Raise();
    // The gift is the larger of 50 cards and ten times the dearest talent level. Giving gold
    // changes no talent level, so the talent side can still be computed after the press.
    EXPECT_EQ(g.Data().player.currencies.gold,
              before + BigInt::Max(card * BigInt(50), g.TenTimesLargestTalentCost()));
    EXPECT_GT(g.Data().player.currencies.gold, card);
}

TEST(CheatsEventsTest, TheTicketAndTheJellyLevelsAreAnnouncedToTheGrid) {
    CheatsGame g;
    ASSERT_NE(g.cheats, nullptr);
    int tickets = 0;
    int changes = 0;
    // Event actions bind a method to an object, so each counter wraps the int it raises.
    struct Counter {
        int* count;
        void Count() { ++*count; }
    } ticketCounter{&tickets}, changeCounter{&changes};
    auto& grid = g.Data().state.mergeGrid;
    const auto ticketAction = VorlApp::Event::Action::Of<&Counter::Count>(&ticketCounter);
    const auto changeAction = VorlApp::Event::Action::Of<&Counter::Count>(&changeCounter);
    grid.GiveTicketCheat->Add(ticketAction);
    grid.DataChanged->Add(changeAction);
    g.cheats->GiveTicketEvent->Raise();
    // One press must announce exactly one ticket, whereas the level cheat below may report its
    // data change more than once.
    EXPECT_EQ(tickets, 1);
    g.cheats->IncJellyLevelsEvent->Raise();
    EXPECT_GE(changes, 1);
    // The counters are destroyed before g, whose destructor takes the game down. Removing the
    // actions first keeps the events from holding pointers to dead counters.
    grid.GiveTicketCheat->Remove(ticketAction);
    grid.DataChanged->Remove(changeAction);
}

struct QualityCase {
    Quality start;
    bool increase;
    bool decrease;
    Quality expected;
};

TEST(CheatsQualityTest, PressesOfOneFrameApplyTheIncreaseFirstAndStayInRange) {
    const QualityCase cases[] = {
        {Quality::Middle, true, false, Quality::High},
        {Quality::Middle, false, true, Quality::Low},
        {Quality::Ultra, true, false, Quality::Ultra},
        {Quality::Low, false, true, Quality::Low},
        // Increase, then decrease: at the top the increase is lost, at the bottom the decrease.
        {Quality::Ultra, true, true, Quality::High},
        {Quality::Low, true, true, Quality::Low},
    };
    CheatsGame g;
    ASSERT_NE(g.cheats, nullptr);
    auto& quality = g.Data().state.qualitySettings;
    for (const QualityCase& c : cases) {
        // Each case sets its own starting point, so the cases do not depend on their order.
        quality.qualityOverride = c.start;
        if (c.increase) {
            g.cheats->IncQualityEvent->Raise();
        }
        if (c.decrease) {
            g.cheats->DecQualityEvent->Raise();
        }
        // The presses are collected as flags, and this single frame applies them. From Ultra with
        // both pressed, the increase stays at Ultra and the decrease gives High; the reverse order
        // would end at Ultra. From Low, the pair goes up to Middle and back to Low.
        g.game->Run(1);
        EXPECT_EQ(quality.qualityOverride, c.expected)
            << static_cast<int>(c.start) << " " << c.increase << c.decrease;
        // The frame must use up the flags, or a press would be applied again in the next case.
        EXPECT_EQ(g.cheats->Flags(), 0);
    }
}

}  // namespace
