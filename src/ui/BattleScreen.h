#pragma once

#include <memory>

#include "art/BattleFilm.h"
#include "art/BattleSnapshotReader.h"
#include "battle/CoinPickups.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "engine/ui/Canvas.h"
#include "ui/BattleHUD.h"
#include "ui/BattleTextManager.h"
#include "ui/BattleWorldToUi.h"
#include "ui/CurrencyCounter.h"
#include "ui/HealthBarManager.h"
#include "ui/UIAdBoostTimerPill.h"
#include "ui/UILevelXpBar.h"
#include "ui/UIQuestWidget.h"
#include "ui/UIStageProgressHUD.h"
#include "ui/UIZapButton.h"
#include "ui/UIZapEnergy.h"
#include "ui/UnitHealthBar.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace VorlApp {

class BattleAreaView;
class BattleController;
class BattleManager;
class GameData;
class MergeGridController;
class MergeGridView;
class UILowHealthGlow;

// The battle scene's screen: the battle area on top (the stage's scenery and the running
// fight of the scene's battle controller, or the Jellies of the spawn slots in formation while
// no fight runs) and the merge grid below, with the gold counter (the Bolts beside it once
// talents are in play), the player's level bar below them, the stage counter, the boss's health
// bar while a boss fights and the Zap meter; the page bar's strip at the bottom
// is left free. A press on the battle area fires the Zap. It owns the grid's views and steps them
// every frame (the controller is the battle scene's and is stepped by its scene); its canvas
// is what the window draws and what the pointer hits.
class BattleScreen : public engine::Component {
public:
    // Canvas units from the top: the battle area's height and where the grid's panel begins.
    static constexpr float kBattleHeight = 420.0f;
    static constexpr float kGridTop = kBattleHeight - 18.0f;
    // A press on the fight picks up the coins this far from it (battlefield units).
    static constexpr float kCoinTapRadius = 2.5f;

    // `grid`: the battle scene's grid controller.
    BattleScreen(GameData& gameData, MergeGridController& grid);
    ~BattleScreen() override;

    engine::ui::Canvas& Canvas() { return *_canvas; }
    MergeGridController& Grid() { return *_grid; }
    MergeGridView& GridView() { return *_gridView; }
    BattleAreaView* BattleArea() const { return _battleArea; }
    const CurrencyCounter& Gold() const { return _gold; }
    // The coins of the gold the Bots dropped, from the fight to the gold counter (which shows
    // their gold once they arrive).
    CoinPickups& Coins() { return _coins; }
    const CurrencyCounter& Bolts() const { return _bolts; }
    const CurrencyCounter& Gems() const { return _gems; }
    UIZapButton& ZapButton() { return _zapButton; }
    const UIAdBoostTimerPill& AdBoostTimer() const { return _adBoost; }
    UIZapEnergy& Zap() { return _zap; }
    const UILowHealthGlow* LowHealthGlow() const { return _lowHealth; }
    const UIStageProgressHUD& StageProgress() const { return _stage; }
    const UILevelXpBar& LevelXp() const { return _levelXp; }
    const UnitHealthBar& BossBar() const { return _bossBar; }
    // The bars over the units, the floating texts and the switch that hides the HUD.
    const HealthBarManager& HealthBars() const { return _healthBars; }
    BattleTextManager& BattleTexts() { return _battleTexts; }
    const BattleHUD& Hud() const { return _hud; }
    const BattleWorldToUi& WorldToUi() const { return _worldToUi; }
    const UIQuestWidget& QuestWidget() const { return _questWidget; }
    // The battle controller whose fight is shown: the scene's own (looked up while none is
    // set), or the one given here.
    void SetBattleController(BattleController* controller);
    BattleController* Battle() const;
    // Asks the battle flow to pause (the pause button and the back key); a battle that is not
    // running, or not there, lets it pass.
    void RequestPause();
    engine::ui::Button* PauseButton() const { return _pauseButton; }
    // The battle's viewport point (0..1, y up) under a canvas point of the battle area.
    engine::Vector2 BattleViewportAt(engine::ui::Vec2 canvasPoint) const;

    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;

private:
    void Build();
    void UpdateBattleArea(float deltaSeconds);
    // The coins follow the fight's manager, fly on the fight's time and are drawn with it.
    void UpdateCoins(float deltaSeconds);
    // Frames the live fight through the battle camera (none: the camera waits for the next).
    void FilmBattle(BattleSnapshot* live, float deltaSeconds);
    // The battle area spends on effects what the quality level allows.
    void ApplyQuality();
    // The pause button, at the right under the stage counter; usable while the fight runs.
    void BuildPauseButton(engine::ui::Node& parent);
    void UpdatePauseButton();
    // The boss bar follows the first living boss Bot of the fight and hides without one.
    void UpdateBossBar(const BattleController* battle, float unscaledDeltaSeconds);
    // The gems beside the gold and the Bolts, once the player has any.
    void BuildGems(engine::ui::Node& topBar);
    void UpdateGems(float unscaledDeltaSeconds);
    // The Zap's hold-to-fire button at the fight's lower left corner, off until the Zap unlocks.
    void BuildZapButton();
    void UpdateZapButton(const engine::FrameClock& clock);
    // The battle's viewport point of the living Bot nearest the Jellies (the front of the
    // wave), where the Zap button's zaps strike; off the battle when no Bot fights.
    engine::Vector2 FrontBotViewport() const;
    // The bars over the units and the floating texts, in a layer over the battle area under the
    // boss bar, and the switch that hides them with the top bar.
    void BuildHud();
    void UpdateHud(const engine::FrameClock& clock);
    // The running quest over the fight, made in the battle area on its first frame.
    void UpdateQuestWidget(float unscaledDeltaSeconds);

    GameData& _gameData;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    MergeGridController* _grid;
    std::unique_ptr<MergeGridView> _gridView;
    BattleAreaView* _battleArea = nullptr;
    engine::ui::Text* _hintText = nullptr;
    CurrencyCounter _gold;
    CoinPickups _coins;
    engine::SceneRef<BattleManager> _coinsBattle;
    CurrencyCounter _bolts;
    CurrencyCounter _gems;
    UIZapButton _zapButton;
    UIAdBoostTimerPill _adBoost;
    UIStageProgressHUD _stage;
    UILevelXpBar _levelXp;
    UnitHealthBar _bossBar;
    BattleWorldToUi _worldToUi;
    HealthBarManager _healthBars;
    // The texts' offsets draw from their own source: the window's pictures never change the
    // battle's draws.
    engine::Random _textRandom{0x7465787473ull};
    BattleTextManager _battleTexts{&_textRandom};
    BattleHUD _hud;
    engine::ui::Node* _topBar = nullptr;
    UIQuestWidget _questWidget;
    UIZapEnergy _zap;
    UILowHealthGlow* _lowHealth = nullptr;
    engine::ui::Button* _pauseButton = nullptr;
    engine::SceneRef<BattleController> _battle;
    BattleSnapshotReader _reader;
    BattleFilm _film;
    float _time = 0.0f;
};

}  // namespace VorlApp
