#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/Application.h"
#include "art/BattleAreaView.h"
#include "art/BattleSnapshotReader.h"
#include "balancing/Balancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "core/GameData.h"
#include "engine/DataFolder.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/HeadlessGame.h"
#include "mergegrid/MergeGridController.h"
#include "mergegrid/MergeGridView.h"
#include "platform/LocalNotificationService.h"
#include "ui/BattleScreen.h"
#include "ui/BattleScreenFixture.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

namespace fs = std::filesystem;

// The shipped game on the saved grid of the desktop fixture (three Jellies on the battle
// slots, the Zap unlocked), with the battle screen in the battle scene as the desktop game puts
// it, stepped until a wave of Bots stands in the fight.
class BattleScreenLive : public BattleScreenFixture {
protected:
    BattleScreenLive() : BattleScreenFixture("brume-battle-live") {}

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartOn(FixtureSave())); }

    BattleManager* Manager() const {
        return screen->Battle() != nullptr ? screen->Battle()->Manager() : nullptr;
    }

    // A living Bot standing on its slot (its march done), or null.
    const Unit* StandingBot() const {
        BattleManager* manager = Manager();
        if (manager == nullptr ||
            manager->GetState() != BattleManager::State::Battle_PlayEncounter) {
            return nullptr;
        }
        for (const Unit* unit : manager->Units()) {
            if (unit->InitialFaction() == UnitFaction::Enemy && unit->IsAlive()) {
                return unit;
            }
        }
        return nullptr;
    }
};

TEST_F(BattleScreenLive, TheUnitsOfTheRunningBattleAreDrawnWhereTheyStand) {
    ASSERT_TRUE(game->Runner().RunUntil([&] { return StandingBot() != nullptr; }, 1200));
    game->Step();
    const BattleAreaView& area = *screen->BattleArea();
    ASSERT_TRUE(area.live.has_value());
    const BattleSnapshot& live = *area.live;
    BattleManager* manager = Manager();
    ASSERT_EQ(live.fighters.size(), manager->Units().size());
    int jellies = 0;
    int bots = 0;
    for (const auto& f : live.fighters) {
        (f.enemy ? bots : jellies) += 1;
        EXPECT_EQ(f.enemy, f.type != UnitType::Jelly);
    }
    EXPECT_EQ(jellies, 3);
    EXPECT_GT(bots, 0);

    // Each unit's picture is drawn inside its box: Jellies on the left half, Bots on the right.
    engine::DrawList list;
    screen->Canvas().Draw(list);
    const engine::ui::Rect& rect = screen->BattleArea()->WorldRect();
    for (const auto& f : live.fighters) {
        engine::ui::Rect box = BattleAreaView::FighterBox(rect, live, f);
        EXPECT_EQ(box.Center().x < rect.Center().x, !f.enemy);
        int inside = 0;
        for (const auto& c : list.Commands()) {
            engine::ui::Vec2 at = c.points.empty() ? c.rect.Center() : c.points.front();
            inside += box.Contains(at) ? 1 : 0;
        }
        EXPECT_GT(inside, 5) << "fighter of type " << static_cast<int>(f.type);
    }
}

TEST_F(BattleScreenLive, PressingABotFiresTheZapAtIt) {
    ASSERT_TRUE(game->Runner().RunUntil([&] { return StandingBot() != nullptr; }, 1200));
    game->Step();
    std::vector<engine::Vector2> zaps;
    game->Data().ui.zapData.ExecuteZap->Add(EventWithData<engine::Vector2>::Action::WithToken(
        &zaps, [&](const engine::Vector2& at) { zaps.push_back(at); }));
    Player& player = game->Data().player;
    player.unlockedFeatures =
        static_cast<Player::UnlockedFeatures>(static_cast<int32_t>(player.unlockedFeatures) |
                                              static_cast<int32_t>(Player::UnlockedFeatures::Zap));
    // Copies: the screen draws a fresh picture every frame.
    const BattleSnapshot live = *screen->BattleArea()->live;
    std::optional<BattleSnapshot::Fighter> bot;
    for (const auto& f : live.fighters) {
        if (f.enemy && f.health > 0.0f) {
            bot = f;
        }
    }
    ASSERT_TRUE(bot.has_value());
    engine::ui::Rect box =
        BattleAreaView::FighterBox(screen->BattleArea()->WorldRect(), live, *bot);
    engine::ui::Vec2 at = box.Center() * screen->Canvas().Scale();
    events.PointerDown(0, at);
    ASSERT_TRUE(game->Runner().RunUntil([&] { return !zaps.empty(); }, 120));
    events.PointerUp(0, at);
    game->Data().ui.zapData.ExecuteZap->Remove(
        EventWithData<engine::Vector2>::Action::WithToken(&zaps, [](const engine::Vector2&) {}));

    // Through the battle's own camera the press lands on the Bot's body.
    const BattleCamera* camera = screen->Battle()->UnitCamera;
    ASSERT_NE(camera, nullptr);
    engine::Vector3 aim = camera->ViewportToBattlefield(zaps.front());
    EXPECT_NEAR(aim.x, bot->position.x, 0.05f);
    EXPECT_GT(aim.x, 0.0f);
}

