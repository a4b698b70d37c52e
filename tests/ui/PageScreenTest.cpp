#include "ui/PageScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "mergegrid/MergeGridSlot.h"
#include "mergegrid/MergeGridView.h"
#include "platform/LocalNotificationService.h"
#include "ui/BattleScreen.h"
#include "ui/FancyText.h"
#include "ui/FancyToggleButton.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using Page = ButtonBarPage;
using Features = Player::UnlockedFeatures;
using Status = TalentsController::Talent::Status;

constexpr Page kPages[] = {Page::Boosts, Page::Talents, Page::Battle, Page::Prestige,
                           Page::Settings};

// The shipped game on a saved grid, dressed the way the desktop game does it: the battle screen
// in the battle scene, the page screen in the main scene, the pointer on both canvases.
class PageScreenTest : public ::testing::Test {
protected:
    fs::path folder;
    RecordingNotificationService notifications;
    std::unique_ptr<HeadlessGame> game;
    PageScreen* pages = nullptr;
    BattleScreen* battle = nullptr;
    engine::ui::EventSystem events;

    void SetUp() override {
        folder = engine::MakeTemporaryFolder("brume-page-screen");
        fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                      folder / "brume_save.json");
        HeadlessGameOptions options;
        options.dataFolder = folder;
        options.notifications = &notifications;
        game = std::make_unique<HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        engine::SceneManager& scenes = game->Runner().Scenes();
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));
        engine::Scene* battleScene = scenes.GetSceneByName(Application::s_battleSceneName);
        MergeGridController* grid = nullptr;
        for (const auto& root : battleScene->RootObjects()) {
            if (grid == nullptr) {
                grid = root->GetComponentInChildren<MergeGridController>(true);
            }
        }
        ASSERT_NE(grid, nullptr);
        battle = battleScene->CreateObject("BattleScreen")
                     ->AddComponent<BattleScreen>(game->Data(), *grid);
        engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName);
        ASSERT_NE(main, nullptr);
        pages = main->CreateObject("PageScreen")->AddComponent<PageScreen>(game->Data());
        battle->Canvas().SetScreenSize({540, 960});
        pages->Canvas().SetScreenSize({540, 960});
        events.AddCanvas(&battle->Canvas());
        events.AddCanvas(&pages->Canvas());
        game->Run(3);
    }

    void TearDown() override {
        game.reset();
        GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    GameData& Data() { return game->Data(); }
    const Balancing& Shipped() { return *Data().Balancing; }

    void Press(const engine::ui::Node& node) {
        pages->Canvas().Layout();
        engine::ui::Vec2 at = node.WorldRect().Center() * pages->Canvas().Scale();
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }

    void PressPage(Page page) { Press(*pages->Bar().Button(page).Button()); }

    std::vector<std::string> PageTexts() {
        engine::DrawList list;
        pages->Canvas().Draw(list);
        std::vector<std::string> texts;
        for (const auto& c : list.Commands()) {
            if (c.kind == engine::DrawKind::Text) {
                texts.push_back(c.text);
            }
        }
        return texts;
    }

    bool Shows(const std::string& text) {
        auto texts = PageTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Lets the first talent of the balancing list unlock (its stage won) and gives the Bolts.
    const TalentsBalancing::TalentEntry& UnlockFirstTalent(VorlLib::BigInt bolts) {
        const auto& entry = Shipped().Talents->Talents.front();
        Data().player.battle.stage.CountStageVictory(entry.RequiredStage);
        Data().player.currencies.bolts = bolts;
        game->Run(2);
        return entry;
    }
};

TEST_F(PageScreenTest, PageRulesFollowTheUnlocksThePrestigeThresholdsAndTheTutorialMasks) {
    const PrestigeBalancing& prestige = *Shipped().Prestige;
    const int atStage = prestige.SoftResetAvailableAtStage;
    const int played = prestige.SoftResetAvailableNumStagesPlayed;
    struct Case {
        const char* what;
        int features;
        int stageNumber;
        int completedInRun;
        int inactivePage;  // -1: every page active
        std::optional<Page> highlighted;
        bool allowed[5];  // Boosts, Talents, Battle, Prestige, Settings
    };
    const int both = static_cast<int>(Features::AdBoosts) | static_cast<int>(Features::Talents);
    const Case cases[] = {
        {"a new player", 0, 1, 0, -1, std::nullopt, {false, false, true, false, true}},
        {"boosts and talents unlocked",
         both,
         1,
         0,
         -1,
         std::nullopt,
         {true, true, true, false, true}},
        {"prestige stage without the stages of the run",
         0,
         atStage,
         played - 1,
         -1,
         std::nullopt,
         {false, false, true, played - 1 >= played, true}},
        {"stages of the run below the prestige stage",
         0,
         atStage - 1,
         played,
         -1,
         std::nullopt,
         {false, false, true, atStage - 1 >= atStage, true}},
        {"prestige available",
         0,
         atStage,
         played,
         -1,
         std::nullopt,
         {false, false, true, true, true}},
        {"a tutorial highlights the talents",
         both,
         atStage,
         played,
         -1,
         Page::Talents,
         {false, true, false, false, false}},
        {"a highlighted prestige page still needs its thresholds",
         both,
         1,
         0,
         -1,
         Page::Prestige,
         {false, false, false, false, false}},
        {"a tutorial holds the settings",
         both,
         1,
         0,
         4,
         std::nullopt,
         {true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        Player player;
        player.unlockedFeatures = static_cast<Features>(c.features);
        player.battle.stage.stageIndex = c.stageNumber - 1;
        player.battle.numCompletedStagesInRun = c.completedInRun;
        State::TutorialData tutorial;
        if (c.inactivePage >= 0) {
            tutorial.pagesActive.reset(static_cast<size_t>(c.inactivePage));
        }
        tutorial.highlightedPage = c.highlighted;
        for (Page page : kPages) {
            EXPECT_EQ(UIButtonBar::IsPageAllowed(page, player, tutorial, &prestige),
                      c.allowed[static_cast<int>(page)])
                << c.what << ", page " << static_cast<int>(page);
        }
    }

    // The bar's buttons follow the same rules, and the darkening shows while a page is
    // highlighted.
    Data().player.unlockedFeatures = static_cast<Features>(both);
    Data().state.tutorialData.highlightedPage = Page::Settings;
    game->Run(1);
    for (Page page : kPages) {
        EXPECT_EQ(pages->Bar().Button(page).IsInteractable(), page == Page::Settings)
            << static_cast<int>(page);
    }
    EXPECT_TRUE(pages->Bar().DarkenCanvas()->active);
    Data().state.tutorialData.highlightedPage.reset();
    game->Run(1);
    EXPECT_FALSE(pages->Bar().DarkenCanvas()->active);
    EXPECT_TRUE(pages->Bar().Button(Page::Talents).IsInteractable());
}

TEST_F(PageScreenTest, APressOnAPageButtonChangesThePageThroughTheUIRoot) {
    ASSERT_EQ(Data().ui.buttonBar.currentPage, Page::Battle);
    EXPECT_TRUE(pages->Bar().Button(Page::Battle).IsSelected());
    EXPECT_TRUE(pages->Bar().TogglePage(Page::Battle).IsEnabled());
    int raised = 0;
    Data().ui.OnPageChanged->Add(EventWithData<Page>::Action::WithToken(
        this, [&](const Page& page) { raised += page == Page::Settings ? 1 : 0; }));

    PressPage(Page::Settings);
    EXPECT_EQ(raised, 1);
    game->Run(2);
    EXPECT_EQ(Data().ui.buttonBar.currentPage, Page::Settings);
    EXPECT_TRUE(pages->Bar().TogglePage(Page::Settings).IsEnabled());
    EXPECT_FALSE(pages->Bar().TogglePage(Page::Battle).IsEnabled());
    EXPECT_TRUE(pages->Bar().Button(Page::Settings).IsSelected());
    EXPECT_FALSE(pages->Bar().Button(Page::Battle).IsSelected());
    EXPECT_TRUE(Shows("Sound: On"));
    // The tutorial pointer finds the page buttons where they are drawn.
    const engine::ui::Rect talents = pages->Bar().Button(Page::Talents).Button()->WorldRect();
    const engine::Vector3 pointer = Data().ui.tutorialButtons.upgradesPage;
    EXPECT_TRUE(talents.Contains({pointer.x, pointer.y}));

    // A locked page's button does nothing; the page on screen stays.
    ASSERT_FALSE(pages->Bar().Button(Page::Talents).IsInteractable());
    PressPage(Page::Talents);
    game->Run(2);
    EXPECT_EQ(Data().ui.buttonBar.currentPage, Page::Settings);

    // The battle page is the battle itself: no page covers the grid, which takes the pointer.
    PressPage(Page::Battle);
    game->Run(2);
    EXPECT_EQ(Data().ui.buttonBar.currentPage, Page::Battle);
    EXPECT_FALSE(Shows("Sound: On"));
    const auto& slot = battle->GridView().Slots().front();
    ASSERT_NE(slot->View(), nullptr);
    battle->Canvas().Layout();
    engine::ui::Vec2 over = slot->View()->WorldRect().Center();
    EXPECT_EQ(events.HitTest(over)->GetCanvas(), &battle->Canvas());
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(2);
    EXPECT_EQ(events.HitTest(over)->GetCanvas(), &pages->Canvas()) << "a page covers the grid";
}

TEST_F(PageScreenTest, TheGridAndTheCountersLeaveThePageBarFree) {
    battle->Canvas().Layout();
    pages->Canvas().Layout();
    const float barTop = pages->Bar().Root()->WorldRect().y;
    EXPECT_FLOAT_EQ(barTop, 960.0f - UIButtonBar::kHeight);
    ASSERT_FALSE(battle->GridView().Slots().empty());
    for (const auto& slot : battle->GridView().Slots()) {
        ASSERT_NE(slot->View(), nullptr);
        const engine::ui::Rect& r = slot->View()->WorldRect();
        EXPECT_LE(r.y + r.height, barTop) << "a slot hides below the bar";
        EXPECT_GE(r.y, PageScreen::kPagesTop) << "a slot sits under the battle";
    }
    // The Bolts counter joins the gold once the player has Bolts, without overlapping it.
    EXPECT_FALSE(battle->Bolts().Root()->active);
    Data().player.currencies.bolts = VorlLib::BigInt(28);
    game->Run(2);
    EXPECT_TRUE(battle->Bolts().Root()->active);
    EXPECT_EQ(battle->Bolts().Shown(), "28");
    battle->Canvas().Layout();
    const engine::ui::Rect& gold = battle->Gold().Root()->WorldRect();
    const engine::ui::Rect& bolts = battle->Bolts().Root()->WorldRect();
    EXPECT_LE(gold.x + gold.width, bolts.x);
}

TEST_F(PageScreenTest, TheTalentsPageShowsEveryTalentAndUpgradesWithItsButton) {
    // The first Bolts unlock the talents page.
    const auto& entry = UnlockFirstTalent(VorlLib::BigInt(1));
    ASSERT_TRUE(Data().player.HasFeature(Features::Talents));
    ASSERT_TRUE(pages->Bar().Button(Page::Talents).IsInteractable());
    PressPage(Page::Talents);
    game->Run(2);
    ASSERT_EQ(Data().ui.buttonBar.currentPage, Page::Talents);

    UITalentsPage& page = pages->Talents();
    ASSERT_NE(Data().state.talents, nullptr);
    ASSERT_EQ(page.RowCount(), Data().state.talents->size());
    // The first talent to unlock is at the top.
    const TalentsController::Talent& first = UITalentsPage::TalentOfRow(*Data().state.talents, 0);
    ASSERT_EQ(first.Attributes, entry.TalentAttributes);
    ASSERT_EQ(first.status, Status::Unlocked);
    UITalent& row = page.Row(0);
    EXPECT_TRUE(Shows(entry.TalentAttributes->Name));
    EXPECT_TRUE(Shows(FancyText::FormatNumber(
        first.stateData.value, entry.TalentAttributes->NumberFormat,
        entry.TalentAttributes->Rounding, entry.TalentAttributes->DecimalPlaces)));
    EXPECT_EQ(page.Bolts().Shown(), "1");

    // Too few Bolts: the button is greyed out and a press buys nothing; no badge.
    const VorlLib::BigInt cost = first.stateData.cost;
    ASSERT_GT(cost, VorlLib::BigInt(1));
    EXPECT_FALSE(row.CanUpgrade());
    EXPECT_FALSE(pages->Bar().Button(Page::Talents).Badge().IsVisible());
    Press(*row.UpgradeButton());
    game->Run(2);
    EXPECT_EQ(first.stateData.saved->level, 1);

    // Enough Bolts: the badge counts it, the button buys one level.
    Data().player.currencies.bolts = cost;
    game->Run(1);
    EXPECT_TRUE(row.CanUpgrade());
    EXPECT_TRUE(Shows(cost.ToString()));
    EXPECT_EQ(pages->Bar().Button(Page::Talents).Badge().Number(),
              UIButtonBar::CountPossibleUpgrades(Data().state.talents, cost));
    EXPECT_GE(pages->Bar().Button(Page::Talents).Badge().Number().value_or(0), 1);
    Press(*row.UpgradeButton());
    game->Run(2);
    EXPECT_EQ(first.stateData.saved->level, 2);
    EXPECT_EQ(Data().player.currencies.bolts, VorlLib::BigInt(0));

    // A talent whose stage is not won shows that stage instead of a button.
    for (size_t i = 0; i < page.RowCount(); ++i) {
        const auto& talent = UITalentsPage::TalentOfRow(*Data().state.talents, i);
        if (talent.status == Status::Locked) {
            EXPECT_FALSE(page.Row(i).UpgradeButton()->active);
            EXPECT_EQ(page.Row(i).UnlockText()->text,
                      "Unlocks at stage " + std::to_string(talent.requiredStage));
            return;
        }
    }
    ADD_FAILURE() << "the shipped talents have one locked beyond the first stages";
}

TEST_F(PageScreenTest, TheTalentListScrollsWithTheFingerWithinItsLength) {
    UnlockFirstTalent(VorlLib::BigInt(1));
    Data().ui.OnPageChanged->Raise(Page::Talents);
    game->Run(2);
    UITalentsPage& page = pages->Talents();
    pages->Canvas().Layout();
    ASSERT_GT(page.MaxScroll(), 0.0f) << "the shipped talents do not fit the page";
    const float rowTop = page.Row(1).Root()->WorldRect().y;

    // A drag upward on the list shows the rows below.
    const float scale = pages->Canvas().Scale();
    engine::ui::Vec2 start = page.List()->WorldRect().Center() * scale;
    events.PointerDown(0, start);
    events.PointerMove(0, {start.x, start.y - 40.0f * scale});
    events.PointerMove(0, {start.x, start.y - 100.0f * scale});
    events.PointerUp(0, {start.x, start.y - 100.0f * scale});
    EXPECT_NEAR(page.ScrollOffset(), 100.0f, 0.5f);
    game->Run(1);
    pages->Canvas().Layout();
    EXPECT_NEAR(page.Row(1).Root()->WorldRect().y, rowTop - 100.0f, 0.5f);
    EXPECT_EQ(Data().player.currencies.bolts, VorlLib::BigInt(1)) << "a drag buys nothing";

    page.Scroll(100000.0f);
    EXPECT_FLOAT_EQ(page.ScrollOffset(), page.MaxScroll());
    page.Scroll(-100000.0f);
    EXPECT_FLOAT_EQ(page.ScrollOffset(), 0.0f);
}

TEST(UIButtonBarBadge, CountsUnlockedTalentsThePlayerCanPayBelowTheirTopLevel) {
    TalentAttributes capped;
    capped.MaxLevel = 5;
    TalentAttributes open;
    struct Case {
        const TalentAttributes* attributes;
        int level;
        int cost;
        bool counts;
    };
    const Case cases[] = {
        {&open, 1, 10, true},     // unlocked, paid exactly
        {&open, 3, 11, false},    // too dear
        {&open, 0, 1, false},     // locked
        {&capped, 4, 10, true},   // below its top
        {&capped, 5, 10, false},  // at its top, whatever the Bolts
    };
    std::vector<Player::TalentSaveData> saved;
    saved.reserve(std::size(cases));
    std::vector<TalentsController::Talent> talents;
    int expected = 0;
    for (const Case& c : cases) {
        saved.push_back({"t", c.level});
        TalentsController::Talent talent;
        talent.stateData.saved = &saved.back();
        talent.stateData.cost = VorlLib::BigInt(c.cost);
        talent.Attributes = c.attributes;
        talents.push_back(talent);
        expected += c.counts ? 1 : 0;
        std::vector<TalentsController::Talent> one = {talent};
        EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(&one, VorlLib::BigInt(10)), c.counts ? 1 : 0)
            << "level " << c.level << ", cost " << c.cost;
    }
    EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(&talents, VorlLib::BigInt(10)), expected);
    EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(nullptr, VorlLib::BigInt(10)), 0);
}

