#pragma once

#include <optional>
#include <string>

namespace VorlApp {

// Plays the encounter camera moves by the battle state: a change of state fires the move of
// the same name ("RunEncounter", "Idle", "Advance") once.
class EncounterCameraController {
public:
    // The move to play for this frame's battle state; none when the state did not change. An
    // unknown state logs "invalid battleState" (once per change) and plays nothing.
    std::optional<std::string> Update(int battleState);

private:
    std::optional<int> _lastBattleState;
};

}  // namespace VorlApp
