/*
 * Plays the shipped game headless with the battle and page screens on top and checks the page bar,
 * the pages behind it and their effect on the game data. Input goes in as pointer presses through
 * the event system, as raised UI events or as values written into the data; then some frames run,
 * and the outcome is read from the widgets, the drawn texts or the player. Three plain tests feed
 * tables to the static rules of the bar, and the last starts without a save to see the screen
 * hidden before the battle.
 */
#include "ui/PageScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "balancing/Balancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/PrestigeBalancing.h"
#include "balancing/RewardAttributes.h"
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
#include "tutorial/TutorialManager.h"
#include "ui/BattleScreen.h"
#include "ui/FancyText.h"
#include "ui/FancyToggleButton.h"
#include "ui/UIAdBoostsPage.h"
#include "ui/UnlockHint.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;
using Page = ButtonBarPage;
using Features = Player::UnlockedFeatures;
using Status = TalentsController::Talent::Status;

// The tables below index their `allowed` columns by the numeric value of a page, and one case
// names Settings as 4. Reordering the enumeration means reordering those columns as well.
constexpr Page kPages[] = {Page::Boosts, Page::Talents, Page::Battle, Page::Prestige,
                           Page::Settings};

// The shipped game on a saved grid, dressed the way the desktop game does it: the battle screen
// in the battle scene, the page screen in the main scene, the pointer on both canvases.
class PageScreenTest : public ::testing::Test {
protected:
    fs::path folder;
    RecordingNotificationService notifications;
    // Held by pointer so that TearDown can end the game at a chosen moment. The two screens below
    // belong to its scenes and are not to be used after that.
    std::unique_ptr<HeadlessGame> game;
    PageScreen* pages = nullptr;
    BattleScreen* battle = nullptr;
    engine::ui::EventSystem events;

    void SetUp() override {
        folder = engine::MakeTemporaryFolder("brume-page-screen");
        // The fixture takes the name of the save file and must be in place before the game is
        // made, or the game would come up as a first start and wait for consent.
        fs::copy_file(fs::path(BRUME_TEST_FIXTURES) / "client" / "populated_grid.json",
                      folder / "brume_save.json");
        HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
        options.dataFolder = folder;
        options.notifications = &notifications;
        game = std::make_unique<HeadlessGame>(std::move(options));
        ASSERT_TRUE(game->IsStarted());
        engine::SceneManager& scenes = game->Runner().Scenes();
        // Bounded at 600 frames, so a battle that does not load fails the test instead of hanging
        // it.
        ASSERT_TRUE(game->Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));
        engine::Scene* battleScene = scenes.GetSceneByName(Application::s_battleSceneName);
        MergeGridController* grid = nullptr;
        for (const auto& root : battleScene->RootObjects()) {
            // The first controller found is kept and the remaining roots are passed over.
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
        // Both canvases get the same size, so a place on the one can be compared with the same
        // place on the other.
        battle->Canvas().SetScreenSize({540, 960});
        pages->Canvas().SetScreenSize({540, 960});
        events.AddCanvas(&battle->Canvas());
        events.AddCanvas(&pages->Canvas());
        // Gives the two screens just added some frames to take part before a test looks at them.
        game->Run(3);
    }

