#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/Application.h"
#include "app/EventWithData.h"
#include "app/MonoController.h"
#include "core/Player.h"

namespace engine {
class Random;
}

namespace VorlApp {

class AppConnector;
class GameData;
struct Balancing;
struct QuestBalancing;
struct QuestDefinition;
struct State;

// The run's short goals. At a new encounter a quest may start (always the first time, then by
// `QuestChance`); it counts the game's own statistics from the moment it started and, once its
// goal is met, raises its quest boost for the rest of the run. One quest runs at a time; a
// prestige clears the quest and the boosts. The running quest is saved by its name and the
// counters taken when it started, so a restart carries on where it was.
//
// Writes `UI.questUIData` for the quest widget.
class QuestController : public MonoController {
public:
    enum class State : int32_t {
        Idle = 0,
        CalculateQuestChance = 1,
        TakeQuest = 2,
        QuestActive = 3,
        QuestDone = 4,
    };
    enum StateFlags : int32_t { None = 0, ResetQuests = 1 };

    struct Services {
        // None: GameData::Instance().
        GameData* gameData = nullptr;
        // Where save requests go. None: the AppConnector on the controller's object.
        std::function<void(const Application::Request&)> sendRequest;
    };

    // `random` decides whether a quest starts and which of the candidates it is.
    explicit QuestController(engine::Random& random);
    QuestController(engine::Random& random, Services services);

    // Whether a quest tutorial runs in this game and sets `PassedTutorials.Quests`. Without
    // one, the first quest stands in for it: once a quest has been completed, quests come from
    // the quest list.
    bool QuestTutorialInGame = false;

    void Update(const engine::FrameClock& clock) override;
    // One frame step (what Update does).
    void Step();

    // No quest runs any more: the active quest, its saved name and the widget's quest go.
    void ResetQuest();
    // A quest of the list valid now, of the highest priority among the valid ones; none when
    // no entry is valid.
    const QuestDefinition* GetQuest();
    // Takes the counters the active quest is measured from.
    void SaveQuestDependentValues();
    // Sets the widget's objective text; the count still to go (0 for goals without a count).
    int UpdateQuestObjectives();

    State GetState() const { return _state; }
    const QuestDefinition* ActiveQuest() const { return _activeQuest; }

    // How far `quest` has come, from 0 to 1, for the widget's bar: the share of the count for
    // the counted goals and the gold, the share of the stage or the level under way for the
    // goals of reaching one. Pure: reads the records only.
    static float Progress(const QuestDefinition& quest, const GameData& data);
    // The objective text's number for `quest` now (the widget's `questObjective`).
    static std::string ObjectiveNumber(const QuestDefinition& quest, const GameData& data);

private:
    // Takes the records once the application is ready; again after a progress reset replaced
    // them.
    bool StartWhenReady();
    void StartQuests();
    // Resumes the saved quest: its definition by name, its counters repaired where a save
    // cannot be right.
    void RestoreQuest();
    void RepairSavedObjectives(const QuestDefinition& quest);
    void RepairSavedGoldGoal(const QuestDefinition& quest);
    void OnExecutePrestige(const bool& withHeadStart);

    bool IsDone(const QuestDefinition& quest, int remaining) const;
    bool IsValid(const QuestDefinition& quest);
    bool CheckBuyUpgrade(const QuestDefinition& quest);
    int CurrentStageNumber() const;
    int CurrentEncounterIndex() const;
    bool QuestTutorialPassed() const;
    void Send(const Application::Request& request);

    engine::Random& _random;
    Services _services;
    AppConnector* _app = nullptr;
    GameData* _gameData = nullptr;
    const Balancing* _balancing = nullptr;
    const QuestBalancing* _quests = nullptr;
    // The UI record's prestige event last subscribed to: a new one means a progress reset.
    std::shared_ptr<EventWithData<bool>> _executePrestige;
    bool _reportedMissingData = false;

    State _state = State::Idle;
    int32_t _flags = StateFlags::None;
    const QuestDefinition* _activeQuest = nullptr;
    int _currentEncounterIndex = 0;
    // The stage number of each `BuyUpgrade` quest's last offer check, by the quest's name. Kept
    // here, not in the shared balancing record, and only while the game runs.
    std::unordered_map<std::string, int> _buyUpgradeCheckedStage;
    // A restored `CollectGold` goal is checked against the card cost once the grid has one.
    bool _checkRestoredGoldGoal = false;
};

}  // namespace VorlApp
