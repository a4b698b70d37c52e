/*
 * Turns battle state numbers into the names of camera moves, reacting to changes only.
 */
#include "presentation/EncounterCameraController.h"

#include "engine/Log.h"

namespace VorlApp {

std::optional<std::string> EncounterCameraController::Update(int battleState) {
    // The stored state starts empty, so the first call counts as a change even for state 0.
    if (_lastBattleState == battleState) {
        return std::nullopt;
    }
    _lastBattleState = battleState;
    switch (battleState) {
        case 0:
            return std::string("RunEncounter");
        case 1:
            return std::string("Idle");
        case 2:
            return std::string("Advance");
        default:
            engine::LogError("invalid battleState");
            return std::nullopt;
    }
}

}  // namespace VorlApp
