#include <gtest/gtest.h>

#include <string>

#include "balancing/Balancing.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "tutorial/AdBoostsTutorial.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialManager.h"

namespace VorlApp {
namespace {

using Passed = Player::PassedTutorials;

// The ad boosts tutorial sends the player to the boosts page at once (no lines first), so it
// shows plainly what a tutorial does when the button it points at is not on screen.
class MissingButtonTest : public ::testing::Test {
protected:
    TutorialMonologue lines;
    TutorialBalancing tutorials;
    Balancing balancing;
    GameData data;
    TutorialManager manager{&data};
    engine::LogCapture log;

    void SetUp() override {
        lines.Monologues.Sequences.push_back(
            {{{"Watch a video for a boost.", TutorialMonologue::AdvisorMotion::Idle}}});
        tutorials.AdBoostsTutorialMonologue = &lines;
        balancing.Tutorials = &tutorials;
        data.Balancing = &balancing;
        data.state.appIsReady = true;
        data.player.hasAcceptedPrivacyPolicy = true;
        // Only the ad boosts tutorial has anything to do.
        data.player.passedTutorials = static_cast<Passed>(
            Player::kAllPassedTutorials & ~static_cast<int32_t>(Passed::AdBoosts) &
            ~static_cast<int32_t>(Passed::AdBoostsUnlocked));
        data.player.unlockedFeatures = Player::UnlockedFeatures::AdBoosts;
        manager.AdBoostVideoReady = [] { return true; };
        // The screens publish their buttons, the boosts page's at the origin: not on screen.
        data.ui.tutorialButtons.published = true;
        data.ui.tutorialButtons.adBoostPage = {};
    }
    const AdBoostsTutorial& Boosts() {
        return static_cast<const AdBoostsTutorial&>(*manager.Tutorials().at(4));
    }
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            manager.Step(0.1f);
        }
    }
    size_t Warnings() { return log.Count(engine::LogLevel::Warning); }
};