TEST_F(PageScreenTest, ThePageBarShowsTheBadgesOfTheBadgeRules) {
    UIButtonBar& bar = pages->Bar();
    const UI::BadgeData& badges = Data().ui.badgeData;
    // The buy buttons waiting on the grid: on the battle button while another page is up.
    game->Run(2);
    ASSERT_GT(badges.numberOfBuyButtons, 0) << "the saved grid has buy buttons";
    EXPECT_FALSE(bar.Button(Page::Battle).Badge().IsVisible());
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(2);
    EXPECT_EQ(bar.Button(Page::Battle).Badge().Number(), badges.numberOfBuyButtons);

    // A lost battle while a prestige is available: the prestige button's action badge, until
    // the prestige page is opened.
    const PrestigeBalancing& prestige = *Shipped().Prestige;
    Player& player = Data().player;
    player.battle.stage.stageIndex = prestige.SoftResetAvailableAtStage + 1;
    player.battle.numCompletedStagesInRun = prestige.SoftResetAvailableNumStagesPlayed;
    game->Run(2);
    EXPECT_FALSE(bar.Button(Page::Prestige).Badge().IsVisible());
    ++player.statistic.numberOfTimesLost;
    game->Run(2);
    EXPECT_TRUE(badges.prestigeBadgeVisible);
    EXPECT_TRUE(bar.Button(Page::Prestige).Badge().IsVisible());
    EXPECT_EQ(bar.Button(Page::Prestige).Badge().Number(), std::nullopt) << "an action badge";
    Data().ui.OnPageChanged->Raise(Page::Prestige);
    game->Run(2);
    EXPECT_FALSE(bar.Button(Page::Prestige).Badge().IsVisible());
}

