/*
 * Builds the battle canvas once, then copies the game's state into it on every Update. The fight
 * is read into a snapshot that the battle area draws, and the same snapshot serves the health
 * bars, the floating texts and the aiming of a press. The battle controller is looked up while the
 * area is updated and shared through one handle, which can be empty at any time, so its users test
 * it. The coin pickups are lent to the current battle manager by pointer and have to be taken back
 * when the manager changes or the screen goes.
 */
#include "ui/BattleScreen.h"

#include <algorithm>
#include <string>

#include "app/AudioSink.h"
#include "app/GameEvent.h"
#include "art/BattleAreaView.h"
#include "art/OutlinedText.h"
#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/UnitBalancing.h"
#include "battle/BattleCamera.h"
#include "battle/BattleController.h"
#include "battle/BattleManager.h"
#include "battle/Unit.h"
#include "battle/UnitAttributes.h"
#include "core/GameData.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mergegrid/MergeGridController.h"
#include "mergegrid/MergeGridView.h"
#include "presentation/CameraSwitcher.h"
#include "ui/UIButtonBar.h"
#include "ui/UILowHealthGlow.h"

namespace VorlApp {

namespace {

using engine::Color;
using ContentType = Player::MergeGrid::ContentType;

// The page bar's strip at the bottom of the window stays clear of the grid.
constexpr float kPageBarHeight = UIButtonBar::kHeight;

// Cards a little smaller than the grid's own defaults, so that the spawn row and three rows of
// the reserve fit between the battle and the page bar.
MergeGridView::Layout GridLayout() {
    MergeGridView::Layout layout;
    layout.spawnCard = {90.0f, 88.0f};
    layout.regularCard = {108.0f, 98.0f};
    layout.spacing = {8.0f, 8.0f};
    return layout;
}

// The Bots waiting for the fight, by stage: the mix grows with the stage, a boss every fifth.
std::vector<UnitType> WaitingBots(int stageIndex) {
    std::vector<UnitType> bots = {UnitType::Robot_Assault, UnitType::Robot_Assault};
    // The index counts from zero, so 4, 9 and 14 are boss stages; they return here, before the
    // additions below.
    if (stageIndex % 5 == 4) {
        return {UnitType::Robot_Boss_1, UnitType::Robot_Assault};
    }
    if (stageIndex >= 1) {
        bots.push_back(UnitType::Robot_Area);
    }
    if (stageIndex >= 2) {
        // Replaces a Bot instead of adding one: index 1 gives Assault, Assault, Area, and index 2
        // gives Heavy, Assault, Area.
        bots[0] = UnitType::Robot_Heavy;
    }
    return bots;
}

}  // namespace

// The grid is kept by address and has to outlive the screen. The canvas exists from here on, but
// stays empty until Awake.
BattleScreen::BattleScreen(GameData& gameData, MergeGridController& grid)
    : _gameData(gameData), _canvas(std::make_unique<engine::ui::Canvas>("Battle")), _grid(&grid) {}

BattleScreen::~BattleScreen() {
    // The manager may outlive the screen, so the borrowed pointer is withdrawn. It is cleared only
    // while it still points at these coins, to leave another owner's pointer alone.
    if (BattleManager* bound = _coinsBattle.Get();
        bound != nullptr && bound->Context().coins == &_coins) {
        bound->Context().coins = nullptr;
    }
    // The views go before the canvas they hang in.
    _gridView.reset();
}

void BattleScreen::Awake() {
    Build();
}

// Has to run before the first Update, which uses the grid view and the low-health glow without a
// null check. Later siblings draw over earlier ones, so the order of creation is also the order of
// the layers.
void BattleScreen::Build() {
    using engine::ui::Image;
    using engine::ui::Node;
    engine::ui::Canvas& canvas = *_canvas;

    auto* background = canvas.CreateChild<Image>("Background");
    background->SetStretch();
    background->gradient =
        engine::ColorGradient::Vertical(Color::FromHex(0x3A2C63FF), Color::FromHex(0x231A40FF));
    background->raycastTarget = false;

    _battleArea = canvas.CreateChild<BattleAreaView>();
    _battleArea->anchorMin = {0.0f, 0.0f};
    _battleArea->anchorMax = {1.0f, 0.0f};
    _battleArea->pivot = {0.5f, 0.0f};
    _battleArea->sizeDelta = {0.0f, kBattleHeight};
    _battleArea->raycastTarget = true;

    auto* panel = canvas.CreateChild<Image>("GridPanel");
    // The bottom margin is 6 less than the page bar's height, so the panel reaches 6 units into
    // that strip.
    panel->SetStretch(0, BattleScreen::kGridTop, 0, kPageBarHeight - 6.0f);
    panel->cornerRadius = 24;
    panel->gradient =
        engine::ColorGradient::Vertical(Color::FromHex(0x4B3B7EFF), Color::FromHex(0x2A2050FF));
    panel->outlineThickness = 3;
    panel->outlineColor = Color::FromHex(0x6F5BB0FF);
    panel->raycastTarget = false;

    auto* hint = panel->CreateChild<OutlinedText>("Hint", "FIGHTERS");
    hint->anchorMin = {0.0f, 0.0f};
    hint->anchorMax = {1.0f, 0.0f};
    hint->pivot = {0.5f, 0.0f};
    // The anchors span the panel's width, so a negative size is an inset: 14 units on either side,
    // the same as the grid's side margins.
    hint->sizeDelta = {-28.0f, 20.0f};
    hint->anchoredPosition = {0.0f, 6.0f};
    hint->style.fontSize = 14;
    hint->style.color = Color::FromHex(0xCFC2FFFF);
    hint->style.align = engine::TextAlign::Left;
    hint->outlineWidth = 1.0f;
    _hintText = hint;

    auto* reserve = panel->CreateChild<OutlinedText>("Reserve", "RESERVE");
    reserve->anchorMin = {0.0f, 0.0f};
    reserve->anchorMax = {1.0f, 0.0f};
    reserve->pivot = {0.5f, 0.0f};
    reserve->sizeDelta = {-28.0f, 20.0f};
    reserve->anchoredPosition = {0.0f, 116.0f};
    reserve->style = hint->style;
    reserve->outlineWidth = 1.0f;

    auto* grid = panel->CreateChild<Node>("Grid");
    grid->SetStretch(14, 26, 14, 8);

    auto* top = canvas.CreateChild<Node>("TopBar");
    _topBar = top;
    top->SetStretch();
    // This node covers the whole canvas; if it blocked the pointer, presses would not reach the
    // fight and the cards beneath it.
    top->blocksRaycasts = false;
    _gold.Build(*top, {14, 14}, {176, 42});
    _stage.Build(*top, {-14, 14}, {150, 46});
    _bolts.Build(*top, {198, 14}, {150, 42}, ArtImage::Kind::Bolt);
    _levelXp.Build(*top, {14, 62}, {176, 28});
    // Under the level bar, over the quest: the running ad boost's time.
    _adBoost.Build(*top, {14, 98}, {150, 28});
    // Under the counters, centred over the fight, clear of the stage counter.
    _bossBar.Build(*_battleArea, {0.0f, 100.0f}, {300.0f, 26.0f}, true);
    _lowHealth = _battleArea->CreateChild<UILowHealthGlow>();
    _lowHealth->SetStretch();
    _zap.Build(*_battleArea, *_battleArea);
    _zap.ToViewport = [this](engine::ui::Vec2 p) {
        // A press on the fight also picks up the coins lying near it.
        if (_battleArea != nullptr && _battleArea->live) {
            // The conversion needs the layout of a live fight, so without one the press picks up
            // no coins.
            const engine::Vector3 field =
                BattleAreaView::AreaToField(_battleArea->WorldRect(), *_battleArea->live, p);
            _coins.CollectNear(field, kCoinTapRadius);
        }
        return BattleViewportAt(p);
    };
    BuildGems(*top);
    BuildZapButton();
    BuildPauseButton(canvas);

    // The card under the finger draws over everything, the top bar included.
    auto* dragLayer = canvas.CreateChild<Node>("DragLayer");
    dragLayer->SetStretch();

    _gridView = std::make_unique<MergeGridView>(*_grid, _gameData);
    _gridView->Attach(*grid, *dragLayer, _battleArea, _canvas.get(), GridLayout());
    // Comes last because it needs the boss bar, the top bar, both buttons and the grid view made
    // above.
    BuildHud();
}

void BattleScreen::BuildHud() {
    auto* layer = _battleArea->CreateChild<engine::ui::Node>("BattleHUD");
    layer->SetStretch();
    layer->blocksRaycasts = false;
    // Over the fight, under the boss bar, the low-health glow and the Zap meter.
    layer->SetAsFirstSibling();
    _healthBars.Build(*layer);
    _healthBars.HudBossHealthBar = &_bossBar;
    // Bars and texts keep the address of one shared mapping, which UpdateHud refreshes each frame
    // before they use it.
    _healthBars.SetCamera(&_worldToUi);
    _battleTexts.Build(*layer);
    _battleTexts.SetCamera(&_worldToUi);
    // The boss bar hides by its own alpha: it joins the layer, whose alpha the switch sets.
    if (_bossBar.Root() != nullptr) {
        // The layer is stretched over the same battle area, so the bar keeps its place after the
        // move.
        layer->AddChild(_bossBar.Root()->Detach());
    }
    // Govern records the pointer flags as they are now. The layer and the top bar already let the
    // pointer through, and so they still do whenever the HUD is shown again.
    _hud.Govern(layer);
    _hud.Govern(_topBar);
    _hud.Govern(_pauseButton);
    _hud.Govern(_zapButton.Button());
    // The cards show their Jelly's health with the same bar as the fight does.
    _gridView->SetHealthBarFactory([](engine::ui::Node& strip) -> std::unique_ptr<CardHealthBar> {
        auto bar = std::make_unique<UnitHealthBar>();
        bar->Build(strip, {0.0f, 0.0f}, {strip.sizeDelta.x, strip.sizeDelta.y}, false);
        // Built at the strip's present size, then stretched so that it follows the strip. The
        // caller receives ownership of a bar that is still inactive.
        bar->Root()->SetStretch();
        bar->SetFaction(UnitFaction::Player);
        bar->Deactivate();
        return bar;
    });
}

void BattleScreen::UpdateHud(const engine::FrameClock& clock) {
    if (_battleArea == nullptr) {
        return;
    }
    // An empty layout for frames without a live fight; being static, it is built once and outlives
    // the call.
    static const BattleSnapshot kNoFight;
    // Set before the bars and texts are updated, so that they are placed by this frame's layout.
    _worldToUi.Set(_battleArea->WorldRect(), _battleArea->live ? *_battleArea->live : kNoFight);
    BattleController* battle = _battle.Get();
    BattleManager* manager = battle != nullptr ? battle->Manager() : nullptr;
    // Bound again each frame, with null when there is no fight, so a change of manager is noticed
    // without a separate signal.
    _healthBars.Bind(manager);
    _battleTexts.Bind(manager);
    _healthBars.Update(clock.UnscaledDeltaTime());
    // The texts run on game time and the bars on real time: when game time stands still the texts
    // freeze while the bars go on moving.
    _battleTexts.Update(clock.DeltaTime());
    _healthBars.LateUpdate();
    _battleTexts.LateUpdate();
    _hud.Update(_gameData.ui);
}

// Fills the area for both of its pictures: the live snapshot when the reader delivers one, and the
// waiting Jellies and Bots in any case.
void BattleScreen::UpdateBattleArea(float deltaSeconds) {
    _time += deltaSeconds;
    if (_battleArea == nullptr) {
        return;
    }
    const Player& player = _gameData.player;
    int stageIndex = player.battle.stage.stageIndex;
    _battleArea->time = _time;
    if (_gameData.Balancing != nullptr && _gameData.Balancing->Stages != nullptr) {
        if (const auto* env = StageBalancing::GetStageEnvironmentAttributes(
                *_gameData.Balancing->Stages, stageIndex)) {
            _battleArea->environment = env->Environment;
        }
        const int environments =
            static_cast<int>(_gameData.Balancing->Stages->StageEnvironmentAttributes.size());
        _battleArea->boosted = player.ads.adBoostActiveSeconds > 0.0;
        // Counts the full rounds through the environments: with 4 of them, stage index 9 is on lap
        // 2. A negative index counts as 0, and an empty list gives lap 0 instead of a division by
        // zero.
        _battleArea->environmentLap = environments > 0 ? std::max(stageIndex, 0) / environments : 0;
    }
    // The search is repeated each frame until a controller turns up, and again once the handle has
    // gone empty. Without an owner or a scene manager there is nothing to search.
    if (_battle.Get() == nullptr) {
        engine::SceneManager* scenes = Owner() != nullptr ? Owner()->Manager() : nullptr;
        _battle = scenes != nullptr ? scenes->FindObjectOfType<BattleController>() : nullptr;
    }
    BattleController* battle = _battle.Get();
    BattleSnapshot snapshot;
    // A successful read has to imply a battle, since the next line dereferences it.
    if (_reader.Read(battle, deltaSeconds, snapshot)) {
        BattleSnapshotReader::AddKnockedOutJellies(*battle, player, snapshot);
        // Filming takes a pointer it may write through, so it works on the local snapshot before
        // that is moved into the area.
        FilmBattle(&snapshot, deltaSeconds);
        ApplyQuality();
        for (const CoinPickups::Coin& coin : _coins.Coins()) {
            // A flying coin gets a small extra, so even at a share of 0 it is passed on as 0.001
            // and differs from a coin that lies still.
            snapshot.coins.push_back({coin.position, CoinPickups::BounceHeight(coin.age),
                                      CoinPickups::FlightShare(coin) +
                                          (coin.state == CoinPickups::State::Flying ? 1e-3f : 0.0f),
                                      coin.age, coin.seed});
        }
        if (const engine::ui::Node* pill = _gold.Root()) {
            const engine::ui::Rect counter = pill->WorldRect();
            // Aims at the left end of the gold counter: half its height plus 2 in from the edge,
            // and halfway down. For the counter as built, 42 high at (14, 14), that is the point
            // (37, 35).
            _battleArea->coinTarget = engine::ui::Vec2{counter.x + counter.height * 0.5f + 2.0f,
                                                       counter.y + counter.height * 0.5f};
        }
        _battleArea->live = std::move(snapshot);
    } else {
        FilmBattle(nullptr, deltaSeconds);
        // An empty value tells the HUD mapping and the press handling that no fight is shown.
        _battleArea->live.reset();
    }
    _battleArea->jellies.clear();
    for (const auto& slot : player.mergeGrid.spawnSlots) {
        if (slot.content == ContentType::Jelly) {
            // Health 0 of 50 counts as dead, but 0 of 0 does not: a slot without a maximum has no
            // health to lose.
            bool dead = !(slot.currentHp > VorlLib::BigInt(0)) && slot.maxHp > VorlLib::BigInt(0);
            _battleArea->jellies.push_back({slot.level, dead});
        }
    }
    _battleArea->bots = WaitingBots(stageIndex);
    const auto& drag = _gameData.state.mergeGrid.dragItem;
    // The battle lights up only for a Jelly dragged out of a regular slot, faintly at first and
    // fully once it hovers over a spawn slot.
    bool offering = drag.draggedSlot != nullptr && drag.draggedSlot->saved != nullptr &&
                    drag.draggedSlot->saved->content == ContentType::Jelly &&
                    drag.draggedSlot->type == MergeGridController::Slot::Type::Regular;
    _battleArea->dropHighlight = offering ? (drag.isHoveringSpawnSlot ? 1.0f : 0.45f) : 0.0f;
}

// Keeps the pickups lent to the manager of the current fight. It relies on the controller found by
// an earlier UpdateBattleArea, so a fight discovered in this frame is linked in the next.
void BattleScreen::UpdateCoins(float deltaSeconds) {
    BattleController* battle = _battle.Get();
    BattleManager* manager = battle != nullptr ? battle->Manager() : nullptr;
    BattleManager* bound = _coinsBattle.Get();
    if (bound != manager) {
        // The old manager may still be alive; without this it would go on dropping its coins here.
        if (bound != nullptr && bound->Context().coins == &_coins) {
            bound->Context().coins = nullptr;
        }
        _coinsBattle = manager;
        // The coins of a fight that has gone fly home at once.
        _coins.CollectAll();
    }
    if (manager != nullptr) {
        // Written each frame, so a context that has lost the pointer gets it back on the next one.
        manager->Context().coins = &_coins;
    } else {
        _coins.CollectAll();
    }
    // Read before the step, so that the comparison sees just this step's arrivals. Several coins
    // landing in one step play a single sound.
    const int arrived = _coins.NumArrived();
    _coins.Step(deltaSeconds);
    // Each coin that lands on the counter clinks (the sound is optional in the data).
    if (_coins.NumArrived() > arrived && _gameData.Balancing != nullptr &&
        _gameData.Balancing->Coins != nullptr) {
        AudioSink::Shared().PlayOneShot(_gameData.Balancing->Coins->Sfx_Collect);
    }
}

void BattleScreen::FilmBattle(BattleSnapshot* live, float deltaSeconds) {
    if (live == nullptr) {
        // Forgets the finished fight, so the next one does not start from its camera.
        _film.Reset();
        return;
    }
    const engine::ui::Rect area = _battleArea->WorldRect();
    // An area without height falls back to a square picture instead of dividing by zero.
    const float aspect = area.height > 0.0f ? area.width / area.height : 1.0f;
    // The debug tools' camera cycle, when the battle scene has one.
    BattleFilm::DebugCamera debugCamera = BattleFilm::DebugCamera::Battle;
    if (CameraSwitcher::Instance() != nullptr) {
        // The index is clamped before the cast, so an index past the end selects CloseUp and a
        // negative one the first entry.
        debugCamera = static_cast<BattleFilm::DebugCamera>(std::clamp(
            CameraSwitcher::ActiveIndex(), 0, static_cast<int>(BattleFilm::DebugCamera::CloseUp)));
    }
    _film.Step(*live, static_cast<int>(_gameData.ui.battle.battleState), deltaSeconds, aspect,
               debugCamera);
}

void BattleScreen::ApplyQuality() {
    // Copied in each frame of a live fight, so a change in the settings shows without a rebuild.
    _battleArea->qualityLevel = static_cast<int>(_gameData.state.qualitySettings.GetQuality());
}

// Chooses the boss for the bar afresh each frame. It goes by the initial faction, so a boss that
// changes sides during the fight still counts as an enemy boss.
void BattleScreen::UpdateBossBar(const BattleController* battle, float unscaledDeltaSeconds) {
    const BattleManager* manager = battle != nullptr ? battle->Manager() : nullptr;
    const Unit* boss = nullptr;
    if (manager != nullptr) {
        for (const Unit* unit : manager->Units()) {
            if (unit == nullptr || unit->Balancing() == nullptr || unit->Attributes() == nullptr ||
                !unit->Balancing()->isBoss || unit->InitialFaction() != UnitFaction::Enemy) {
                continue;
            }
            // A defeated boss lingers in the fight while it falls apart: its bar hides by itself,
            // and a living boss beside it takes the bar.
            const bool alive = unit->Attributes()->core.health > VorlLib::BigInt(0);
            // The first boss found is kept until a living one replaces it: of a defeated and a
            // living boss the living one wins, and of two defeated ones the first.
            if (boss == nullptr || alive) {
                boss = unit;
            }
            if (alive) {
                break;
            }
        }
    }
    if (boss == nullptr) {
        _bossBar.Deactivate();
        return;
    }
    // Attached only when the boss changes, not on every frame.
    if (_bossBar.GetUnit() != boss) {
        _bossBar.AttachToUnit(*boss);
    }
    _bossBar.Update(unscaledDeltaSeconds);
    _bossBar.LateUpdate();
}

void BattleScreen::BuildPauseButton(engine::ui::Node& parent) {
    using engine::ui::Image;
    auto* button =
        parent.CreateChild<engine::ui::Button>("PauseButton", Color::FromHex(0x1B1430B0));
    button->SetFixed({1.0f, 0.0f}, {-14.0f, 68.0f}, {46.0f, 46.0f});
    button->pivot = {1.0f, 0.0f};
    button->cornerRadius = 23;
    button->outlineThickness = 2;
    button->outlineColor = Color::FromHex(0xCFC2FF80);
    button->onClick = [this] { RequestPause(); };
    // Two upright bars: the pause sign.
    for (float x : {-7.0f, 7.0f}) {
        auto* bar = button->CreateChild<Image>("Bar", Color::White());
        // Centres 14 apart and a width of 8 leave a gap of 6 between the bars.
        bar->SetFixed({0.5f, 0.5f}, {x, 0.0f}, {8.0f, 22.0f});
        bar->cornerRadius = 2;
        // The bars ignore the pointer, so a press on them still lands on the button.
        bar->raycastTarget = false;
    }
    _pauseButton = button;
}

void BattleScreen::UpdatePauseButton() {
    if (_pauseButton == nullptr) {
        return;
    }
    const BattleController* battle = _battle.Get();
    // Switches the active flag, whereas the HUD switch writes alpha and pointer flags, so neither
    // overwrites the other.
    _pauseButton->active =
        battle != nullptr && battle->GetState() == BattleController::State::RunBattle;
}

void BattleScreen::RequestPause() {
    BattleController* battle = _battle.Get();
    // The state is tested again here because the fight may have moved on since the button was last
    // shown.
    if (battle != nullptr && battle->PauseBattleEvent != nullptr &&
        battle->GetState() == BattleController::State::RunBattle) {
        battle->PauseBattleEvent->Raise();
    }
}

// Spares the search in UpdateBattleArea; passing null makes that search start again.
void BattleScreen::SetBattleController(BattleController* controller) {
    _battle = controller;
}

BattleController* BattleScreen::Battle() const {
    return _battle.Get();
}

// Turns a canvas point into viewport coordinates from 0 to 1, with y pointing up. Without a battle
// area it gives the centre.
engine::Vector2 BattleScreen::BattleViewportAt(engine::ui::Vec2 canvasPoint) const {
    if (_battleArea == nullptr) {
        return {0.5f, 0.5f};
    }
    const engine::ui::Rect& area = _battleArea->WorldRect();
    BattleSnapshot layout = _battleArea->live.value_or(BattleSnapshot{});
    engine::Vector3 field = BattleAreaView::AreaToField(area, layout, canvasPoint);
    // The Zap aims through the battle's own camera; the picture is drawn to match it.
    const BattleController* battle = _battle.Get();
    if (battle != nullptr && battle->UnitCamera != nullptr) {
        return battle->UnitCamera->BattlefieldToViewport(field);
    }
    float x = area.width > 0.0f ? (canvasPoint.x - area.x) / area.width : 0.5f;
    // The canvas counts y downwards, hence the flip: in an area 400 by 300 at the origin, the
    // point (100, 75) becomes (0.25, 0.75).
    float y = area.height > 0.0f ? 1.0f - (canvasPoint.y - area.y) / area.height : 0.5f;
    return {x, y};
}

void BattleScreen::Update(const engine::FrameClock& clock) {
    // Layout comes first because the steps below read world rectangles for the coin target, the
    // HUD mapping and the film's aspect.
    _canvas->Layout();
    _gridView->Update(clock);
    UpdateCoins(clock.DeltaTime());
    // Follows UpdateCoins, so that the counter takes this frame's landings into account.
    _gold.Update(_coins.CounterValue(_gameData.player.currencies.gold), clock.UnscaledDeltaTime());
    // The Bolts show once the player has any use for them.
    const Player& player = _gameData.player;
    const bool showBolts = player.HasFeature(Player::UnlockedFeatures::Talents) ||
                           player.currencies.bolts > VorlLib::BigInt(0);
    if (_bolts.Root() != nullptr) {
        _bolts.Root()->active = showBolts;
    }
    // Updated even while hidden, so the counter is current when it appears.
    _bolts.Update(player.currencies.bolts, clock.UnscaledDeltaTime());
    UpdateBattleArea(clock.DeltaTime());
    // Runs after UpdateBattleArea, which may have just found the controller.
    UpdateBossBar(_battle.Get(), clock.UnscaledDeltaTime());
    UpdatePauseButton();
    UpdateHud(clock);
    const StageBalancing* stages =
        _gameData.Balancing != nullptr ? _gameData.Balancing->Stages : nullptr;
    _stage.Update(_gameData.player, stages, _gameData.ui, clock.UnscaledDeltaTime());
    _levelXp.Update(
        _gameData.player,
        _gameData.Balancing != nullptr ? _gameData.Balancing->PlayerProgression : nullptr,
        clock.UnscaledDeltaTime());
    _zap.Update(_gameData.player, _gameData.ui, clock.UnscaledDeltaTime());
    _lowHealth->Update(_gameData.ui, clock.UnscaledDeltaTime());
    UpdateGems(clock.UnscaledDeltaTime());
    _adBoost.Update(_gameData.player);
    UpdateZapButton(clock);
    UpdateQuestWidget(clock.UnscaledDeltaTime());
}

void BattleScreen::BuildGems(engine::ui::Node& topBar) {
    // Right of the level bar, under the Bolts.
    _gems.Build(topBar, {198, 62}, {150, 32}, ArtImage::Kind::Gem);
    // Hidden until UpdateGems finds a balance above zero; spending the last gem hides it again.
    _gems.Root()->active = false;
}

void BattleScreen::UpdateGems(float unscaledDeltaSeconds) {
    const VorlLib::BigInt& gems = _gameData.player.currencies.gems;
    if (_gems.Root() != nullptr) {
        _gems.Root()->active = gems > VorlLib::BigInt(0);
    }
    _gems.Update(gems, unscaledDeltaSeconds);
}

void BattleScreen::BuildZapButton() {
    constexpr float kSize = 60.0f;
    // On the ground between the two lines, where the camera keeps the gap of the fight, rather
    // than over the front Jelly.
    _zapButton.Build(*_battleArea, {0.5f, 1.0f}, {0.0f, -20.0f}, {kSize, kSize});
    // The target is worked out at the moment the button asks, not stored when it is built.
    _zapButton.Aim = [this] { return FrontBotViewport(); };
}

// Finds the living enemy with the smallest x: of Bots at 4 and 6, the one at 4. With equal
// positions the earlier one in the list stays. Without a fight, a camera or a living enemy it
// returns kNoAim.
engine::Vector2 BattleScreen::FrontBotViewport() const {
    const BattleController* battle = _battle.Get();
    const BattleManager* manager = battle != nullptr ? battle->Manager() : nullptr;
    if (manager == nullptr || battle->UnitCamera == nullptr) {
        return UIZapButton::kNoAim;
    }
    const Unit* front = nullptr;
    for (const Unit* unit : manager->Units()) {
        if (unit != nullptr && unit->InitialFaction() == UnitFaction::Enemy && unit->IsAlive() &&
            (front == nullptr || unit->Position().x < front->Position().x)) {
            front = unit;
        }
    }
    return front != nullptr ? battle->UnitCamera->BattlefieldToViewport(front->Position())
                            : UIZapButton::kNoAim;
}

void BattleScreen::UpdateZapButton(const engine::FrameClock& clock) {
    const bool locked = !_gameData.player.HasFeature(Player::UnlockedFeatures::Zap);
    _zapButton.Update(locked, _gameData.ui, clock);
}

void BattleScreen::UpdateQuestWidget(float unscaledDeltaSeconds) {
    // Built on the first Update; the root then exists, so the widget is built and governed just
    // once. The HUD switch has already run in this frame, so it takes hold of the widget from the
    // next one.
    if (_questWidget.Root() == nullptr && _battleArea != nullptr) {
        _questWidget.Build(*_battleArea);
        // Hidden with the rest of the HUD while the battle says so.
        _hud.Govern(_questWidget.Root());
    }
    _questWidget.Update(_gameData, unscaledDeltaSeconds);
}

}  // namespace VorlApp
