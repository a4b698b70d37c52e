/*
 * Builds the real popup views on a canvas, opens them through the switcher and checks what they
 * show and which answers they give. A test fills the view's record in the shared game data, sets
 * the current popup id and steps the switcher and the view; presses then travel from the pointer
 * through the canvas to the view's button and on to the confirm or cancel counter. No controller
 * runs here, so an answered popup stays open until the test sets the id back to None. Showing a
 * popup again takes two switcher steps first, one to close it and one to return to idle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/CurrencyBalancing.h"
#include "balancing/MergeSequencesBalancing.h"
#include "balancing/RewardAttributes.h"
#include "balancing/TalentAttributes.h"
#include "core/GameData.h"
#include "engine/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/FancyText.h"
#include "ui/PopupSwitcher.h"
#include "ui/UIGameOverPopup.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UINewCardDiscoveredPopup.h"
#include "ui/UIPrestigePopup.h"
#include "ui/UIStageCompletePopup.h"
#include "ui/UITimeRewardInstantPopup.h"
#include "ui/UITimeRewardOfflinePopup.h"
#include "ui/UIUpgradeCardPopup.h"

namespace VorlApp {
namespace {

using PopupID = UI::PopupID;

// The shared records with the three currencies, a popup canvas with the pointer on it, and a
// switcher joined to a confirm and a cancel event, as the popup flow has them.
class PopupViews : public ::testing::Test {
protected:
    GameData data;
    // The balancing set up below only points to these definitions, so they live in the fixture for
    // the whole test.
    CurrencyDefinition gold{"Gold", "coin", CurrencyDefinition::CurrencyType::Gold, "Gold"};
    CurrencyDefinition gems{"Gems", "gem", CurrencyDefinition::CurrencyType::Gems, "Gems"};
    CurrencyDefinition bolts{"Bolts", "bolt", CurrencyDefinition::CurrencyType::Bolts, "Bolts"};
    CurrencyBalancing currencies;
    engine::ui::Canvas canvas;
    engine::ui::EventSystem events;
    GameEvent confirmed;
    GameEvent cancelled;
    int confirms = 0;
    int cancels = 0;
    // Before the switcher: it goes first and leaves the views' events while they still exist.
    std::vector<std::unique_ptr<UIPopupView>> views;
    PopupSwitcher switcher{&data};

    void SetUp() override {
        currencies.GoldDefinition = &gold;
        currencies.GemsDefinition = &gems;
        currencies.BoltsDefinition = &bolts;
        auto root = std::make_unique<Balancing>();
        // The data takes over the root object, while the currencies behind this pointer still
        // belong to the fixture.
        root->currencies = &currencies;
        data.AdoptBalancing(std::move(root));
        canvas.SetScreenSize({540, 960});
        events.AddCanvas(&canvas);
        confirmed.Event.Add(Event::Action::WithToken(&confirms, [this] { ++confirms; }));
        cancelled.Event.Add(Event::Action::WithToken(&cancels, [this] { ++cancels; }));
        switcher.Confirmed = &confirmed;
        switcher.Cancel = &cancelled;
    }

    // A view of `id` built on the canvas and handed to the switcher.
    template <class T>
    T* Make(PopupID id) {
        // The view is built before the switcher gets it. The returned pointer stays valid when the
        // vector grows, because only the owning pointers move, not the views.
        auto view = std::make_unique<T>(&data);
        T* raw = view.get();
        view->Build(canvas);
        switcher.SetView(id, raw);
        views.push_back(std::move(view));
        return raw;
    }

    // Opens `id` the way the popup flow does: the switcher activates the view, whose next
    // frame reads its data.
    void Open(PopupID id, UIPopupView& view) {
        // This first step runs with the old id, so the switcher has settled before the new one is
        // set.
        switcher.Step();
        data.ui.currentPopUp = id;
        switcher.Step();
        // Without this frame the texts would not yet hold the values from the record.
        view.Step(1.0f / 60.0f);
    }

    // Presses the centre of a node of the view (none: the whole popup), through the pointer.
    void Press(UIPopupView& view, const char* name = nullptr) {
        // Opening a popup can show, hide or move nodes, so the rectangles have to be brought up to
        // date before one is read.
        canvas.Layout();
        engine::ui::Node* node = name != nullptr ? view.Root()->Find(name) : view.Root();
        ASSERT_NE(node, nullptr) << name;
        // Node rectangles are in canvas units and the pointer works in screen pixels, hence the
        // scale.
        engine::ui::Vec2 at = node->WorldRect().Center() * canvas.Scale();
        // Down and up at the same point with the same pointer id make one click. It goes through
        // the event system, so a button that is hidden or greyed out gives no answer.
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }

    // Collects the texts from the draw list rather than from the nodes, so a text counts only if
    // the canvas really draws it.
    std::vector<std::string> Texts() {
        engine::DrawList list;
        canvas.Draw(list);
        std::vector<std::string> texts;
        for (const auto& c : list.Commands()) {
            if (c.kind == engine::DrawKind::Text) {
                texts.push_back(c.text);
            }
        }
        return texts;
    }

    bool Shows(const std::string& text) {
        auto texts = Texts();
        // The whole string has to match: "Get" is not found in "Get x3", so the two buttons can be
        // checked separately.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static bool Active(UIPopupView& view, const char* name) {
        engine::ui::Node* node = view.Root()->Find(name);
        // A name that is not in the view counts as inactive, just like a hidden node.
        return node != nullptr && node->ActiveInHierarchy();
    }
};

TEST_F(PopupViews, LevelUpShowsTheLevelAndItsRewardAndGetConfirms) {
    auto view = Make<UILevelUpPopup>(PopupID::PlayerLvl);
    RewardAttributes reward;
    reward.Gold = VorlLib::BigInt(1500);
    data.ui.levelUpUIData.playerLevel = 7;
    data.ui.levelUpUIData.reward = &reward;
    EXPECT_FALSE(view->Root()->ActiveInHierarchy()) << "hidden until the flow opens it";
    Open(PopupID::PlayerLvl, *view);

    EXPECT_EQ(view->ShowCount(), 1);
    EXPECT_EQ(view->LevelText()->text, "7");
    EXPECT_EQ(view->Reward().RewardType()->text, "Gold");
    // The expected text comes from the number's own formatting, so the test does not depend on how
    // 1500 is abbreviated.
    EXPECT_EQ(view->Reward().RewardValue()->text, VorlLib::BigInt(1500).ToString());
    EXPECT_TRUE(Shows("7"));
    EXPECT_TRUE(Shows(VorlLib::BigInt(1500).ToString()));

    Press(*view, "GetButton");
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 0);
}

TEST_F(PopupViews, LevelUpRewardLinePicksTheFirstThatApplies) {
    struct Case {
        const char* name;
        int gold, gems, regularSlots, spawnSlots, feature, bolts;
        const char* type;
        const char* value;
    };
    // Several rows set more than one reward to fix the order: gold, then gems, grid slot, battle
    // slot and ability. The first row sets all of these and must show only the gold.
    const Case cases[] = {
        {"gold first", 50, 5, 1, 1, RewardAttributes::Zap, 0, "Gold", "50"},
        {"gems", 0, 5, 1, 0, 0, 0, "Gems", "5"},
        {"grid slot", 0, 0, 1, 1, 0, 0, "Unlocked", "Inventory Slot"},
        {"battle slot", 0, 0, 0, 1, RewardAttributes::Zap, 0, "Unlocked", "Battle Slot"},
        {"zap", 0, 0, 0, 0, RewardAttributes::Zap, 0, "New Ability", "Zap"},
        // Bolts are not shown: the line keeps what the last popup showed.
        {"bolts only", 0, 0, 0, 0, 0, 9, "New Ability", "Zap"},
    };
    // One view serves all rows, and their order matters: the last row expects the text that the
    // Zap row left behind.
    auto view = Make<UILevelUpPopup>(PopupID::PlayerLvl);
    for (const Case& c : cases) {
        RewardAttributes reward;
        reward.Gold = VorlLib::BigInt(c.gold);
        reward.Gems = VorlLib::BigInt(c.gems);
        reward.Bolts = VorlLib::BigInt(c.bolts);
        reward.RegularSlots = c.regularSlots;
        reward.SpawnSlots = c.spawnSlots;
        reward.Feature = c.feature;
        data.ui.levelUpUIData.reward = &reward;
        data.ui.currentPopUp = PopupID::None;
        switcher.Step();  // closes the previous showing
        switcher.Step();  // faded out: back to idle
        Open(PopupID::PlayerLvl, *view);
        EXPECT_EQ(view->Reward().RewardType()->text, c.type) << c.name;
        EXPECT_EQ(view->Reward().RewardValue()->text, c.value) << c.name;
        // The reward lives only for this pass, so the pointer is cleared before it goes out of
        // scope.
        data.ui.levelUpUIData.reward = nullptr;
    }
}

TEST_F(PopupViews, RewardPopupsShowTheVideoButtonOnlyWhileAVideoIsReady) {
    auto card = Make<UINewCardDiscoveredPopup>(PopupID::JellyLvl);
    MergeCardDefinition definition{"Jelly_4", "icon", "Bubble Jelly", "Bounces twice."};
    RewardAttributes reward;
    reward.Gold = VorlLib::BigInt(300);
    reward.CurrencyAdMultiplier = 3.0f;
    // The record points to the two locals above, which outlive each showing in this test.
    data.ui.newCardDiscoveredUIData = {&definition, &reward, 4};

    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "video ready" : "no video");
        // Set before the popup opens, so the frame run by Open already sees it.
        data.ui.isAdVideoAvailable = ready;
        data.ui.currentPopUp = PopupID::None;
        switcher.Step();
        switcher.Step();
        Open(PopupID::JellyLvl, *card);
        EXPECT_EQ(card->LevelText()->text, "Level 4");
        EXPECT_EQ(card->NameText()->text, "Bubble Jelly");
        EXPECT_EQ(card->DescriptionText()->text, "Bounces twice.");
        // The two buttons exclude each other: one of them is active in each pass.
        EXPECT_EQ(Active(*card, "AdButton"), ready);
        EXPECT_EQ(Active(*card, "NoAdButton"), !ready);
        EXPECT_TRUE(Active(*card, "CloseButton"));
        // Both captions are expected in both passes, so the multiplier is still readable when no
        // video is ready. A whole multiplier has no decimals: 3.0 gives "x3".
        EXPECT_TRUE(Shows("Get x3"));
        EXPECT_TRUE(Shows("Get"));
        // The counter runs on across the passes, so only the difference tells what this press did.
        int before = confirms;
        // Without a video the greyed-out button answers nothing.
        Press(*card, ready ? "AdButton" : "NoAdButton");
        EXPECT_EQ(confirms - before, ready ? 1 : 0);
    }
    // The popup is still open from the last pass, because the confirm did not change the current
    // id.
    Press(*card, "CloseButton");
    EXPECT_EQ(cancels, 1);
}

TEST_F(PopupViews, TimeRewardPopupsShowProductionDurationAndGold) {
    auto offline = Make<UITimeRewardOfflinePopup>(PopupID::TimeReward);
    auto instant = Make<UITimeRewardInstantPopup>(PopupID::InstantTimeReward);
    RewardAttributes reward;
    reward.Gold = VorlLib::BigInt(4200);
    reward.CurrencyAdMultiplier = 2.5f;
    // That is 7509 seconds: 2 whole hours leave 309, which is 5 minutes, and the last 9 seconds
    // are dropped from the text.
    data.ui.timeRewardOfflinePopupUIData = {2 * 3600 + 5 * 60 + 9, VorlLib::BigInt(2000), &reward};
    Open(PopupID::TimeReward, *offline);
    EXPECT_EQ(offline->OfflineTimeText()->text, "2 h 5 min");
    EXPECT_EQ(offline->GoldProductionText()->text, "+ " + VorlLib::BigInt(2000).ToString());
    EXPECT_EQ(offline->Reward().RewardValue()->text, VorlLib::BigInt(4200).ToString());
    // Unlike a whole multiplier, 2.5 keeps its decimal.
    EXPECT_TRUE(Shows("Get x2.5"));
    EXPECT_FALSE(Active(*offline, "AdButton"));
    Press(*offline, "CloseButton");
    EXPECT_EQ(cancels, 1);

    data.ui.currentPopUp = PopupID::None;
    switcher.Step();
    switcher.Step();
    // 14400 seconds are exactly 4 hours; the minutes are written even when they are zero.
    data.ui.timeRewardInstantPopupUIData = {4 * 3600, VorlLib::BigInt(2000), &reward, false};
    Open(PopupID::InstantTimeReward, *instant);
    EXPECT_EQ(instant->TimeSkippedText()->text, "4 h 0 min");
    EXPECT_TRUE(Active(*instant, "AdNotAvailableText"));
    EXPECT_FALSE(Active(*instant, "GetButton"));
    // The video turns up while the popup is open: the button follows frame by frame.
    data.ui.timeRewardInstantPopupUIData.adIsAvailable = true;
    // The view is stepped without being reopened, so the change can only come from its per-frame
    // update.
    instant->Step(0.1f);
    EXPECT_FALSE(Active(*instant, "AdNotAvailableText"));
    EXPECT_TRUE(Active(*instant, "GetButton"));
    Press(*instant, "GetButton");
    EXPECT_EQ(confirms, 1);
}

// Stage complete and game over close themselves: after the longest time untouched, after the
// shortest once touched, longer with a talent; the close is said once per showing.
TEST_F(PopupViews, SelfClosingPopupsFollowTheirTimes) {
    auto stage = Make<UIStageCompletePopup>(PopupID::StageCompleted);
    auto over = Make<UIGameOverPopup>(PopupID::GameOver);
    TalentAttributes talent;
    talent.Name = "Sharp Claws";
    struct Case {
        const char* name;
        bool gameOver;
        bool talent;
        bool touched;
        float closesAfter;
    };
    const Case cases[] = {
        {"stage, untouched", false, false, false, 3.0f},
        {"stage, touched", false, false, true, 0.5f},
        {"stage with talent, untouched", false, true, false, 5.0f},
        {"stage with talent, touched", false, true, true, 1.5f},
        {"game over, untouched", true, false, false, 3.0f},
        {"game over, touched", true, false, true, 0.5f},
    };
    // The closing time is found by counting frames, so it is only as exact as this step.
    constexpr float kFrame = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIPopupView& view = c.gameOver ? static_cast<UIPopupView&>(*over) : *stage;
        int closes = 0;
        // The two views each have a close event of their own, so the case picks the one to listen
        // to.
        Event& close = c.gameOver ? over->CloseEvent : stage->CloseEvent;
        // The counter belongs to this pass while the event lives on, so the handler is removed by
        // the same token at the end of the pass.
        close.Add(Event::Action::WithToken(&closes, [&] { ++closes; }));
        data.ui.stageCompleteUIData = {4, VorlLib::BigInt(12), c.talent ? &talent : nullptr};
        data.ui.currentPopUp = PopupID::None;
        switcher.Step();
        switcher.Step();
        Open(c.gameOver ? PopupID::GameOver : PopupID::StageCompleted, view);
        if (!c.gameOver) {
            EXPECT_EQ(stage->StageCompleteText()->text, "Stage 4 Complete!");
            EXPECT_EQ(stage->TalentReward().Root()->active, c.talent);
            EXPECT_EQ(stage->BoltsReward().RewardType()->text, "Bolts");
            EXPECT_EQ(stage->BoltsReward().RewardValue()->text, "12");
        }
        // The touch comes right after opening, well before the shortest time, so the popup has to
        // wait for that time and not close at once.
        if (c.touched) {
            Press(view);
        }
        float shown = 0.0f;
        // The limit ends the loop for a popup that never closes; the checks below then fail
        // instead of the test hanging.
        while (closes == 0 && shown < 10.0f) {
            view.Step(kFrame);
            shown += kFrame;
        }
        // The tolerance is 0.125 seconds. It covers the rounding to whole frames and the short
        // frame Open has already run, which is not in the sum.
        EXPECT_NEAR(shown, c.closesAfter, 2.5f * kFrame);
        // Another 5 seconds with the popup still open: a view that repeated its close would push
        // the count above 1.
        for (int i = 0; i < 100; ++i) {
            view.Step(kFrame);
        }
        EXPECT_EQ(closes, 1);
        close.Remove(Event::Action::WithToken(&closes, [] {}));
    }
    // Six cases with one close each. The touches add nothing, so a press on the popup is not
    // itself a confirm.
    EXPECT_EQ(confirms, 6) << "each close is the switcher's confirm";
}

// Without an unlocked upgrade the stage complete popup lays out only what it shows: the Bolts
// line moves up where the upgrade line would be, and the panel closes up around it with the
// same spacing as with the upgrade.
TEST_F(PopupViews, StageCompleteLaysOutOnlyTheLinesItShows) {
    auto view = Make<UIStageCompletePopup>(PopupID::StageCompleted);
    TalentAttributes talent;
    talent.Name = "Sharp Claws";
    // Gaps between neighbouring lines rather than positions, since the lines themselves move when
    // the panel changes its height.
    struct Layout {
        float titleToFirstLine;
        float lastLineToTap;
        float tapToBottom;
        float panelHeight;
    };
    auto layout = [&](bool withTalent) {
        // Starts from an empty record, so nothing is carried over from the previous layout.
        data.ui.stageCompleteUIData = {};
        data.ui.stageCompleteUIData.stageNumber = 4;
        data.ui.stageCompleteUIData.bolts = VorlLib::BigInt(12);
        data.ui.stageCompleteUIData.talent = withTalent ? &talent : nullptr;
        data.ui.currentPopUp = PopupID::None;
        switcher.Step();
        switcher.Step();
        Open(PopupID::StageCompleted, *view);
        // Open may have shown or hidden the upgrade line, so the rectangles are valid only after a
        // new layout.
        canvas.Layout();
        auto rect = [&](const char* name) { return view->Root()->Find(name)->WorldRect(); };
        // The first line is the upgrade if there is one, otherwise the Bolts. The gap below the
        // title is thus measured to whichever line really comes first.
        const engine::ui::Rect first = rect(withTalent ? "TalentReward" : "BoltsReward");
        const engine::ui::Rect last = rect("BoltsReward");
        const engine::ui::Rect tap = rect("TapText");
        const engine::ui::Rect panel = rect("Panel");
        EXPECT_EQ(Active(*view, "TalentReward"), withTalent);
        EXPECT_TRUE(Active(*view, "BoltsReward"));
        return Layout{first.Top() - rect("StageCompleteText").Bottom(), tap.Top() - last.Bottom(),
                      panel.Bottom() - tap.Bottom(), panel.height};
    };
    // The panel sits centred on a scaled canvas: positions agree to a hundredth of a unit.
    constexpr float kSame = 0.01f;
    // The order matters: the same view first shows the upgrade, then hides it, then shows it
    // again, which proves that closing up the panel can be undone.
    const Layout with = layout(true);
    const Layout without = layout(false);
    EXPECT_NEAR(without.titleToFirstLine, with.titleToFirstLine, kSame);
    EXPECT_NEAR(without.lastLineToTap, with.lastLineToTap, kSame);
    EXPECT_NEAR(without.tapToBottom, with.tapToBottom, kSame);
    // The gaps alone would also match if the panel kept its size and its content were shifted
    // wrongly; the lower height shows that the line's space is gone.
    EXPECT_LT(without.panelHeight, with.panelHeight);
    // And back: a later popup with an upgrade has its line again.
    const Layout again = layout(true);
    EXPECT_NEAR(again.panelHeight, with.panelHeight, kSame);
    EXPECT_NEAR(again.lastLineToTap, with.lastLineToTap, kSame);
}

TEST_F(PopupViews, PrestigeShowsTheHeadStartOnTheOpenBattleSlots) {
    auto view = Make<UIPrestigePopup>(PopupID::Prestige);
    bool videoReady = false;
    // The view asks through this callback, which reads the local by reference, so setting
    // videoReady later is enough to change the answer.
    view->VideoIsReady = [&] { return videoReady; };
    // Two open battle slots and a locked one, in the order of the previews checked below.
    for (bool unlocked : {true, true, false}) {
        State::MergeGrid::Slot slot;
        slot.type = State::MergeGrid::Slot::Type::Spawn;
        slot.isUnlocked = unlocked;
        data.state.mergeGrid.slots.push_back(slot);
    }
    // One level per battle slot: the first shows 5, the second has none, and the 3 of the locked
    // third slot must not appear.
    data.ui.prestigePopupUIData.jellyLevels = {5, 0, 3};
    data.ui.prestigePopupUIData.gold = VorlLib::BigInt(777);
    data.ui.prestigePopupUIData.stage = 3;
    data.ui.prestigePopupUIData.encounter = 2;
    // Keeps each answer in order, true for the head start and false for the plain prestige.
    std::vector<bool> answers;
    data.ui.prestigePopupUIData.ExecutePrestige->Add(EventWithData<bool>::Action::WithToken(
        &answers, [&](const bool& headStart) { answers.push_back(headStart); }));
    Open(PopupID::Prestige, *view);

    EXPECT_EQ(view->StageText()->text, "Stage 3-2");
    EXPECT_EQ(view->GoldText()->text, "777");
    const auto& p = view->Previews();
    EXPECT_TRUE(p[0].unlocked);
    EXPECT_EQ(p[0].jellyLevel, 5);
    EXPECT_TRUE(p[1].unlocked);
    EXPECT_EQ(p[1].jellyLevel, 0) << "an open slot without a head-start Jelly stays empty";
    EXPECT_FALSE(p[2].unlocked) << "a locked battle slot shows locked, whatever the level";
    EXPECT_EQ(p[2].jellyLevel, 0);

    Press(*view, "HeadStartButton");
    EXPECT_TRUE(answers.empty()) << "no video: the head start cannot be chosen";
    // One press gives two results: the event carries false, and the switcher, which listens to the
    // same event, raises the confirm.
    Press(*view, "PrestigeButton");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(confirms, 1);
    Press(*view, "CancelButton");
    EXPECT_EQ(cancels, 1);

    videoReady = true;
    data.ui.currentPopUp = PopupID::None;
    switcher.Step();
    switcher.Step();
    Open(PopupID::Prestige, *view);
    Press(*view, "HeadStartButton");
    // The first answer is still in the list; the second showing adds the true.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// Each answer is told what it gives: both pay the Bolts, the plain prestige starts the new run
// at Stage 1-1, and only the head start (with a video) starts it further ahead.
TEST_F(PopupViews, PrestigeSaysWhatEachAnswerGives) {
    auto view = Make<UIPrestigePopup>(PopupID::Prestige);
    view->VideoIsReady = [] { return true; };
    // The Bolts come from a different record than the head start's gold, stage and Jellies, so
    // both have to be filled.
    data.ui.prestigeUIData.bolts = VorlLib::BigInt(23);
    data.ui.prestigePopupUIData.jellyLevels = {6, 6, 6};
    data.ui.prestigePopupUIData.gold = VorlLib::BigInt(6000);
    data.ui.prestigePopupUIData.stage = 2;
    data.ui.prestigePopupUIData.encounter = 5;
    Open(PopupID::Prestige, *view);

    EXPECT_EQ(view->BoltsText()->text, "A prestige pays 23 Bolts");
    EXPECT_EQ(view->PlainStartText()->text, "Prestige: start again at Stage 1-1");
    EXPECT_EQ(view->StageText()->text, "Stage 2-5");
    // The head start's stage, gold and Jellies stand in the head start's own box, under its
    // caption; nothing outside the box promises a start further on.
    canvas.Layout();
    engine::ui::Node* box = view->Root()->Find("HeadStart");
    ASSERT_NE(box, nullptr);
    for (const FancyText* inside : {view->StageText(), view->GoldText()}) {
        // The search starts at the box, so finding the very same node proves that it lies
        // somewhere beneath it.
        EXPECT_EQ(box->Find(inside->name), inside) << inside->name;
    }
    auto* caption = dynamic_cast<FancyText*>(box->Find("HeadStartCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->text.find("video"), std::string::npos);
    // In canvas units, while the draw commands are in screen pixels; their centres are divided by
    // the scale before the two are compared.
    const engine::ui::Rect area = box->WorldRect();
    engine::DrawList list;
    canvas.Draw(list);
    const float scale = canvas.Scale();
    int drawn = 0;
    for (const auto& c : list.Commands()) {
        // Looks at each drawn text that names the head start's stage, whichever node it comes
        // from, so a second mention elsewhere in the popup is caught too.
        if (c.kind != engine::DrawKind::Text || c.text.find("Stage 2-5") == std::string::npos) {
            continue;
        }
        ++drawn;
        const engine::ui::Vec2 centre{(c.rect.x + c.rect.width * 0.5f) / scale,
                                      (c.rect.y + c.rect.height * 0.5f) / scale};
        EXPECT_TRUE(area.Contains(centre)) << c.text << " is drawn outside the head start";
    }
    // Without this the loop would also pass if the stage were not drawn at all.
    EXPECT_GE(drawn, 1);
}

TEST_F(PopupViews, UpgradeCardShowsBothCardsAndAnswersBothWays) {
    auto view = Make<UIUpgradeCardPopup>(PopupID::UpgradeCard);
    view->VideoIsReady = [] { return true; };
    MergeCardDefinition oldCard{"Jelly_3", "", "Puddle", ""};
    MergeCardDefinition newCard{"Jelly_4", "", "Bubble", ""};
    // Old card and level stand beside the new ones, so swapped fields would show in the four texts
    // below.
    data.ui.upgradeCardUIData = {&oldCard, &newCard, 3, 4};
    Open(PopupID::UpgradeCard, *view);
    EXPECT_EQ(view->OldLevelText()->text, "Level 3");
    EXPECT_EQ(view->NewLevelText()->text, "Level 4");
    EXPECT_EQ(view->OldNameText()->text, "Puddle");
    EXPECT_EQ(view->NewNameText()->text, "Bubble");
    // Both answers fit in one showing, because the confirm leaves the current id as it is and the
    // popup stays open for the second press.
    Press(*view, "AdButton");
    Press(*view, "CloseButton");
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace VorlApp
