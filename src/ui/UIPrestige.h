#pragma once

namespace engine::ui {
class Button;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;
class GameData;

// The prestige page: the stage reached, the Bolts a prestige pays now, whether a prestige can
// be made (else what it takes), and the button that starts it (`UI.StartPrestige`; the battle
// flow then asks for the prestige popup).
class UIPrestige {
public:
    void Build(engine::ui::Node& parent, GameData& gameData);
    void Update();

    engine::ui::Node* Root() const { return _root; }
    engine::ui::Button* PrestigeButton() const { return _button; }
    const FancyText* StageText() const { return _stage; }
    const FancyText* BoltsText() const { return _bolts; }
    const FancyText* AvailabilityText() const { return _availability; }

private:
    GameData* _gameData = nullptr;
    engine::ui::Node* _root = nullptr;
    FancyText* _stage = nullptr;
    FancyText* _bolts = nullptr;
    FancyText* _availability = nullptr;
    engine::ui::Button* _button = nullptr;
};

}  // namespace VorlApp
