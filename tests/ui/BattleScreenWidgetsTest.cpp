#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/LocalNotificationService.h"
#include "ui/BattleScreen.h"
#include "ui/BattleScreenFixture.h"
#include "ui/FancyBar.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using Features = Player::UnlockedFeatures;

// The shipped game on the desktop fixture's saved grid with the battle screen in the battle
// scene and the pointer on its canvas, as the desktop game puts them.
class BattleScreenWidgets : public BattleScreenFixture {
protected:
    BattleScreenWidgets() : BattleScreenFixture("brume-battle-widgets") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartOn(FixtureSave()));
        game->Step();
    }

    Player& ThePlayer() { return game->Data().player; }
};

TEST_F(BattleScreenWidgets, HoldingTheZapButtonZapsBotsOnceTheZapIsUnlocked) {
    Player& player = ThePlayer();
    player.unlockedFeatures = static_cast<Features>(static_cast<int>(player.unlockedFeatures) &
                                                    ~static_cast<int>(Features::Zap));
    game->Step();
    EXPECT_FALSE(screen->ZapButton().IsEnabled()) << "the Zap is not unlocked yet";

    player.unlockedFeatures = player.unlockedFeatures | Features::Zap;
    // Wait for a living Bot to zap and for the energy of at least one zap.
    auto botFights = [&] {
        const BattleController* battle = screen->Battle();
        if (battle == nullptr || battle->Manager() == nullptr) {
            return false;
        }
        for (const Unit* unit : battle->Manager()->Units()) {
            if (unit->InitialFaction() == UnitFaction::Enemy && unit->IsAlive()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return botFights() && player.zap.currentZapEnergy >= 3.0f; }, 3600));
    game->Step();
    ASSERT_TRUE(screen->ZapButton().IsEnabled());
    screen->Canvas().Layout();
    const engine::ui::Vec2 at =
        screen->ZapButton().Button()->WorldRect().Center() * screen->Canvas().Scale();
    ASSERT_EQ(events.HitTest(at), screen->ZapButton().Button()) << "nothing covers the button";

    const int before = player.statistic.numZapUsages;
    events.PointerDown(0, at);
    game->Run(2);
    events.PointerUp(0, at);
    game->Run(1);
    EXPECT_GT(player.statistic.numZapUsages, before) << "the zap struck the front Bot";
}

// A running ad boost shows on the HUD with the time it has left, rounded up so it never reads
// 0:00 while it still runs, and goes when it ends; bad saved times never show.
TEST_F(BattleScreenWidgets, ARunningAdBoostShowsItsTimeLeftUntilItEnds) {
    struct Case {
        double seconds;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {0.0, false, ""},  {0.2, true, "Boost 0:01"}, {65.0, true, "Boost 1:05"},
        {-3.0, false, ""}, {std::nan(""), false, ""},
    };
    for (const Case& c : cases) {
        // Set after the frame's own step, as the timer runs down inside it.
        game->Step();
        ThePlayer().ads.adBoostActiveSeconds = c.seconds;
        screen->Update(game->Runner().Clock());
        const UIAdBoostTimerPill& pill = screen->AdBoostTimer();
        EXPECT_EQ(pill.IsShown(), c.shown) << c.seconds;
        if (c.shown) {
            EXPECT_EQ(pill.Text(), c.text) << c.seconds;
        }
    }
}

TEST_F(BattleScreenWidgets, TheGemsShowOnceThePlayerHasAnyAndTheStageBarHasASegmentPerEncounter) {
    Player& player = ThePlayer();
    player.currencies.gems = VorlLib::BigInt(0);
    game->Step();
    EXPECT_FALSE(screen->Gems().Root()->ActiveInHierarchy());
    player.currencies.gems = VorlLib::BigInt(1500);
    game->Step();
    EXPECT_TRUE(screen->Gems().Root()->ActiveInHierarchy());
    EXPECT_EQ(screen->Gems().Shown(), VorlLib::BigInt(1500).ToString());

    const int stage = player.battle.stage.stageIndex + 1;
    const int encounters =
        StageBalancing::CalculateNumberOfEncounters(*game->Data().Balancing->Stages, stage);
    ASSERT_GT(encounters, 1);
    const FancyBar* bar = screen->StageProgress().ProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->NumberOfSegments(), encounters);
    EXPECT_FLOAT_EQ(bar->Value(), static_cast<float>(player.battle.stage.encounterIndex + 1) /
                                      static_cast<float>(encounters));
}

}  // namespace
}  // namespace VorlApp