TEST_F(PageScreenTest, ThePrestigePageShowsThePayAndStartsOnlyAnAvailablePrestige) {
    int started = 0;
    Data().ui.StartPrestige->Add(Event::Action::WithToken(this, [&] { ++started; }));
    const PrestigeBalancing& prestige = *Shipped().Prestige;
    // Shown before it is available (the page bar keeps it locked, a tutorial may not).
    Data().ui.OnPageChanged->Raise(Page::Prestige);
    game->Run(2);
    ASSERT_EQ(Data().ui.buttonBar.currentPage, Page::Prestige);
    UIPrestige& page = pages->PrestigePage();
    const auto& stage = Data().player.battle.stage;
    ASSERT_LT(stage.stageIndex + 1, prestige.SoftResetAvailableAtStage);
    EXPECT_EQ(page.StageText()->text, "Stage " + std::to_string(stage.stageIndex + 1) + "-" +
                                          std::to_string(stage.encounterIndex + 1));
    EXPECT_EQ(page.BoltsText()->text, Data().ui.prestigeUIData.bolts.ToString());
    EXPECT_EQ(page.AvailabilityText()->text,
              "Reach stage " + std::to_string(prestige.SoftResetAvailableAtStage) + " to prestige");
    EXPECT_FALSE(page.PrestigeButton()->interactable);
    Press(*page.PrestigeButton());
    EXPECT_EQ(started, 0);

    Data().player.battle.stage.stageIndex = prestige.SoftResetAvailableAtStage - 1;
    Data().player.battle.numCompletedStagesInRun = prestige.SoftResetAvailableNumStagesPlayed;
    game->Run(1);
    EXPECT_EQ(page.AvailabilityText()->text, "Prestige is available");
    EXPECT_TRUE(page.PrestigeButton()->interactable);
    EXPECT_EQ(page.BoltsText()->text, Data().ui.prestigeUIData.bolts.ToString());
    Press(*page.PrestigeButton());
    EXPECT_EQ(started, 1);
}

