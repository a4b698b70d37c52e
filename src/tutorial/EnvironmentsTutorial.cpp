/*
 * Plays an environment's monologue when the current stage lies in one the player has not seen.
 * CheckFollowState looks the stage up and picks the monologue; Advisor plays it with the battle
 * paused, records the environment and returns. There is no finished state, since a later stage can
 * bring another new environment.
 */
#include "tutorial/EnvironmentsTutorial.h"

#include <algorithm>

#include "balancing/Balancing.h"
#include "balancing/StageBalancing.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"

namespace VorlApp {

EnvironmentsTutorial::EnvironmentsTutorial(GameData& gameData,
                                           const TutorialBalancing* tutorialBalancing)
    : Tutorial(gameData, tutorialBalancing) {}

void EnvironmentsTutorial::Update(State::TutorialData& data, int32_t stateFlag, bool allowedToBlock,
                                  float /*unscaledDeltaTime*/) {
    switch (_tutorialState) {
        case TutorialState::CheckFollowState: {
            const Balancing* balancing = _gameData.Balancing;
            if (_tutorialBalancing == nullptr || balancing == nullptr ||
                balancing->Stages == nullptr) {
                return;
            }
            const StageEnvironmentAttributes* stage = StageBalancing::GetStageEnvironmentAttributes(
                *balancing->Stages, _gameData.player.battle.stage.stageIndex);
            if (stage == nullptr) {
                return;
            }
            const auto environment = static_cast<int32_t>(stage->Environment);
            const auto& seen = _gameData.player.seenEnvironments;
            if (std::find(seen.begin(), seen.end(), environment) != seen.end()) {
                return;
            }
            for (const EnvironmentMonologueEntry& entry :
                 _tutorialBalancing->EnvironmentMonologues) {
                if (entry.Environment != stage->Environment) {
                    continue;
                }
                _monologue = entry.Monologue;
                _environment = environment;
                // While blocking is not allowed the state stays as it is and the next Update
                // repeats the search, so the monologue is put off, not lost.
                if (allowedToBlock) {
                    IsBlocking = true;
                    data.pauseBattle = true;
                    _tutorialState = TutorialState::Advisor;
                }
                return;
            }
            // An environment without a monologue entry is not added to seenEnvironments, so it is
            // looked up again at the next Update.
            return;
        }
        case TutorialState::Advisor:
            data.pauseBattle = true;
            if (AdvisorStep(data, stateFlag, _monologue, 0)) {
                // Recorded once the talk is over, not when it starts: if it is cut short, the
                // environment still counts as unseen.
                _gameData.player.seenEnvironments.push_back(_environment);
                _tutorialState = TutorialState::CheckFollowState;
            }
            return;
    }
}

}  // namespace VorlApp
