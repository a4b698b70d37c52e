/*
 * Checks that the HUD's boss bar and level bar follow the game's state. Set-up edits the encounter
 * index in the save's text and starts the game on the result, so the fight is at the boss's
 * encounter. The tests then move the game on and compare the bars' fields with the unit, balancing
 * and player data. A step comes between a change of state and its check, so that the screen can
 * pick the change up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/UnitBalancing.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "platform/LocalNotificationService.h"
#include "support/FileText.h"
#include "ui/BattleScreen.h"
#include "ui/BattleScreenFixture.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;

// The shipped game on the saved grid of the desktop fixture, at the last encounter of its
// stage (the boss fight), with the battle screen in the battle scene as the desktop game puts
// it.
class BattleScreenHud : public BattleScreenFixture {
protected:
    BattleScreenHud() : BattleScreenFixture("brume-battle-hud") {}

    void SetUp() override {
        std::string save = FixtureSave();
        // The second stage has nine encounters; the ninth is its boss.
        const std::string from = "\"encounterIndex\": 0";
        // This is a search in plain text: it needs the fixture to spell the key with exactly one
        // space after the colon, and it takes the first match.
        const auto at = save.find(from);
        ASSERT_NE(at, std::string::npos);
        save.replace(at, from.size(), "\"encounterIndex\": 8");
        // A failed ASSERT inside StartOn returns from StartOn alone; this wrapper makes it end the
        // set-up too, so no test body runs with a null screen.
        ASSERT_NO_FATAL_FAILURE(StartOn(save));
    }

    // The living boss of the fight, or null.
    Unit* Boss() const {
        // RunUntil polls this while the fight is still coming up, so a missing battle or manager
        // counts as "no boss yet".
        BattleController* battle = screen->Battle();
        BattleManager* manager = battle != nullptr ? battle->Manager() : nullptr;
        if (manager == nullptr) {
            return nullptr;
        }
        for (Unit* unit : manager->Units()) {
            if (unit->Balancing() != nullptr && unit->Balancing()->isBoss && unit->IsAlive()) {
                return unit;
            }
        }
        return nullptr;
    }
};

TEST_F(BattleScreenHud, TheBossBarShowsWhileTheBossFightsAndHidesWhenItFalls) {
    game->Step();
    EXPECT_FALSE(screen->BossBar().IsActive()) << "a boss bar before any boss";
    ASSERT_TRUE(game->Runner().RunUntil([&] { return Boss() != nullptr; }, 1200));
    game->Step();
    // Looked up again, since the step just made could have changed the units.
    Unit* boss = Boss();
    ASSERT_NE(boss, nullptr);
    const UnitHealthBar& bar = screen->BossBar();
    EXPECT_TRUE(bar.IsActive());
    EXPECT_EQ(bar.GetUnit(), boss);
    EXPECT_EQ(bar.NameText->text, boss->Balancing()->name);
    const std::string& number = bar.NumberText->text;
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.back(), '%');
    EXPECT_EQ(number.find('.'), std::string::npos) << number << " is not a whole percentage";
    // One segment per 300 of the boss's base health.
    const int segments = static_cast<int>(boss->Balancing()->health.ToDouble() / 300.0);
    // The cast drops the fraction: a base health of 1000 gives 3.33, so 3 segments.
    EXPECT_EQ(bar.FancyBar->NumberOfSegments(), segments);

    // Zeroing the health directly fells the boss without playing out the fight; one step must then
    // be enough to hide the bar.
    boss->Attributes()->core.health = VorlLib::BigInt(0);
    game->Step();
    EXPECT_FALSE(screen->BossBar().IsActive());
}

TEST_F(BattleScreenHud, TheLevelBarShowsThePlayersLevelAndProgress) {
    game->Step();
    const Player& player = game->Data().player;
    ASSERT_GT(player.progression.level, 0);
    const UILevelXpBar& bar = screen->LevelXp();
    EXPECT_EQ(bar.LevelText->text, std::to_string(player.progression.level));
    const float want = PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(
        *game->Data().Balancing->PlayerProgression, player.progression.level,
        player.progression.xp);
    // The bar is expected to stay within 0 and 1, so a computed progress of 1.2 must show as a
    // full bar.
    EXPECT_FLOAT_EQ(bar.FancyBar->Value(), std::clamp(want, 0.0f, 1.0f));
}

}  // namespace
}  // namespace VorlApp
