#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/TutorialBalancing.h"
#include "balancing/ZapBalancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "tutorial/MergeGridTutorial.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/ZapTutorial.h"
#include "ui/UIAdvisorOverlay.h"

namespace VorlApp {
namespace {

using GridState = MergeGridTutorial::TutorialState;
using Progression = MergeGridTutorial::ProgressionState;

// A new player's game without a window: the tutorials run for real.
class TutorialsInGame : public ::testing::Test {
protected:
    std::filesystem::path folder = engine::MakeTemporaryFolder("brume-tutorials-in-game");
    std::unique_ptr<HeadlessGame> game;

    ~TutorialsInGame() override {
        game.reset();
        GameData::ResetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Start(bool giveConsent) {
        game.reset();
        HeadlessGameOptions options;
        options.dataFolder = folder;
        options.seed = 3;
        game = std::make_unique<HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        if (giveConsent) {
            ASSERT_TRUE(game->Runner().RunUntil(
                [&] {
                    return game->App().IsSceneLoaded(Application::s_gdprSceneName) &&
                           !game->Data().ui.loadingScreen->screenIsCovered;
                },
                600));
            // The consent screen comes first: no advisor over it.
            game->Run(60);
            EXPECT_EQ(game->Data().state.tutorialData.tutorialSentence, nullptr);
            UIAdvisorOverlay* advisor = Advisor();
            ASSERT_NE(advisor, nullptr);
            EXPECT_FALSE(advisor->Owner()->ActiveSelf());
            game->AcceptPrivacyPolicy();
        }
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return game->App().IsSceneLoaded(Application::s_battleSceneName); }, 1200));
    }
    engine::SceneManager& Scenes() { return game->Runner().Scenes(); }
    TutorialManager& Manager() { return *Scenes().FindObjectOfType<TutorialManager>(); }
    const MergeGridTutorial& Grid() {
        return static_cast<const MergeGridTutorial&>(*Manager().Tutorials().at(0));
    }
    UIAdvisorOverlay* Advisor() { return Scenes().FindObjectOfType<UIAdvisorOverlay>(true); }
    bool AdvisorSpeaks() {
        UIAdvisorOverlay* advisor = Advisor();
        return advisor != nullptr && advisor->Owner()->ActiveInHierarchy() &&
               advisor->GetPhase() != UIAdvisorOverlay::Phase::Hidden &&
               game->Data().state.tutorialData.tutorialSentence != nullptr;
    }
    // Taps the advisor through every line of what it says now, as a player does.
    void TapThroughTheAdvisor() {
        for (int i = 0; i < 600 && AdvisorSpeaks(); ++i) {
            if (Advisor()->TakesTap()) {
                Advisor()->OnScreenTapped();
            }
            game->Step();
        }
        game->Run(30);
    }
};

TEST_F(TutorialsInGame, ANewPlayerIsGreetedByTheAdvisorAndTappingThroughLeadsToTheBuyButton) {
    Start(true);
    ASSERT_TRUE(game->Runner().RunUntil([&] { return AdvisorSpeaks(); }, 600));
    const TutorialMonologue* monologue =
        game->Data().Balancing->Tutorials->MergeGridTutorialMonologue;
    ASSERT_NE(monologue, nullptr);
    game->Run(30);
    EXPECT_EQ(Advisor()->Line(),
              UIAdvisorOverlay::WrapLine(
                  monologue->Monologues.Sequences.at(0).Sentences.at(0).Sentences, 30));
    EXPECT_EQ(Grid().GetTutorialState(), GridState::Advisor);
    // While it speaks the grid makes no cards, the pages are locked and the fight waits.
    const State::TutorialData& wishes = game->Data().state.tutorialData;
    EXPECT_FALSE(wishes.canSpawnNewCards);
    EXPECT_TRUE(wishes.pauseBattle);
    EXPECT_TRUE(wishes.pagesActive.none());

    TapThroughTheAdvisor();
    EXPECT_FALSE(AdvisorSpeaks());
    EXPECT_EQ(Advisor()->Owner()->ActiveSelf(), false);
    // The tutorial went on: the first buy button comes up and the pointer shows it.
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            return Grid().GetTutorialState() == GridState::BuyCard && wishes.pointerData.isVisible;
        },
        1200));
    EXPECT_EQ(wishes.pointerData.motion, State::TutorialData::PointerData::Motion::Tap);
    EXPECT_EQ(Grid().GetProgressionState(), Progression::BuyingCards);
}

