#pragma once

#include "art/BattleSnapshot.h"
#include "engine/Vector.h"
#include "engine/ui/Geometry.h"

namespace VorlApp {

class Unit;

// The HUD's "world to UI": where a battlefield point shows on the battle screen, in canvas
// units. It is the battle area's own projection (BattleAreaView::FieldToArea), so a bar or a
// number lands exactly where the area draws the unit: the middle of the area is x = 0, each
// formation is drawn wide and the gap between the fronts narrow, depth lifts the back row and
// the up axis lifts by the gap's scale.
//
// The units' world bodies carry no height (a unit's pelvis is its feet), while the area draws
// each of them as a picture of its own size. What sits over a unit (its health bar) therefore
// stands on the top of its drawn body: UnitTop lifts the projected point by the body's height.
class BattleWorldToUi {
public:
    // The battle area's rectangle (canvas units) and how the running fight's formations stand;
    // only the formation layout of `layout` is kept (its lists are not copied).
    void Set(const engine::ui::Rect& area, const BattleSnapshot& layout);
    void SetArea(const engine::ui::Rect& area) { _area = area; }
    const engine::ui::Rect& Area() const { return _area; }
    // No area yet: nothing can be placed.
    bool IsValid() const { return _area.width > 0.0f && _area.height > 0.0f; }

    // Canvas point of a battlefield point.
    engine::ui::Vec2 WorldToUi(engine::Vector3 point) const;
    // Canvas point over the top of `unit`'s picture: its pelvis plus `worldOffset` projected,
    // lifted by the picture's height.
    engine::ui::Vec2 UnitTop(const Unit& unit, engine::Vector3 worldOffset) const;
    // The height of `unit`'s drawn body over its feet (canvas units).
    float PictureHeight(const Unit& unit) const;

private:
    engine::ui::Rect PictureOf(const Unit& unit) const;
    static float BodyTop(const Unit& unit, const engine::ui::Rect& box);

    engine::ui::Rect _area;
    // Layout only; its fighter, shot, glow lists stay empty.
    BattleSnapshot _layout;
};

}  // namespace VorlApp