TEST_F(MissingButtonTest,
       AButtonNotOnScreenIsPointedAtForTheGraceThenTheTutorialLetsGoWithOneWarning) {
    struct Case {
        const char* what;
        float seconds;
        bool holds;
        AdBoostsTutorial::TutorialState state;
        size_t warnings;
    };
    const float grace = Tutorial::kMissingButtonGraceSeconds;
    const Case cases[] = {
        {"at first the tutorial holds the game and points", 0.1f, true,
         AdBoostsTutorial::TutorialState::WaitForAdBoostPage, 0},
        {"just before the grace is over", grace - 0.3f, true,
         AdBoostsTutorial::TutorialState::WaitForAdBoostPage, 0},
        {"the grace is over: it lets go", 0.4f, false,
         AdBoostsTutorial::TutorialState::CheckFollowState, 1},
        {"a long while later it still waits, without a second warning", 60.0f, false,
         AdBoostsTutorial::TutorialState::CheckFollowState, 1},
    };
    for (const Case& c : cases) {
        RunFor(c.seconds);
        EXPECT_EQ(manager.BlockingTutorial() != nullptr, c.holds) << c.what;
        EXPECT_EQ(data.state.tutorialData.pauseBattle, c.holds) << c.what;
        EXPECT_EQ(Boosts().GetTutorialState(), c.state) << c.what;
        EXPECT_EQ(Warnings(), c.warnings) << c.what;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Tutorial > the boosts page button it points at is not on screen; "
                             "the tutorial waits without holding the game until it is."));

    // The button comes back: the tutorial takes the player there after all.
    data.ui.tutorialButtons.adBoostPage = {40.0f, 900.0f, 0.0f};
    RunFor(0.2f);
    EXPECT_NE(manager.BlockingTutorial(), nullptr);
    EXPECT_EQ(Boosts().GetTutorialState(), AdBoostsTutorial::TutorialState::WaitForAdBoostPage);
    EXPECT_TRUE(data.state.tutorialData.pointerData.isVisible);
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(MissingButtonTest, APageThatLocksWhileTheTutorialPointsAtItsButtonCountsAsMissing) {
    data.ui.tutorialButtons.adBoostPage = {40.0f, 900.0f, 0.0f};
    RunFor(0.2f);
    ASSERT_EQ(Boosts().GetTutorialState(), AdBoostsTutorial::TutorialState::WaitForAdBoostPage);
    // The boosts page is locked again (a changed save, a reset feature): its button is there
    // but cannot be pressed.
    data.player.unlockedFeatures = Player::UnlockedFeatures::None;
    RunFor(Tutorial::kMissingButtonGraceSeconds + 0.2f);
    EXPECT_EQ(manager.BlockingTutorial(), nullptr);
    EXPECT_EQ(Boosts().GetTutorialState(), AdBoostsTutorial::TutorialState::CheckFollowState);
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(MissingButtonTest, AGameWithoutScreensMissesNoButton) {
    // The simulator's game publishes no places: the pointer's place is nobody's to check.
    data.ui.tutorialButtons.published = false;
    RunFor(3.0f * Tutorial::kMissingButtonGraceSeconds);
    EXPECT_NE(manager.BlockingTutorial(), nullptr);
    EXPECT_EQ(Boosts().GetTutorialState(), AdBoostsTutorial::TutorialState::WaitForAdBoostPage);
    EXPECT_EQ(Warnings(), 0u);
}

// A save whose passed bits say more than its state shows keeps them: a passed tutorial never
// runs again, whatever the grid looks like.
TEST(PassedTutorials, BitsThatTheStateContradictsAreKeptAndTheirTutorialsNeverRunAgain) {
    TutorialMonologue lines;
    lines.Monologues.Sequences.push_back({{{"Welcome!", TutorialMonologue::AdvisorMotion::Idle}}});
    TutorialBalancing tutorials;
    tutorials.MergeGridTutorialMonologue = &lines;
    tutorials.ZapTutorialMonologue = &lines;
    Balancing balancing;
    balancing.Tutorials = &tutorials;
    GameData data;
    data.Balancing = &balancing;
    data.state.appIsReady = true;
    data.player.hasAcceptedPrivacyPolicy = true;
    // The grid tutorial passed with no card ever bought, the Zap tutorial with no Zap used.
    data.player.passedTutorials = Passed::MergeGrid | Passed::Zap;
    data.player.mergeGrid.numCardsBought = 0;
    data.player.statistic.numZapUsages = 0;
    data.player.unlockedFeatures = Player::UnlockedFeatures::Zap;
    TutorialManager manager(&data);
    for (int i = 0; i < 120; ++i) {
        manager.Step(0.1f);
        ASSERT_EQ(manager.BlockingTutorial(), nullptr) << "frame " << i;
        ASSERT_EQ(data.state.tutorialData.tutorialSentence, nullptr) << "frame " << i;
    }
    EXPECT_EQ(data.player.passedTutorials, Passed::MergeGrid | Passed::Zap);
}

// A player past every tutorial starts clean: nothing held, shown or pointed at.
TEST(PassedTutorials, APlayerPastEveryTutorialGetsNoGuidance) {
    TutorialMonologue lines;
    lines.Monologues.Sequences.push_back({{{"Hello!", TutorialMonologue::AdvisorMotion::Idle}}});
    TutorialBalancing tutorials;
    tutorials.MergeGridTutorialMonologue = &lines;
    tutorials.EnvironmentMonologues = {{Environment::Lab, &lines}, {Environment::City, &lines}};
    Balancing balancing;
    balancing.Tutorials = &tutorials;
    GameData data;
    data.Balancing = &balancing;
    data.state.appIsReady = true;
    data.player.hasAcceptedPrivacyPolicy = true;
    data.player.unlockedFeatures =
        static_cast<Player::UnlockedFeatures>(Player::kAllUnlockedFeatures);
    TutorialManager::PassAll(data.player, &tutorials);
    EXPECT_EQ(static_cast<int32_t>(data.player.passedTutorials), Player::kAllPassedTutorials);
    EXPECT_EQ(data.player.seenEnvironments, (std::vector<int32_t>{0, 1}));
    TutorialManager manager(&data);
    manager.AdBoostVideoReady = [] { return true; };
    for (int i = 0; i < 60; ++i) {
        manager.Step(0.1f);
        const State::TutorialData& wishes = data.state.tutorialData;
        ASSERT_EQ(manager.BlockingTutorial(), nullptr);
        ASSERT_FALSE(wishes.pointerData.isVisible);
        ASSERT_EQ(wishes.tutorialSentence, nullptr);
        ASSERT_FALSE(wishes.pauseBattle);
        ASSERT_TRUE(wishes.canSpawnNewCards);
    }
    // Passing again changes nothing (no environment twice).
    TutorialManager::PassAll(data.player, &tutorials);
    EXPECT_EQ(data.player.seenEnvironments, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace VorlApp
