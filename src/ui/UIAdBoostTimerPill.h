#pragma once

#include <string>

#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

class ArtImage;
class OutlinedText;
struct Player;

// The running ad boost on the battle HUD: a small pill with the boosts page's gift and the time
// the boost has left, shown only while one runs, so the player sees why the Jellies are faster
// and the coins richer.
class UIAdBoostTimerPill {
public:
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size);
    void Update(const Player& player);

    engine::ui::Node* Root() const { return _root; }
    bool IsShown() const;
    const std::string& Text() const { return _shown; }

private:
    engine::ui::Node* _root = nullptr;
    ArtImage* _icon = nullptr;
    OutlinedText* _text = nullptr;
    std::string _shown;
};

}  // namespace VorlApp
