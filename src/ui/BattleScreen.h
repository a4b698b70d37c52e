#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "ui/CurrencyCounter.h"

namespace engine {
class Random;
}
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
// grid's controller and views and steps them every frame; its canvas is what the window draws
// and what the pointer hits.
class BattleScreen : public engine::Component {
public:
    // `grid`: the battle scene's grid controller, stepped by its scene; none: the screen makes
    // and steps its own (a scene without one).
    BattleScreen(GameData& gameData, engine::Random& random, MergeGridController* grid = nullptr);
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
    engine::Random& _random;
    std::unique_ptr<engine::ui::Canvas> _canvas;
    std::unique_ptr<MergeGridController> _ownGrid;
    MergeGridController* _grid = nullptr;
    std::unique_ptr<MergeGridView> _gridView;
    BattleAreaView* _battleArea = nullptr;
    engine::ui::Text* _stageText = nullptr;
    engine::ui::Text* _hintText = nullptr;
    CurrencyCounter _gold;
    bool _gridStarted = false;
    float _time = 0.0f;
};

}  // namespace VorlApp