TEST_F(PageScreenTest, TheSettingsTogglesFlipThePlayersSettingsThroughTheUIRoot) {
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(2);
    UISettingsPage& page = pages->Settings();
    ASSERT_TRUE(Data().player.enableSound);
    ASSERT_TRUE(Data().player.enableMusic);
    Press(*page.SoundToggle());
    game->Run(1);
    EXPECT_FALSE(Data().player.enableSound);
    EXPECT_TRUE(Data().player.enableMusic);
    EXPECT_TRUE(Shows("Sound: Off"));
    EXPECT_TRUE(Shows("Music: On"));
    Press(*page.MusicToggle());
    Press(*page.SoundToggle());
    game->Run(1);
    EXPECT_TRUE(Data().player.enableSound);
    EXPECT_FALSE(Data().player.enableMusic);
    EXPECT_TRUE(Shows("Music: Off"));
}

TEST_F(PageScreenTest, TheBoostsPageSaysWhyItHasNothing) {
    Data().player.unlockedFeatures = Features::AdBoosts;
    game->Run(1);
    PressPage(Page::Boosts);
    game->Run(2);
    EXPECT_TRUE(Shows("Ad boosts need a video:"));
    EXPECT_TRUE(Shows("none available on desktop"));
}

TEST(PageScreen, StaysHiddenUntilTheBattleIsUp) {
    fs::path folder = engine::MakeTemporaryFolder("brume-page-screen-first");
    RecordingNotificationService notifications;
    {
        HeadlessGameOptions options;
        options.dataFolder = folder;
        options.notifications = &notifications;
        HeadlessGame game(std::move(options));
        ASSERT_TRUE(game.IsStarted());
        engine::SceneManager& scenes = game.Runner().Scenes();
        // A first start waits for the player's consent: no battle yet.
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_gdprSceneName) != nullptr; }, 600));
        engine::Scene* main = scenes.GetSceneByName(Application::s_mainSceneName);
        ASSERT_NE(main, nullptr);
        auto* pages = main->CreateObject("PageScreen")->AddComponent<PageScreen>(game.Data());
        pages->Canvas().SetScreenSize({540, 960});
        engine::ui::EventSystem events;
        events.AddCanvas(&pages->Canvas());
        game.Run(3);
        ASSERT_EQ(scenes.GetSceneByName(Application::s_battleSceneName), nullptr);
        EXPECT_FALSE(pages->Canvas().active);
        EXPECT_EQ(events.HitTest({270, 930}), nullptr) << "the bar takes no touch yet";

        game.AcceptPrivacyPolicy();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));
        game.Run(1);
        EXPECT_TRUE(pages->Canvas().active);
        EXPECT_NE(events.HitTest({270, 930}), nullptr);
    }
    GameData::ResetInstance();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace VorlApp
