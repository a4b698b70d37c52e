#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/CurrencyCounter.h"

namespace engine::ui {
class Text;
}

namespace VorlApp {

class BattleAreaView;
class GameData;
class MergeGridController;
class MergeGridView;

// The battle scene's screen: the battle area on top (the stage's scenery and the Jellies of
// the spawn slots in formation) and the merge grid below, with the gold counter. It owns the
// grid's views and steps them every frame (the controller is the battle scene's and is stepped
// by its scene); its canvas is what the window draws and what the pointer hits.
class BattleScreen : public engine::Component {
public:
    // `grid`: the battle scene's grid controller.
    BattleScreen(GameData& gameData, MergeGridController& grid);
    ~BattleScreen() override;

    engine::ui::Canvas& Canvas() { return *_canvas; }
    MergeGridController& Grid() { return *_grid; }
    MergeGridView& GridView() { return *_gridView; }
    BattleAreaView* BattleArea() const { return _battleArea; }
    const CurrencyCounter& Gold() const { return _gold; }

    void Update(const engine::FrameClock& clock) override;

protected:
    void Awake() override;

private:
    void Build();
    void UpdateBattleArea(float deltaSeconds);

    GameData& _gameData;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    MergeGridController* _grid;
    std::unique_ptr<MergeGridView> _gridView;
    BattleAreaView* _battleArea = nullptr;
    engine::ui::Text* _stageText = nullptr;
    engine::ui::Text* _hintText = nullptr;
    CurrencyCounter _gold;
    float _time = 0.0f;
};

}  // namespace VorlApp
