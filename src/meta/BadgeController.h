#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/BigInt.h"

namespace VorlApp {

class GameData;
struct PrestigeBalancing;
struct TalentsControllerTalent;

// The markers on the page buttons: where something can be done. Every frame it works out
// `UI.badgeData` from the records: the prestige badge (when the player first reaches the
// prestige stage, and again after a lost battle while a prestige is available, until the
// prestige page is opened), whether an ad boost can be started, the buy buttons on the grid
// and the talents that could be raised now. The page bar shows them.
class BadgeController : public MonoController {
public:
    enum class State : int32_t { WaitingForApp = 0, Running = 1 };

    // None: GameData::Instance().
    explicit BadgeController(GameData* gameData = nullptr);

    void Update(const engine::FrameClock& clock) override;
    // One frame step (what Update does).
    void Step();

    // The talents the player could raise now: unlocked, paid for by the Bolts, below their top
    // level (or without one).
    static int CountPossibleUpgrades(const std::vector<TalentsControllerTalent>* talents,
                                     const VorlLib::BigInt& bolts);

    State GetState() const { return _state; }

private:
    // Takes the records once the application is ready; again after a progress reset replaced
    // them.
    bool StartWhenReady();

    GameData* _gameData = nullptr;
    GameData* _data = nullptr;
    const PrestigeBalancing* _prestigeBalancing = nullptr;
    // The UI record the controller started with: a new one means a progress reset.
    std::shared_ptr<EventWithData<bool>> _records;
    State _state = State::WaitingForApp;
    // The lost-battle count last acknowledged by opening the prestige page.
    int32_t _timeLost = 0;
    bool _prestigeBadgeWasVisible = false;
};

}  // namespace VorlApp