    void TearDown() override {
        // The order matters: the game goes first, while its data still exists, then the shared
        // instance is reset for the next test, and the folder is removed once nothing uses it.
        game.reset();
        GameData::ResetInstance();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    GameData& Data() { return game->Data(); }
    const Balancing& Shipped() { return *Data().Balancing; }

    // Presses and releases at the centre of a node without moving, which makes it a click and not
    // a drag. The layout is brought up to date first, because the rectangle may be stale after a
    // change. Rectangles are in canvas units and the pointer is in screen units, hence the scale.
    // No frame runs here, so callers step the game before they read anything that is applied per
    // frame.
    void Press(const engine::ui::Node& node) {
        pages->Canvas().Layout();
        engine::ui::Vec2 at = node.WorldRect().Center() * pages->Canvas().Scale();
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }

    void PressPage(Page page) { Press(*pages->Bar().Button(page).Button()); }

    // Draws the canvas into a fresh list and keeps its text commands, so a test sees what is on
    // the screen now and not what a hidden widget holds.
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

    // Compares whole texts: "Sound" alone does not match "Sound: On".
    bool Shows(const std::string& text) {
        auto texts = PageTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Lets the first talent of the balancing list unlock (its stage won) and gives the Bolts.
    const TalentsBalancing::TalentEntry& UnlockFirstTalent(VorlLib::BigInt bolts) {
        // A reference into the shipped balancing, which callers may use as long as the game runs.
        const auto& entry = Shipped().Talents->Talents.front();
        Data().player.battle.stage.CountStageVictory(entry.RequiredStage);
        Data().player.currencies.bolts = bolts;
        // The frames let the controllers notice the victory and the Bolts; until then the talent
        // is still locked.
        game->Run(2);
        return entry;
    }
};

TEST_F(PageScreenTest, PageRulesFollowTheUnlocksThePrestigeThresholdsAndTheTutorialMasks) {
    // The thresholds are read from the shipped balancing, so the cases keep their meaning when its
    // numbers change.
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
    // The comparisons such as played - 1 >= played are false for whatever threshold is shipped.
    // They are written out to show which of the two conditions the case misses. A highlighted page
    // shuts out the other four but does not lift its own conditions, as the Prestige case shows.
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
        // Stages are numbered from one and indexed from zero: stage 5 is index 4.
        player.battle.stage.stageIndex = c.stageNumber - 1;
        player.battle.numCompletedStagesInRun = c.completedInRun;
        State::TutorialData tutorial;
        if (c.inactivePage >= 0) {
            // The mask starts with the pages set, so clearing one bit holds back that page alone.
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
    // The test writes the tutorials' wish itself: the tutorial manager, which writes the wishes
    // afresh every frame, stands aside.
    auto* tutorials = game->Runner().Scenes().FindObjectOfType<VorlApp::TutorialManager>();
    ASSERT_NE(tutorials, nullptr);
    tutorials->SetEnabled(false);
    Data().state.tutorialData.highlightedPage = Page::Settings;
    game->Run(1);
    for (Page page : kPages) {
        // Boosts and Talents are unlocked at this point, so it is the highlight that shuts them
        // out.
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
    // The event is raised within the press, before a frame has run. The current page changes in
    // the frames after it.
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
    // The stored position is in the same canvas units as the button's rectangle, so no scale is
    // applied here.
    const engine::Vector3 pointer = Data().ui.tutorialButtons.upgradesPage;
    EXPECT_TRUE(talents.Contains({pointer.x, pointer.y}));

    // A locked page's button does not switch the page; it says what unlocks it, for a while.
    ASSERT_FALSE(pages->Bar().Button(Page::Talents).IsInteractable());
    // Precondition for the press below: the hint has to come from that press.
    EXPECT_FALSE(pages->Bar().IsLockedHintShown());
    PressPage(Page::Talents);
    game->Run(2);
    EXPECT_EQ(Data().ui.buttonBar.currentPage, Page::Settings);
    ASSERT_TRUE(pages->Bar().IsLockedHintShown());
    EXPECT_EQ(pages->Bar().LockedHintText()->text,
              UIButtonBar::LockedHint(Page::Talents, Data().player, Shipped().PlayerProgression,
                                      Shipped().Prestige));
    // The index plus one is the stage the player stands in, and plus two is the next one: at index
    // 0 the hint names stage 2.
    const int next = Data().player.battle.stage.stageIndex + 2;
    EXPECT_TRUE(Shows("Unlocks at stage " + std::to_string(next)));
    // The hint's seconds turned into frames at 60 a second, with two more so the check does not
    // fall on the very last frame.
    game->Run(static_cast<int>(UIButtonBar::kLockedHintSeconds * 60.0f) + 2);
    EXPECT_FALSE(pages->Bar().IsLockedHintShown());

    // The battle page is the battle itself: no page covers the grid, which takes the pointer.
    PressPage(Page::Battle);
    game->Run(2);
    EXPECT_EQ(Data().ui.buttonBar.currentPage, Page::Battle);
    EXPECT_FALSE(Shows("Sound: On"));
    const auto& slot = battle->GridView().Slots().front();
    ASSERT_NE(slot->View(), nullptr);
    battle->Canvas().Layout();
    engine::ui::Vec2 over = slot->View()->WorldRect().Center();
    // A hit test instead of a press tells which canvas would take the pointer and leaves the grid
    // as it is.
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
    // A slot has to fit between the top of the pages and the top of the bar. Below that it would
    // be covered, above it would reach into the battle.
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
    // The counter has just become active, so the rectangles are laid out again before they are
    // compared.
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
    // The single Bolt given above must fall short of the price, or the press that buys nothing
    // would prove nothing.
    ASSERT_GT(cost, VorlLib::BigInt(1));
    EXPECT_FALSE(row.CanUpgrade());
    EXPECT_FALSE(pages->Bar().Button(Page::Talents).Badge().IsVisible());
    Press(*row.UpgradeButton());
    game->Run(2);
    // Level 1 is where an unlocked talent starts; level 0 means locked.
    EXPECT_EQ(first.stateData.saved->level, 1);

    // Enough Bolts: the badge counts it, the button buys one level.
    Data().player.currencies.bolts = cost;
    game->Run(1);
    EXPECT_TRUE(row.CanUpgrade());
    EXPECT_TRUE(Shows(cost.ToString()));
    EXPECT_EQ(pages->Bar().Button(Page::Talents).Badge().Number(),
              UIButtonBar::CountPossibleUpgrades(Data().state.talents, cost));
    // The line above compares the badge with the bar's own count and would also hold if both were
    // zero. This one demands at least one possible upgrade.
    EXPECT_GE(pages->Bar().Button(Page::Talents).Badge().Number().value_or(0), 1);
    Press(*row.UpgradeButton());
    game->Run(2);
    EXPECT_EQ(first.stateData.saved->level, 2);
    // The player had exactly the price, so nothing may be left and nothing may go below zero.
    EXPECT_EQ(Data().player.currencies.bolts, VorlLib::BigInt(0));

    // A talent whose stage is not won shows, instead of a button, the stage the player stands in
    // once it is won.
    for (size_t i = 0; i < page.RowCount(); ++i) {
        // The first locked talent settles the check and ends the test. Running out of rows without
        // one is reported as a failure, so the test cannot pass without having looked. The label
        // is one above the required stage: a talent that needs stage 3 won says stage 4.
        const auto& talent = UITalentsPage::TalentOfRow(*Data().state.talents, i);
        if (talent.status == Status::Locked) {
            EXPECT_FALSE(page.Row(i).UpgradeButton()->active);
            EXPECT_EQ(page.Row(i).UnlockText()->text,
                      "Unlocks at stage " + std::to_string(talent.requiredStage + 1));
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
    // With nothing to scroll, the drag below could not move the list.
    ASSERT_GT(page.MaxScroll(), 0.0f) << "the shipped talents do not fit the page";
    const float rowTop = page.Row(1).Root()->WorldRect().y;

    // A drag upward on the list shows the rows below.
    const float scale = pages->Canvas().Scale();
    engine::ui::Vec2 start = page.List()->WorldRect().Center() * scale;
    events.PointerDown(0, start);
    // The finger goes up in two moves, 40 and then 100 units from the start. The offset has to be
    // the full 100, so no part of the way may be lost before the list takes the movement for a
    // drag.
    events.PointerMove(0, {start.x, start.y - 40.0f * scale});
    events.PointerMove(0, {start.x, start.y - 100.0f * scale});
    events.PointerUp(0, {start.x, start.y - 100.0f * scale});
    EXPECT_NEAR(page.ScrollOffset(), 100.0f, 0.5f);
    // The offset changed with the pointer already; the rows take their new places after a frame
    // and a layout.
    game->Run(1);
    pages->Canvas().Layout();
    EXPECT_NEAR(page.Row(1).Root()->WorldRect().y, rowTop - 100.0f, 0.5f);
    EXPECT_EQ(Data().player.currencies.bolts, VorlLib::BigInt(1)) << "a drag buys nothing";

    // Far more than the list holds in either direction: the offset stops at MaxScroll and at 0.
    page.Scroll(100000.0f);
    EXPECT_FLOAT_EQ(page.ScrollOffset(), page.MaxScroll());
    page.Scroll(-100000.0f);
    EXPECT_FLOAT_EQ(page.ScrollOffset(), 0.0f);
}

TEST_F(PageScreenTest, TheTalentListShowsThatItScrollsAndEveryRowReadsAlike) {
    UnlockFirstTalent(VorlLib::BigInt(1));
    Data().ui.OnPageChanged->Raise(Page::Talents);
    game->Run(2);
    UITalentsPage& page = pages->Talents();
    pages->Canvas().Layout();
    ASSERT_GT(page.MaxScroll(), 0.0f);

    // At the top the lower edge fades and the thumb stands at the start; at the end the fade
    // moves to the upper edge.
    struct Step {
        float scrollTo;
        bool bottomFade;
        bool topFade;
    };
    // The middle step shows both fades, which needs a list longer than 100 units beyond the page.
    // The last target lies far past the end and is cut to it.
    const Step steps[] = {{0.0f, true, false}, {100.0f, true, true}, {1e6f, false, true}};
    // Starts below zero, so a thumb at position 0 already counts as further down in the first
    // step.
    float lastThumb = -1.0f;
    for (const Step& step : steps) {
        // Scroll takes a distance and not a position, so the current offset is subtracted from the
        // target.
        page.Scroll(step.scrollTo - page.ScrollOffset());
        game->Run(1);
        EXPECT_EQ(page.BottomFade()->active, step.bottomFade) << step.scrollTo;
        EXPECT_EQ(page.TopFade()->active, step.topFade) << step.scrollTo;
        ASSERT_TRUE(page.ScrollThumb()->ActiveInHierarchy());
        EXPECT_GT(page.ScrollThumb()->anchoredPosition.y, lastThumb) << "the thumb moves down";
        lastThumb = page.ScrollThumb()->anchoredPosition.y;
    }

    // Every talent has a picture of its own, and every description is drawn at one size.
    std::vector<TalentIcon> icons;
    std::vector<std::string> descriptions;
    for (size_t i = 0; i < page.RowCount(); ++i) {
        icons.push_back(page.Row(i).Icon()->talentIcon);
        descriptions.push_back(page.Row(i).DescriptionText()->text);
    }
    std::vector<TalentIcon> unique = icons;
    // std::unique compares neighbours, so the copy is sorted first; otherwise two equal icons in
    // distant rows would go unnoticed.
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(std::count(icons.begin(), icons.end(), TalentIcon::Generic), 0);

    engine::DrawList list;
    page.Scroll(-1e6f);
    // Walks down the list in steps of 200, drawing at every stop. With a MaxScroll of 500 the
    // offsets drawn are 200, 400 and, cut at the end, 500.
    for (float at = 0.0f; at <= page.MaxScroll() + 1.0f; at += 200.0f) {
        page.Scroll(200.0f);
        pages->Canvas().Layout();
        pages->Canvas().Draw(list);
    }
    std::vector<float> sizes;
    for (const auto& c : list.Commands()) {
        if (c.kind == engine::DrawKind::Text &&
            std::find(descriptions.begin(), descriptions.end(), c.text) != descriptions.end()) {
            sizes.push_back(c.fontSize);
        }
    }
    // Without a size there is no smallest element to read below, and it would mean that no
    // description was found among the drawn texts.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()),
              *std::max_element(sizes.begin(), sizes.end()))
        << "a description shrank below the others";
}

TEST(UIButtonBarLockedHint, SaysTheLevelOrStageThatUnlocksAPageInTheOneWording) {
    RewardAttributes boosts;
    boosts.Feature = RewardAttributes::AdBoosts;
    RewardAttributes boostsAndZap;
    boostsAndZap.Feature = RewardAttributes::AdBoosts | RewardAttributes::Zap;
    PlayerProgressionBalancing progression;
    // Level 9 stands before level 6 on purpose: the hint must name the lowest level that brings
    // the feature and not the first entry. The entry at 6 carries two features, so the feature has
    // to be tested as a bit and not by equality.
    progression.Rewards = {{9, &boosts}, {6, &boostsAndZap}};
    PrestigeBalancing prestige;
    prestige.SoftResetAvailableAtStage = 5;
    prestige.SoftResetAvailableNumStagesPlayed = 2;
    struct Case {
        const char* what;
        Page page;
        int features;
        int stageNumber;
        int playedInRun;
        const char* hint;
    };
    // A prestige needs stage 5 and two stages won in the run, and the hint names the later of the
    // two. At stage 2 with one won, the missing win is reached at 3, so 5 decides. At stage 5 with
    // one won it is 5 + 1 = 6, and at stage 8 with none it is 8 + 2 = 10.
    const Case cases[] = {
        {"talents come with the Bolts of the next victory", Page::Talents, 0, 1, 0,
         "Unlocks at stage 2"},
        {"talents, a run reset before any Bolts", Page::Talents, 0, 3, 0, "Unlocks at stage 4"},
        {"boosts: the first level that brings them, shared with another feature", Page::Boosts, 0,
         1, 0, "Unlocks at level 6"},
        {"boosts the player has", Page::Boosts, RewardAttributes::AdBoosts, 1, 0, ""},
        {"a feature the player has: no lock to tell", Page::Talents, RewardAttributes::Talents, 1,
         0, ""},
        {"prestige before its stage", Page::Prestige, 0, 2, 1, "Unlocks at stage 5"},
        {"prestige at its stage, one stage short in this run", Page::Prestige, 0, 5, 1,
         "Unlocks at stage 6"},
        {"prestige far on, no stage won in this run (a fresh run)", Page::Prestige, 0, 8, 0,
         "Unlocks at stage 10"},
        {"prestige offered", Page::Prestige, 0, 6, 2, ""},
        {"the battle never locks", Page::Battle, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        Player player;
        // The cases use the reward's feature bits for the player's features as well, which works
        // because both share their values.
        player.unlockedFeatures = static_cast<Player::UnlockedFeatures>(c.features);
        player.battle.stage.stageIndex = c.stageNumber - 1;
        player.battle.numCompletedStagesInRun = c.playedInRun;
        EXPECT_EQ(UIButtonBar::LockedHint(c.page, player, &progression, &prestige), c.hint)
            << c.what;
    }
    // The talent rows and the page buttons speak alike.
    EXPECT_EQ(UnlockHint::Text(UnlockHint::By::Stage, 3), "Unlocks at stage 3");
    EXPECT_EQ(UnlockHint::Text(UnlockHint::By::PlayerLevel, 5), "Unlocks at level 5");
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
    // The talents keep pointers to the elements of this vector. Without the reserve a push_back
    // could move the elements and leave the earlier pointers dangling.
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
        // Each talent is counted alone first, so a failure names its case. The full list is
        // counted after the loop, where two of the five are expected.
        std::vector<TalentsController::Talent> one = {talent};
        EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(&one, VorlLib::BigInt(10)), c.counts ? 1 : 0)
            << "level " << c.level << ", cost " << c.cost;
    }
    EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(&talents, VorlLib::BigInt(10)), expected);
    // A missing list counts as no upgrades, so the bar can ask before the talents exist.
    EXPECT_EQ(UIButtonBar::CountPossibleUpgrades(nullptr, VorlLib::BigInt(10)), 0);
}

TEST_F(PageScreenTest, ThePageBarShowsTheBadgesOfTheBadgeRules) {
    UIButtonBar& bar = pages->Bar();
    // A reference to the live data: the values read after later frames are the new ones.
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
    // One stage past the threshold, with enough stages won in the run, so the prestige is
    // available. The next check shows that this alone brings no badge; the lost battle does.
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
    // Counts the requests for a prestige, which are raised within the press, so no frame is needed
    // before reading the count.
    Data().ui.StartPrestige->Add(Event::Action::WithToken(this, [&] { ++started; }));
    const PrestigeBalancing& prestige = *Shipped().Prestige;
    // Shown before it is available (the page bar keeps it locked, a tutorial may not).
    Data().ui.OnPageChanged->Raise(Page::Prestige);
    game->Run(2);
    ASSERT_EQ(Data().ui.buttonBar.currentPage, Page::Prestige);
    UIPrestige& page = pages->PrestigePage();
    const auto& stage = Data().player.battle.stage;
    // The saved grid has to stand below the threshold, or the first half of the test would look at
    // an available prestige.
    ASSERT_LT(stage.stageIndex + 1, prestige.SoftResetAvailableAtStage);
    // Stage and encounter are both stored from zero and shown from one: index 0 with encounter 0
    // reads "Stage 1-1".
    EXPECT_EQ(page.StageText()->text, "Stage " + std::to_string(stage.stageIndex + 1) + "-" +
                                          std::to_string(stage.encounterIndex + 1));
    EXPECT_EQ(page.BoltsText()->text, Data().ui.prestigeUIData.bolts.ToString());
    EXPECT_EQ(page.AvailabilityText()->text,
              "Reach stage " + std::to_string(prestige.SoftResetAvailableAtStage) + " to prestige");
    EXPECT_FALSE(page.PrestigeButton()->interactable);
    Press(*page.PrestigeButton());
    EXPECT_EQ(started, 0);

    // Exactly on both thresholds: an index one below the stage number is that stage, and the run
    // has just the stages it needs.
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
    // The toggles flip what they find, so the expected values below depend on both starting as on.
    ASSERT_TRUE(Data().player.enableSound);
    ASSERT_TRUE(Data().player.enableMusic);
    Press(*page.SoundToggle());
    game->Run(1);
    EXPECT_FALSE(Data().player.enableSound);
    EXPECT_TRUE(Data().player.enableMusic);
    EXPECT_TRUE(Shows("Sound: Off"));
    EXPECT_TRUE(Shows("Music: On"));
    Press(*page.MusicToggle());
    // The second press on sound brings it back, while music has been pressed once and stays off:
    // one toggle does not touch the other.
    Press(*page.SoundToggle());
    game->Run(1);
    EXPECT_TRUE(Data().player.enableSound);
    EXPECT_FALSE(Data().player.enableMusic);
    EXPECT_TRUE(Shows("Music: Off"));
}

TEST_F(PageScreenTest, TheGraphicsButtonStepsThePlayersSavedChoiceAndNamesTheMeasuredLevel) {
    // This is the measured level, separate from the player's choice. The label names it as long as
    // the choice is automatic.
    Data().state.qualitySettings.quality = State::QualitySettings::Quality::Middle;
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(1);
    UISettingsPage& page = pages->Settings();
    ASSERT_NE(page.QualityButton(), nullptr);
    EXPECT_TRUE(Shows("Graphics: Auto (Middle)"));
    // The player starts on automatic, stored as -1. Five presses go through 0 to 3 and back to -1,
    // where the measured level shows again.
    const struct {
        int32_t saved;
        const char* label;
    } steps[] = {{0, "Graphics: Low"},
                 {1, "Graphics: Middle"},
                 {2, "Graphics: High"},
                 {3, "Graphics: Ultra"},
                 {-1, "Graphics: Auto (Middle)"}};
    for (const auto& step : steps) {
        Press(*page.QualityButton());
        game->Run(1);
        EXPECT_EQ(Data().player.qualityOverride, step.saved);
        EXPECT_TRUE(Shows(step.label)) << step.label;
    }
}

TEST_F(PageScreenTest, TheNumbersButtonCyclesTheSavedNotationAndShowsItOnANumber) {
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(2);
    UISettingsPage& page = pages->Settings();
    ASSERT_EQ(Data().player.numberNotation, 0);
    EXPECT_TRUE(Shows("Numbers: 12.3 M"));
    const struct {
        int notation;
        const char* label;
    } steps[] = {{1, "Numbers: 1.23e7"}, {2, "Numbers: 12.3e6"}, {0, "Numbers: 12.3 M"}};
    // The third press wraps from 2 to 0. The labels write the same number, 12.3 million, in the
    // three notations.
    for (const auto& step : steps) {
        Press(*page.NumbersButton());
        game->Run(1);
        EXPECT_EQ(Data().player.numberNotation, step.notation);
        EXPECT_TRUE(Shows(step.label)) << step.label;
    }
}

TEST_F(PageScreenTest, TheSettingsLegalButtonsShowTheGamesTextsAndTheUserIdFollowsTheBridge) {
    // Set before the page opens; the page reads it from the state and shows it as it is.
    Data().state.platformUserId = "player-7";
    Data().ui.OnPageChanged->Raise(Page::Settings);
    game->Run(1);
    UISettingsPage& page = pages->Settings();
    game->Run(2);
    EXPECT_TRUE(Shows("player-7"));
    EXPECT_TRUE(Shows("Analytics stay on this computer."));

    struct Case {
        const char* button;
        const char* title;
    };
    for (const Case& c :
         {Case{"PrivacyButton", "Privacy Policy"}, Case{"TermsButton", "Terms of Service"}}) {
        SCOPED_TRACE(c.button);
        const engine::ui::Node* button = page.Root()->Find(c.button);
        ASSERT_NE(button, nullptr);
        Press(*button);
        EXPECT_TRUE(page.TextPage().IsShown());
        EXPECT_EQ(page.TextPage().ShownTitle(), c.title);
        EXPECT_FALSE(page.TextPage().ShownText().empty());
        EXPECT_TRUE(Shows(c.title));
        // Closed before the next case, so the second button is pressed without the first text
        // lying over it.
        page.TextPage().Hide();
    }
}

// The boosts page on the desktop: its three boosts, and a watched bonus video starts the first
// boost, whose timer then runs down; with the bonus videos switched off the button waits.
TEST_F(PageScreenTest, TheBoostsPageStartsABoostWithABonusVideoAndItsTimerRunsDown) {
    Data().player.unlockedFeatures = Features::AdBoosts;
    // Clears what the save may hold about boosts, so the timer is known to start from nothing.
    Data().player.ads = {};
    game->Run(1);
    PressPage(Page::Boosts);
    game->Run(2);
    for (const char* name : {"Auto Zap", "Jelly Rush", "Gold Rain"}) {
        EXPECT_TRUE(Shows(name)) << name;
    }
    EXPECT_TRUE(Shows("No boost running: watch a video to start one"));
    UIAdBoostsPage& page = pages->AdBoosts();
    ASSERT_TRUE(page.BoostButton()->InteractableInHierarchy());

    Press(*page.BoostButton());
    game->RunFor(1.0);
    EXPECT_TRUE(Data().state.adIsPlaying) << "the bonus video plays";
    // One second in, the video is still playing. The boost is granted for a video that has ended,
    // not for the press.
    EXPECT_EQ(Data().player.ads.adBoostActiveSeconds, 0.0);
    game->RunFor(5.0);
    EXPECT_FALSE(Data().state.adIsPlaying);
    const double started = Data().player.ads.adBoostActiveSeconds;
    // The boost lasts 300 s. It began somewhere within the five seconds just run and has been
    // counting down since, so between 295 and 300 are left.
    EXPECT_GT(started, 295.0);
    EXPECT_LE(started, 300.0);
    EXPECT_EQ(Data().player.ads.addBoosts.autoZapsPerSecond, 1.0f) << "the automatic Zaps run";
    EXPECT_TRUE(page.Boost(0).IsActive());
    EXPECT_FALSE(page.Boost(1).IsActive());
    game->RunFor(60.0);
    // A minute of game time takes a minute off the timer; 0.05 s allows for about three frames at
    // 60 a second.
    EXPECT_NEAR(Data().player.ads.adBoostActiveSeconds, started - 60.0, 0.05);
    EXPECT_TRUE(Shows(FancyText::FormatTime(Data().player.ads.adBoostActiveSeconds,
                                            FancyText::TimeFormat::Verbal)));

    // Off in the settings: no video is ready, so the button waits.
    PressPage(Page::Settings);
    game->Run(2);
    Press(*pages->Settings().BonusVideosToggle());
    game->Run(2);
    EXPECT_TRUE(Shows("Bonus videos: Off"));
    EXPECT_FALSE(Data().ui.adBoostsUIData.canPressBoostButton);
    // The press is refused through the button's state, so the player sees it waiting and does not
    // start a video that is not there.
    EXPECT_FALSE(page.BoostButton()->InteractableInHierarchy());
}

TEST(PageScreen, StaysHiddenUntilTheBattleIsUp) {
    fs::path folder = engine::MakeTemporaryFolder("brume-page-screen-first");
    RecordingNotificationService notifications;
    {
        HeadlessGameOptions options;
        // A player past the tutorials: these tests look at the game without guidance.
        options.tutorialsPassed = true;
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
        // The page screen has had frames to run by now, so its hidden canvas is its own choice and
        // not a late start.
        game.Run(3);
        ASSERT_EQ(scenes.GetSceneByName(Application::s_battleSceneName), nullptr);
        EXPECT_FALSE(pages->Canvas().active);
        // Half the width and 30 units above the lower edge of 960: a point on the bar once it
        // shows, as the same hit test at the end confirms.
        EXPECT_EQ(events.HitTest({270, 930}), nullptr) << "the bar takes no touch yet";

        // Accepts straight through the game, since the consent popup is not what is looked at
        // here.
        game.AcceptPrivacyPolicy();
        ASSERT_TRUE(game.Runner().RunUntil(
            [&] { return scenes.GetSceneByName(Application::s_battleSceneName) != nullptr; }, 600));
        game.Run(1);
        EXPECT_TRUE(pages->Canvas().active);
        EXPECT_NE(events.HitTest({270, 930}), nullptr);
    }
    // After the block, so the game is gone before its shared data is reset.
    GameData::ResetInstance();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace VorlApp
