#pragma once

#include <optional>
#include <string>

#include "balancing/EffectAttributes.h"
#include "balancing/UnitFilter.h"
#include "balancing/UnitType.h"

namespace VorlApp {

// What an attack does: whom it targets, whom it hits, who receives the effect.
struct SkillAttributes {
    enum class AffectedFaction : int { Same = 0, Other = 1 };

    std::string name;
    AffectedFaction Faction = AffectedFaction::Other;
    std::optional<UnitFilter> Target;
    std::optional<UnitFilter> Attack;
    std::optional<UnitFilter> Execute;
    VorlLib::EffectAttributes Effect;

    // Same: the faction itself; Other: the opposing one.
    static UnitFaction GetAffectedFaction(UnitFaction faction, AffectedFaction affected);
    // A skill attacks when it has an Attack or an Execute filter.
    static bool CanExecuteAttack(const SkillAttributes* skill);
    // Execute when set, else Attack (none when neither is).
    const UnitFilter* GetEffectFilter() const;
    static const UnitFilter* GetEffectFilter(const SkillAttributes* skill);
};

}  // namespace VorlApp
