#pragma once

#include <string_view>

#include "battle/BattleTextSink.h"
#include "engine/ColorGradient.h"
#include "engine/Vector.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Node;
}

namespace VorlApp {

class BattleWorldToUi;
class FancyText;

// One floating battle text of the HUD's pool: a number that pops up where something happened
// in the fight, rises and fades, then frees itself for the next one. It stays at the world
// position it was shown at (it does not follow the unit) and is placed again every late frame,
// so it stays on the spot while the battle area moves.
//
// Its animation is the clip of its type, played by the text itself: a short pop in size, a
// steady rise at one speed for every type (which lets the manager stack a unit's numbers so they
// never overprint) and a fade over the last part of its life.
class BattleText {
public:
    using Type = BattleTextType;
    using Tint = BattleTextTint;

    struct Clip {
        float seconds;    // life of the text
        float fontSize;   // canvas units
        float pop;        // extra size at the start, shrinking away over kPopSeconds
        float fadeShare;  // the last share of its life in which it fades out
    };
    // Canvas units per second, the same for every type.
    static constexpr float kRiseSpeed = 70.0f;
    static constexpr float kPopSeconds = 0.12f;
    // The animation of each type, by type number.
    static const Clip& ClipOf(Type type);
    // The animation's name ("Alert", "Hit", "Crit", "OverTime", "Collect", "Zap").
    static const char* TriggerOf(Type type);

    // Makes the text's node under `parent`, inactive.
    void Build(engine::ui::Node& parent);

    // Starts the text: last among its siblings (drawn on top), active, with `text` in
    // `gradient`, at `worldPosition` + `worldOffset`, moved by `uiOffset` on the screen and
    // lifted by `stackLift` (canvas units) over the other numbers of its unit.
    void Show(Type type, const engine::ColorGradient& gradient, std::string_view text,
              const void* target, engine::Vector3 worldPosition, engine::ui::Vec2 uiOffset,
              engine::Vector3 worldOffset, float stackLift, const BattleWorldToUi* mapping);
    // Plays the animation; at its end the text deactivates.
    void Update(float deltaSeconds);
    // Placed again: world to UI of (world position + world offset), then the UI offset, the
    // stack lift and the rise so far.
    void LateUpdate();
    void Deactivate();
    bool IsActive() const;

    // --- read access ---------------------------------------------------------
    FancyText* Text() const { return _text; }
    Type GetType() const { return _type; }
    const void* Target() const { return _target; }
    float Age() const { return _age; }
    // Height over its start point now: stack lift, UI offset and rise (canvas units, up).
    float Height() const;
    // Its line height, for stacking (room for its pop included).
    float LineHeight() const;
    static float LineHeightOf(Type type);
    // Where it stands across the screen (canvas units, the middle of its text) and half its
    // text's width there, for stacking.
    float ScreenX() const { return _screenX; }
    // The height of its bottom over the top of the screen's canvas (canvas units, up): where it
    // stands among all texts, whoever's they are.
    float Up() const { return _baseUp + Height(); }
    float HalfWidth() const { return _halfWidth; }
    // Half the drawn width of `text` as a text of `type` (a generous estimate: digits of the
    // game's bold face and the rim).
    static float HalfWidthOf(Type type, std::string_view text);
    // 1 while it shows fully, down to 0 at the end.
    float Opacity() const;

private:
    FancyText* _text = nullptr;
    const BattleWorldToUi* _mapping = nullptr;
    Type _type = Type::Hit;
    const void* _target = nullptr;
    engine::Vector3 _worldPosition;
    engine::ui::Vec2 _uiOffset;
    engine::Vector3 _worldOffset;
    float _stackLift = 0.0f;
    float _age = 0.0f;
    float _screenX = 0.0f;
    float _baseUp = 0.0f;
    float _halfWidth = 0.0f;
};

}  // namespace VorlApp