TEST_F(TutorialsInGame, ARestartInTheMiddleOfTheGridTutorialStartsItOverFromItsFollowState) {
    Start(true);
    ASSERT_TRUE(game->Runner().RunUntil([&] { return AdvisorSpeaks(); }, 600));
    TapThroughTheAdvisor();
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return Grid().GetTutorialState() == GridState::BuyCard; }, 1200));
    // The player buys the card the pointer shows.
    auto* grid = Scenes().FindObjectOfType<MergeGridController>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            for (const MergeGridController::SlotLink& link : grid->Links()) {
                auto* slot = link.stateSlot;
                if (slot != nullptr && slot->saved != nullptr &&
                    slot->saved->content == Player::MergeGrid::ContentType::BuyButton &&
                    slot->saved->countdownTime >= slot->saved->countdownDuration) {
                    grid->OnBuyButtonPressed(slot);
                    return true;
                }
            }
            return false;
        },
        1200));
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return game->Data().player.mergeGrid.numCardsBought == 1; }, 120));
    ASSERT_TRUE(game->Quit());

    // The next start knows only the passed bits: the tutorial begins again from its follow
    // state and, with a card bought, goes on towards the merge (the grid put up a new card
    // before the tutorial took hold, so it shows that one first). The lab's first lines may
    // come before it: until the grid is up the grid tutorial has nothing to go on.
    Start(false);
    EXPECT_FALSE(game->Data().player.HasPassed(Player::PassedTutorials::MergeGrid));
    EXPECT_EQ(Grid().GetProgressionState(), Progression::Start);
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            if (Grid().GetTutorialState() != GridState::CheckFollowState) {
                return true;
            }
            if (AdvisorSpeaks() && Advisor()->TakesTap()) {
                Advisor()->OnScreenTapped();
            }
            return false;
        },
        2400));
    EXPECT_EQ(Grid().GetProgressionState(), Progression::MergingJellies);
    EXPECT_EQ(game->Data().player.mergeGrid.numCardsBought, 1);
}

TEST_F(TutorialsInGame, TheZapRefillsWhileTheZapTutorialHoldsTheFightStill) {
    Start(true);
    // Past the grid tutorial, with the Zap just unlocked and its energy spent.
    Player& player = game->Data().player;
    player.passedTutorials = Player::PassedTutorials::MergeGrid;
    player.unlockedFeatures = player.unlockedFeatures | Player::UnlockedFeatures::Zap;
    player.zap.currentZapEnergy = 0.0f;
    const auto& zap = static_cast<const ZapTutorial&>(*Manager().Tutorials().at(1));
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return zap.GetTutorialState() == ZapTutorial::TutorialState::Advisor; }, 600));
    ASSERT_TRUE(game->Runner().RunUntil([&] { return AdvisorSpeaks(); }, 600));
    TapThroughTheAdvisor();
    ASSERT_EQ(zap.GetTutorialState(), ZapTutorial::TutorialState::WaitForZaps);
    const State::TutorialData& wishes = game->Data().state.tutorialData;
    EXPECT_TRUE(wishes.pauseBattle);
    EXPECT_TRUE(wishes.zapOverlayActive);
    // The fight stands still, but the energy for the Zaps the tutorial asks for comes back.
    const float before = player.zap.currentZapEnergy;
    game->RunFor(3.0 + static_cast<double>(
                           ZapBalancing::CalculateZapRechargeDelay(*game->Data().Balancing->Zap)));
    EXPECT_TRUE(wishes.pauseBattle);
    EXPECT_GT(player.zap.currentZapEnergy, before);
    EXPECT_GE(player.zap.currentZapEnergy,
              ZapBalancing::CalculateZapEnergyCost(*game->Data().Balancing->Zap));
}

}  // namespace
}  // namespace VorlApp
