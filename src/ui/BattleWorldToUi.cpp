#include "ui/BattleWorldToUi.h"

#include "art/BattleAreaView.h"
#include "art/JellyArt.h"
#include "balancing/UnitBalancing.h"
#include "battle/Unit.h"

namespace VorlApp {

void BattleWorldToUi::Set(const engine::ui::Rect& area, const BattleSnapshot& layout) {
    _area = area;
    _layout.frontX = layout.frontX;
    _layout.formationDepth = layout.formationDepth;
    _layout.rowDepth = layout.rowDepth;
    _layout.marchDistance = layout.marchDistance;
    // The bars and numbers move with the battle camera, as the units do.
    _layout.view = layout.view;
}

engine::ui::Vec2 BattleWorldToUi::WorldToUi(engine::Vector3 point) const {
    return BattleAreaView::FieldToArea(_area, _layout, point);
}

engine::ui::Rect BattleWorldToUi::PictureOf(const Unit& unit) const {
    BattleSnapshot::Fighter fighter;
    fighter.type = unit.type();
    fighter.position = unit.PelvisPosition();
    if (const UnitBalancing* balancing = unit.Balancing()) {
        fighter.boss = balancing->isBoss;
    }
    return BattleAreaView::FighterBox(_area, _layout, fighter);
}

float BattleWorldToUi::BodyTop(const Unit& unit, const engine::ui::Rect& box) {
    // A Jelly's blob is drawn in the lower part of its box (it bounces into the rest); a Bot
    // fills its box.
    if (unit.type() != UnitType::Jelly) {
        return box.y;
    }
    const auto* record = unit.UnitSaveData();
    return JellyArt::BodyRect(box, record != nullptr ? record->level : 1, JellyPose{}).y;
}

float BattleWorldToUi::PictureHeight(const Unit& unit) const {
    const engine::ui::Rect box = PictureOf(unit);
    return box.Bottom() - BodyTop(unit, box);
}

engine::ui::Vec2 BattleWorldToUi::UnitTop(const Unit& unit, engine::Vector3 worldOffset) const {
    const engine::ui::Rect box = PictureOf(unit);
    const engine::Vector3 pelvis = unit.PelvisPosition();
    const engine::ui::Vec2 shift = WorldToUi(pelvis + worldOffset) - WorldToUi(pelvis);
    return engine::ui::Vec2{box.x + box.width * 0.5f, BodyTop(unit, box)} + shift;
}

}  // namespace VorlApp