// The battle's effects glow where they play, each drawn as its kind: a defeated Bot bursts and
// drops its gold.
TEST_F(BattleScreenLive, EffectsOfTheBattleAreShownAsTheirKind) {
    auto shows = [&](BattleSnapshot::Glow::Kind kind) {
        const auto& live = screen->BattleArea()->live;
        if (!live) {
            return false;
        }
        for (const auto& g : live->glows) {
            if (g.kind == kind && g.strength > 0.0f) {
                return true;
            }
        }
        return false;
    };
    using Kind = BattleSnapshot::Glow::Kind;
    ASSERT_TRUE(game->Runner().RunUntil([&] { return shows(Kind::GoldDrop); }, 1800));
    const auto& glows = screen->BattleArea()->live->glows;
    for (const auto& g : glows) {
        EXPECT_NE(g.kind, Kind::Other) << "every effect of the battle scene is known by name";
        if (g.kind == Kind::GoldDrop) {
            EXPECT_GT(g.position.x, 0.0f) << "gold drops where the Bots stand";
        }
    }
    EXPECT_EQ(BattleSnapshotReader::KindOf("Vfx_SomethingZap", {}), Kind::Zap);
    EXPECT_EQ(BattleSnapshotReader::KindOf("Sparkles", {}), Kind::Other);
}

TEST_F(BattleScreenLive, KnockedOutJelliesLieOnTheirFormationAfterLeavingTheFight) {
    ASSERT_TRUE(game->Runner().RunUntil([&] { return Manager() != nullptr; }, 600));
    for (auto& slot : game->Data().player.mergeGrid.spawnSlots) {
        slot.currentHp = VorlLib::BigInt(0);
    }
    game->Data().state.mergeGrid.DataChanged->Raise();
    auto jellyUnits = [&] {
        int n = 0;
        for (const Unit* unit : Manager()->Units()) {
            n += unit->InitialFaction() == UnitFaction::Player ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(
        game->Runner().RunUntil([&] { return Manager() != nullptr && jellyUnits() == 0; }, 600));
    game->Step();
    const BattleSnapshot& live = *screen->BattleArea()->live;
    int knockedOut = 0;
    for (const auto& f : live.fighters) {
        if (!f.enemy) {
            EXPECT_TRUE(f.knockedOut);
            EXPECT_LT(f.position.x, 0.0f) << "on the Jellies' side";
            ++knockedOut;
        }
    }
    EXPECT_EQ(knockedOut, 3);
}

// The battle hands each number to the HUD's texts once, when it shows it: a frame in which the
// battle does not step (a paused game) floats nothing new, and the texts rise, fade and free
// themselves for the next numbers.
TEST_F(BattleScreenLive, FloatingNumbersAreShownOncePerBattleStepAndFreedAfterTheirRise) {
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return Manager() != nullptr && !Manager()->BattleTexts().empty(); }, 1800));
    const BattleTextManager& texts = screen->BattleTexts();
    ASSERT_GT(texts.ActiveCount(), 0u);
    bool shownNow = false;
    for (const auto& t : texts.Texts()) {
        shownNow |= t->IsActive() && t->Text()->text == Manager()->BattleTexts().back().text;
    }
    EXPECT_TRUE(shownNow);
    // Every number the battle shows reaches the HUD exactly once.
    const int shownBefore = Manager()->NumBattleTextsShown();
    const long takenBefore = texts.ShownCount();
    const std::size_t made = texts.Texts().size();
    // A long fight reuses its texts: far more numbers than texts ever made.
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] { return Manager() != nullptr && Manager()->NumBattleTextsShown() > shownBefore + 60; },
        3600));
    EXPECT_EQ(texts.ShownCount() - takenBefore, Manager()->NumBattleTextsShown() - shownBefore);
    EXPECT_LT(texts.Texts().size(), made + 60);
    EXPECT_LE(texts.Texts().size(), BattleTextManager::kMaxTexts);
}

