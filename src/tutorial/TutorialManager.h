#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "tutorial/Tutorial.h"

namespace VorlApp {

class GameData;
class GameEvent;
struct TutorialBalancing;

// Runs the tutorials in their fixed order and lets at most one of them hold the stage. Every
// frame the tutorial record is reset and written afresh, so a wish lasts exactly as long as
// some tutorial keeps writing it. A tutorial may start holding the stage only while no popup
// is open and no video plays; one that holds it keeps running alone until it lets go.
class TutorialManager : public MonoController {
public:
    enum class State : int32_t { UpdateAll = 0, UpdateBlocking = 1 };

    // `gameData` none: the shared GameData::Instance().
    explicit TutorialManager(GameData* gameData = nullptr);
    ~TutorialManager() override;

    // Setting (set in the scene): raised by the overlays when the advisor has said its lines.
    GameEvent* AdvisorDone = nullptr;
    // Whether an ad boost video can be shown now (the ad service's readiness); none: never, and
    // the ad boosts tutorial waits.
    std::function<bool()> AdBoostVideoReady;

    void Update(const engine::FrameClock& clock) override;
    // One frame step with the frame's real time (what Update does).
    void Step(float unscaledDeltaTime);
    // What a raise of `AdvisorDone` does.
    void OnAdvisorDone();

    // A player who has been through every tutorial: every passed bit set and every environment
    // with lines seen. For the tests and tools that play the game without guidance.
    static void PassAll(Player& player, const TutorialBalancing* balancing);

    State GetState() const { return _state; }
    const std::vector<std::unique_ptr<Tutorial>>& Tutorials() const { return _tutorials; }
    const Tutorial* BlockingTutorial() const { return _blockingTutorial; }

private:
    // Takes the records once the application is ready; again after a progress reset replaced
    // them (the tutorials then start over).
    bool StartWhenReady();

    GameData* _services = nullptr;
    GameData* _gameData = nullptr;
    std::shared_ptr<EventWithData<bool>> _executePrestige;
    bool _subscribed = false;
    int32_t _flags = Tutorial::StateFlag::None;
    State _state = State::UpdateAll;
    std::vector<std::unique_ptr<Tutorial>> _tutorials;
    Tutorial* _blockingTutorial = nullptr;
    bool _tutorialsAreAllowedToBlock = false;
};

}  // namespace VorlApp
