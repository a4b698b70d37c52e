#pragma once

namespace VorlApp {

// What a battle unit is. The battle's `Unit` class uses these as `Unit::Type` and
// `Unit::Faction`; they sit here because the balancing records (enemy sets, unit templates,
// merge sequences) name them. The stored values are fixed: value 1 is unused.
enum class UnitType : int {
    Jelly = 0,
    Robot_Assault = 2,
    Robot_Area = 3,
    Robot_Heavy = 4,
    Robot_Boss_1 = 5,
    Zap = 6,
};

enum class UnitFaction : int {
    Player = 0,
    Enemy = 1,
    Count = 2,
};

// Player <-> Enemy; Count stays Count.
constexpr UnitFaction OpposingFaction(UnitFaction faction) {
    switch (faction) {
        case UnitFaction::Player:
            return UnitFaction::Enemy;
        case UnitFaction::Enemy:
            return UnitFaction::Player;
        default:
            return faction;
    }
}

}  // namespace VorlApp