// Every unit of the running fight has its bar over its picture; the HUD's switch hides the bars,
// the numbers and the top bar together and brings them back.
TEST_F(BattleScreenLive, EveryFighterHasItsBarOverItAndTheHudSwitchHidesTheHud) {
    ASSERT_TRUE(game->Runner().RunUntil([&] { return StandingBot() != nullptr; }, 1200));
    game->Step();
    const HealthBarManager& bars = screen->HealthBars();
    const BattleSnapshot& live = *screen->BattleArea()->live;
    const engine::ui::Rect area = screen->BattleArea()->WorldRect();
    int checked = 0;
    for (const Unit* unit : Manager()->Units()) {
        if (unit->InitialFaction() == UnitFaction::Enemy && !unit->IsAlive()) {
            continue;
        }
        const UnitHealthBar* bar = bars.BarOf(*unit);
        ASSERT_NE(bar, nullptr);
        for (const auto& f : live.fighters) {
            if (f.position.x == unit->PelvisPosition().x &&
                f.position.z == unit->PelvisPosition().z) {
                const engine::ui::Rect box = BattleAreaView::FighterBox(area, live, f);
                const engine::ui::Rect rect = bar->Root()->WorldRect();
                EXPECT_NEAR(rect.Center().x, box.Center().x, 1.0f);
                // Over the drawn body: within the picture's upper half, not floating above it.
                EXPECT_LE(rect.Bottom(), box.Center().y);
                EXPECT_GT(rect.Bottom(), box.y - 6.0f);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 4);
    EXPECT_LE(bars.MadeCount(), Manager()->Units().size() + 1);

    auto barCommands = [&] {
        engine::DrawList list;
        screen->Canvas().Draw(list);
        int n = 0;
        const float scale = screen->Canvas().Scale();
        for (const auto& c : list.Commands()) {
            const engine::ui::Vec2 at = c.rect.Center() * (1.0f / scale);
            n += area.Contains(at) && c.kind == engine::DrawKind::FillRect &&
                         (c.color == bars.Bars().front()->FriendlyFillColor ||
                          c.color == bars.Bars().front()->EnemyFillColor)
                     ? 1
                     : 0;
        }
        return n;
    };
    EXPECT_GE(barCommands(), checked);
    game->Data().ui.battle.hudIsVisible = false;
    game->Step();
    EXPECT_FALSE(screen->Hud().IsVisible());
    EXPECT_EQ(barCommands(), 0);
    const engine::ui::Node* layer = bars.Node()->Parent();
    EXPECT_FLOAT_EQ(layer->alpha, 0.0f);
    EXPECT_FALSE(layer->interactable);
    EXPECT_FALSE(layer->blocksRaycasts);
    game->Data().ui.battle.hudIsVisible = true;
    game->Step();
    EXPECT_FLOAT_EQ(layer->alpha, 1.0f);
    EXPECT_GT(barCommands(), 0);
}

// A defeated Bot's gold floats up where it fell, in the gold colours.
TEST_F(BattleScreenLive, ADefeatedBotsGoldFloatsUpAsACollectText) {
    const BattleTextManager& texts = screen->BattleTexts();
    auto goldText = [&]() -> const BattleText* {
        for (const auto& t : texts.Texts()) {
            if (t->IsActive() && t->GetType() == BattleText::Type::Collect) {
                return t.get();
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(game->Runner().RunUntil([&] { return goldText() != nullptr; }, 2400));
    const BattleText* gold = goldText();
    EXPECT_EQ(gold->Text()->text.front(), '+');
    EXPECT_EQ(gold->Text()->style.gradient, screen->BattleTexts().goldColor);
    EXPECT_GT(gold->Text()->WorldRect().Center().x, screen->BattleArea()->WorldRect().Center().x)
        << "over the Bots' side";
}

// A defeated Bot's gold is paid at once (the save never waits for a coin) and shows up on the
// counter when its coin lands there: a press near the coin sends it off, a coin left alone
// goes by itself, and each coin's gold reaches the counter once.
TEST_F(BattleScreenLive, ABotsCoinsCarryItsGoldToTheCounterByTapAndByTime) {
    const Player& player = game->Data().player;
    CoinPickups& coins = screen->Coins();
    VorlLib::BigInt before = player.currencies.gold;
    ASSERT_TRUE(game->Runner().RunUntil(
        [&] {
            if (!coins.Coins().empty()) {
                return true;
            }
            before = player.currencies.gold;
            return false;
        },
        2400));
    ASSERT_FALSE(coins.Coins().empty());
    const CoinPickups::Coin first = coins.Coins().front();
    EXPECT_EQ(player.currencies.gold, before + coins.GoldOnTheWay())
        << "paid once, when the Bot fell";
    EXPECT_EQ(screen->Gold().Shown(), before.ToString()) << "the counter waits for the coin";
    EXPECT_GT(first.position.x, 0.0f) << "it lies where the Bots fell";

    // A press on the fight near the coin sends it to the counter.
    const engine::ui::Rect area = screen->BattleArea()->WorldRect();
    const BattleSnapshot live = *screen->BattleArea()->live;
    const engine::ui::Vec2 at = BattleAreaView::FieldToArea(area, live, first.position);
    events.PointerDown(0, at * screen->Canvas().Scale());
    game->Step();
    events.PointerUp(0, at * screen->Canvas().Scale());
    ASSERT_FALSE(coins.Coins().empty());
    EXPECT_EQ(coins.Coins().front().id, first.id);
    EXPECT_EQ(coins.Coins().front().state, CoinPickups::State::Flying);
    const int arrivedBefore = coins.NumArrived();
    const VorlLib::BigInt goldArrived = coins.GoldArrived();
    auto firstIsLying = [&] {
        for (const auto& coin : coins.Coins()) {
            if (coin.id == first.id) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(game->Runner().RunUntil([&] { return !firstIsLying(); },
                                        static_cast<int>(CoinPickups::kFlightSeconds * 60) + 10));
    EXPECT_GE(coins.GoldArrived(), goldArrived + first.gold);

    // The next coins go by themselves; with none on the way the counter shows the gold.
    ASSERT_TRUE(
        game->Runner().RunUntil([&] { return coins.NumArrived() >= arrivedBefore + 3; }, 3600));
    ASSERT_TRUE(game->Runner().RunUntil([&] { return coins.Coins().empty(); }, 600));
    game->Step();
    if (coins.Coins().empty()) {
        EXPECT_EQ(screen->Gold().Shown(), player.currencies.gold.ToString());
    }
}

// The Jellies' cards on the battle slots show their health with the same bar as the fight: it
// comes up at the slot's health at once and animates when the health changes.
TEST_F(BattleScreenLive, TheBattleSlotsCardsShowTheirJelliesHealthWithTheHudsBar) {
    ASSERT_TRUE(game->Runner().RunUntil([&] { return StandingBot() != nullptr; }, 1200));
    game->Step();
    int shown = 0;
    for (const auto& slot : screen->GridView().Slots()) {
        const auto* data = slot->SlotData();
        if (data == nullptr || data->saved == nullptr ||
            data->type != State::MergeGrid::Slot::Type::Spawn ||
            data->saved->content != Player::MergeGrid::ContentType::Jelly) {
            continue;
        }
        auto* bar = dynamic_cast<UnitHealthBar*>(slot->UIMergeCard->HealthBarView());
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->IsActive());
        const double ratio =
            VorlLib::BigInt::Divide(data->saved->currentHp, data->saved->maxHp).ToDouble();
        EXPECT_NEAR(bar->FancyBar->Value(), ratio, 1e-3);
        EXPECT_EQ(bar->Fill->color, bar->FriendlyFillColor);
        ++shown;
    }
    EXPECT_EQ(shown, 3);
    // Half the health gone: the bar's target drops at once and its shown value follows.
    auto& first = game->Data().player.mergeGrid.spawnSlots.front();
    const VorlLib::BigInt half = first.maxHp * 0.5f;
    first.currentHp = half;
    for (const auto& slot : screen->GridView().Slots()) {
        const auto* data = slot->SlotData();
        if (data != nullptr && data->saved == &first) {
            // The battle writes its own health back into the slot every frame; the card shows
            // whatever the slot holds when it is drawn.
            slot->UIMergeCard->UpdateFromSlot(data);
            auto* bar = dynamic_cast<UnitHealthBar*>(slot->UIMergeCard->HealthBarView());
            ASSERT_NE(bar, nullptr);
            bar->Update(0.0f);
            EXPECT_NEAR(bar->FancyBar->Value(), 0.5f, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace VorlApp
