#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Application.h"
#include "app/MonoController.h"
#include "core/State.h"

namespace VorlApp {

class AppConnector;
class GameData;
struct TalentAttributes;
struct TalentsBalancing;

// One talent at run time: its saved record, its current value and next cost, the stage whose
// first victory unlocks it, and how the talent page shows it.
struct TalentsControllerTalent {
    enum class Status : int32_t { Unlocked = 0, UnlockedNext = 1, Locked = 2 };

    State::Meta::Talent stateData;
    const TalentAttributes* Attributes = nullptr;
    int requiredStage = 1;
    Status status = Status::Locked;
    // The level `stateData.value` and `stateData.cost` belong to.
    int32_t computedLevel = -1;
};

// The permanent upgrades bought with Bolts. Keeps the list of talents (`State.talents`),
// recomputes their values and costs every frame, unlocks each for free at level 1 once its
// stage has been won, and carries out one upgrade per frame when the page asks for one.
//
// The talent rows of the page are views over `State.talents`; a row's upgrade button calls
// `RequestUpgrade`.
class TalentsController : public MonoController {
public:
    using Talent = TalentsControllerTalent;

    enum class State : int32_t { WaitingForApp = 0, Running = 1 };

    struct Services {
        // None: GameData::Instance().
        GameData* gameData = nullptr;
        // Where save requests go. None: the AppConnector on the controller's object.
        std::function<void(const Application::Request&)> sendRequest;
    };

    TalentsController();
    explicit TalentsController(Services services);

    void Update(const engine::FrameClock& clock) override;
    // One frame step (what Update does).
    void Step();

    // The row's upgrade button: the talent is upgraded in the next frame step (one press per
    // frame counts; later presses of the same frame replace earlier ones).
    void RequestUpgrade(const TalentAttributes* talent);

    // One upgrade: fails for a locked talent, too few Bolts or the top level.
    bool UpgradeTalent(Talent& talent);

    State GetState() const { return _state; }
    const std::vector<Talent>& Talents() const { return _talents; }
    Talent* Find(const TalentAttributes* attributes);

private:
    // Takes the records and builds the list once the application is ready; again after a
    // progress reset replaced the records.
    bool StartWhenReady();
    void Build();
    void Send(const Application::Request& request);

    Services _services;
    State _state = State::WaitingForApp;
    AppConnector* _app = nullptr;
    GameData* _gameData = nullptr;
    const TalentsBalancing* _balancing = nullptr;
    std::vector<Talent> _talents;
    const TalentAttributes* _nextTalentToUpgrade = nullptr;
};

}  // namespace VorlApp
