/*
 * Answers which faction a skill affects, whether it can attack and which unit filter its effect
 * uses.
 */
#include "balancing/SkillAttributes.h"

namespace VorlApp {

UnitFaction SkillAttributes::GetAffectedFaction(UnitFaction faction, AffectedFaction affected) {
    return affected == AffectedFaction::Same ? faction : OpposingFaction(faction);
}

bool SkillAttributes::CanExecuteAttack(const SkillAttributes* skill) {
    return skill != nullptr && (skill->Attack.has_value() || skill->Execute.has_value());
}

const UnitFilter* SkillAttributes::GetEffectFilter() const {
    // Execute wins when both parts are set. The returned pointer refers into this skill and must
    // not outlive it.
    if (Execute) {
        return &*Execute;
    }
    return Attack ? &*Attack : nullptr;
}

const UnitFilter* SkillAttributes::GetEffectFilter(const SkillAttributes* skill) {
    return skill == nullptr ? nullptr : skill->GetEffectFilter();
}

}  // namespace VorlApp
