#include "ui/BattleWorldToUi.h"

#include "art/BattleAreaView.h"
#include "balancing/UnitBalancing.h"
#include "battle/Unit.h"

namespace VorlApp {

void BattleWorldToUi::Set(const engine::ui::Rect& area, const BattleSnapshot& layout) {
    _area = area;
    _layout.frontX = layout.frontX;
    _layout.formationDepth = layout.formationDepth;
    _layout.rowDepth = layout.rowDepth;
    _layout.marchDistance = layout.marchDistance;
}

engine::ui::Vec2 BattleWorldToUi::WorldToUi(engine::Vector3 point) const {
    return BattleAreaView::FieldToArea(_area, _layout, point);
}

engine::ui::Vec2 BattleWorldToUi::UnitTop(const Unit& unit, engine::Vector3 worldOffset) const {
    BattleSnapshot::Fighter fighter;
    fighter.type = unit.type();
    fighter.position = unit.PelvisPosition();
    if (const UnitBalancing* balancing = unit.Balancing()) {
        fighter.boss = balancing->isBoss;
    }
    const engine::ui::Rect box = BattleAreaView::FighterBox(_area, _layout, fighter);
    const engine::ui::Vec2 shift =
        WorldToUi(fighter.position + worldOffset) - WorldToUi(fighter.position);
    return engine::ui::Vec2{box.x + box.width * 0.5f, box.y} + shift;
}

}  // namespace VorlApp
