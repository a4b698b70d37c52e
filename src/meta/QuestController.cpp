/*
 * Runs the player's single quest as a state machine, one state per frame: wait for a new
 * encounter, roll the chance, take a quest, follow it until its goal is met, then pay its boost.
 * Progress is not counted here; starting a quest saves marks of the lifetime statistics, and later
 * figures are the difference between the statistics and those marks. The saved quest ID and marks
 * let a quest continue after loading, once they have been checked and repaired. A prestige event
 * raises a flag, and the next step drops the quest and all boosts.
 */
#include "meta/QuestController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/AppConnector.h"
#include "balancing/Balancing.h"
#include "balancing/PlayerProgressionBalancing.h"
#include "balancing/QuestBalancing.h"
#include "core/GameData.h"
#include "core/RandomChoice.h"
#include "core/SavedCount.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "meta/TalentsController.h"

namespace VorlApp {

using VorlLib::BigInt;
using QuestType = QuestDefinition::QuestType;

namespace {

constexpr const char* kMissingData = "QuestController > the balancing data has no quest record.";

// `%g` drops trailing zeros, so a warning shows 0.5 and not 0.500000 as std::to_string would.
std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// `goal` + `start` - `now` within the range of an int (saved counters are any 32-bit counts).
int Remaining(int goal, int32_t start, int32_t now) {
    const int64_t remaining = int64_t{goal} + start - now;
    return static_cast<int>(std::clamp<int64_t>(remaining, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The gold a `CollectGold` quest asks for at the current card cost: never nothing.
BigInt GoldGoal(const QuestDefinition& quest, const BigInt& cardCost) {
    // A card cost of 200 at a percentage of 1.5 asks for 300 gold. While the card cost is still 0,
    // the lower limit of one applies.
    return BigInt::Max(cardCost * quest.collectGold.percentage, BigInt::one);
}

// The mark is a total together with its carry. The two are saved and passed as a pair, and one
// without the other would give a wrong difference.
BigInt GoldEarnedSinceStart(const Player& player) {
    const auto& objectives = player.quest.questObjectives;
    return player.statistic.GoldEarnedSince(objectives.currentGoldEarned,
                                            objectives.currentGoldEarnedCarry);
}

// The Jelly level a `ReachCardLevel` quest started now asks for: a level that a merge can
// make (level 1 is only ever bought).
int CardLevelGoal(const QuestDefinition& quest, const Player& player) {
    // A range of 2 with level 5 as the highest seen asks for level 7. The 64-bit sum keeps a
    // broken saved level from overflowing before the clamp.
    const int64_t level =
        int64_t{quest.reachCardLevel.levelRange} + player.progression.maxSeenJellyLevel;
    return static_cast<int>(std::clamp<int64_t>(level, 2, Player::MergeGrid::kMaxCardLevel));
}

}  // namespace

QuestController::QuestController(engine::Random& random) : _random(random) {}

// A given `gameData` is used as the record source, and a given `sendRequest` takes the place of
// the AppConnector, which is then not looked up.
QuestController::QuestController(engine::Random& random, Services services)
    : _random(random), _services(std::move(services)) {}

void QuestController::Update(const engine::FrameClock& /*clock*/) {
    Step();
}

// Every step passes through here. It returns true at once while the records are the same, and
// false as long as the application or the quest balancing is absent, in which case Step does
// nothing.
bool QuestController::StartWhenReady() {
    GameData& data = GameData::Or(_services.gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    // Tried again every frame, so balancing that arrives late still starts the quests; the flag
    // keeps the error from filling the log meanwhile.
    if (data.Balancing == nullptr || data.Balancing->Quest == nullptr) {
        if (!_reportedMissingData) {
            engine::LogError(kMissingData);
            _reportedMissingData = true;
        }
        return false;
    }
    if (_gameData == &data && _executePrestige == data.ui.ExecutePrestige) {
        return true;
    }
    // First start, or a progress reset gave the game fresh records: start over from them.
    _gameData = &data;
    _balancing = data.Balancing;
    _quests = data.Balancing->Quest;
    // The connector is taken from the owning object, or added there if it has none, and then kept
    // across progress resets.
    if (!_services.sendRequest && _app == nullptr && Owner() != nullptr) {
        _app = Owner()->GetComponent<AppConnector>();
        if (_app == nullptr) {
            _app = Owner()->AddComponent<AppConnector>();
        }
    }
    if (data.ui.ExecutePrestige != nullptr) {
        // This is both the event to listen to and the mark by which the next call tells that the
        // records were replaced.
        _executePrestige = data.ui.ExecutePrestige;
        SubscribeTo(*_executePrestige,
                    EventWithData<bool>::Action::Of<&QuestController::OnExecutePrestige>(this));
    }
    // Has to come last: it reads `_gameData` and `_quests`, set above.
    StartQuests();
    return true;
}

// Clears what belongs to the running session before RestoreQuest brings back the saved quest, so
// nothing of the former records survives a progress reset.
void QuestController::StartQuests() {
    _state = State::Idle;
    _flags = StateFlags::None;
    _activeQuest = nullptr;
    _checkRestoredGoldGoal = false;
    _gameData->ui.questUIData.questDefinition = nullptr;
    // Marks the present encounter as already handled: a player who loads at index 3 without a
    // quest gets the next roll only when the index changes.
    _currentEncounterIndex = CurrentEncounterIndex();

    // A boost only ever raises its figure: a saved one below 1 would weaken the Jellies.
    Player::Quest::QuestBoosts& boosts = _gameData->player.quest.activeQuestBoosts;
    const struct {
        float* value;
        const char* name;
    } saved[] = {{&boosts.zapMultiplier, "zapMultiplier"},
                 {&boosts.jellyDamageMultiplier, "jellyDamageMultiplier"},
                 {&boosts.goldPerCoinMultiplier, "goldPerCoinMultiplier"}};
    for (const auto& boost : saved) {
        // Written as a negation so that NaN, for which every comparison is false, is put back to 1
        // as well.
        if (!(*boost.value >= 1.0f)) {
            engine::LogWarning(std::string("QuestController > the saved quest boost ") +
                               boost.name + " was " + FloatText(*boost.value) +
                               ", below 1 (no boost); it is 1 now.");
            *boost.value = 1.0f;
        }
    }
    RestoreQuest();
}

// Finds the saved quest by its name, the only link between the save and the balancing. An empty ID
// means no quest was running and leaves the state Idle.
void QuestController::RestoreQuest() {
    Player::Quest& saved = _gameData->player.quest;
    if (saved.activeQuestID.empty()) {
        return;
    }
    const QuestDefinition* found = nullptr;
    for (const QuestBalancing::QuestEntry& entry : _quests->QuestEntries) {
        if (entry.questDefinition != nullptr &&
            entry.questDefinition->name == saved.activeQuestID) {
            found = entry.questDefinition;
            break;
        }
    }
    // The first quest is given outside the list.
    if (found == nullptr && _quests->FirstQuest != nullptr &&
        _quests->FirstQuest->name == saved.activeQuestID) {
        found = _quests->FirstQuest;
    }
    if (found == nullptr) {
        engine::LogWarning("QuestController > the saved quest '" + saved.activeQuestID +
                           "' is not one of the game's quests; it is dropped and a new quest "
                           "is offered.");
        // Clearing the ID keeps the same warning from returning at the next load. The index -1 set
        // below makes Idle see a new encounter, yet the feature still has to be unlocked and the
        // chance roll can still decline.
        saved.activeQuestID.clear();
        // Offered at once rather than at the next encounter: the player had a quest running.
        _currentEncounterIndex = -1;
        return;
    }
    // The repair comes before the objective text is written, since that text is computed from the
    // saved marks.
    RepairSavedObjectives(*found);
    _activeQuest = found;
    _gameData->ui.questUIData.questDefinition = found;
    UpdateQuestObjectives();
    _state = State::QuestActive;
}

// Checks just the marks the quest's own type uses; the others may hold leftovers of earlier quests
// and are not read for this one.
void QuestController::RepairSavedObjectives(const QuestDefinition& quest) {
    Player& player = _gameData->player;
    Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    const Player::Statistic& statistic = player.statistic;
    const std::string prefix = "QuestController > the saved quest '" + quest.name + "' ";

    // A counter taken at the quest's start cannot be above the count now (the quest would need
    // more than its goal), and a quest cannot be further than its goal.
    auto repairStart = [&](int32_t& start, int32_t now, int goal, const char* what) {
        // With goal 10, a start of 50 and only 45 now, 15 would remain. Moving the start to 45
        // leaves the plain goal of 10.
        if (start > now) {
            engine::LogWarning(prefix + "started at " + std::to_string(start) + " " + what +
                               ", more than the " + std::to_string(now) +
                               " so far; it counts from now.");
            start = now;
        } else if (goal > 0 && int64_t{now} - start > goal) {
            engine::LogWarning(prefix + "has " + std::to_string(int64_t{now} - start) + " " + what +
                               ", more than its goal of " + std::to_string(goal) +
                               "; it is complete.");
            // With goal 10, a start of 20 and 45 now, the start moves to 35, so nothing remains
            // and the next active step finishes the quest. The cast cannot overflow, as the new
            // start lies between the old one and now.
            start = static_cast<int32_t>(int64_t{now} - goal);
        }
    };

    switch (quest.questType) {
        case QuestType::BuyUpgrade:
            // Goal 0 switches off the check for too much progress: one purchase completes this
            // quest, however many have followed.
            repairStart(objectives.currentUpgrades, statistic.numBoughtTalentUpgrades, 0,
                        "upgrades bought");
            break;
        case QuestType::DefeatEnemies:
            repairStart(objectives.currentDefeatedEnemies, statistic.defeatedEnemies,
                        quest.defeatEnemies.enemies, "Bots defeated");
            break;
        case QuestType::Merge:
            repairStart(objectives.currentMerges, statistic.numCardsMerged,
                        quest.merge.numberOfCards, "merges");
            break;
        case QuestType::ZapEnemies:
            repairStart(objectives.currentZaps, statistic.numZapUsages,
                        quest.zapEnemies.numberOfZaps, "Zaps");
            break;
        case QuestType::CollectGold:
            // Totals are compared first and the carry decides only when they are equal.
            if (statistic.totalGoldEarned < objectives.currentGoldEarned ||
                (statistic.totalGoldEarned == objectives.currentGoldEarned &&
                 statistic.totalGoldEarnedCarry < objectives.currentGoldEarnedCarry)) {
                engine::LogWarning(
                    prefix + "started at " +
                    (objectives.currentGoldEarned + objectives.currentGoldEarnedCarry).ToString() +
                    " gold earned, more than the " +
                    (statistic.totalGoldEarned + statistic.totalGoldEarnedCarry).ToString() +
                    " so far; it counts from now.");
                objectives.currentGoldEarned = statistic.totalGoldEarned;
                objectives.currentGoldEarnedCarry = statistic.totalGoldEarnedCarry;
            }
            // The goal follows the card cost, which the grid has only once it runs.
            _checkRestoredGoldGoal = true;
            break;
        case QuestType::ReachCardLevel: {
            // The highest goal a quest started now could get. Saved goals from 2 up to it are kept
            // as they are, so an older, lower goal stays valid.
            const int highest = CardLevelGoal(quest, player);
            if (objectives.cardLevelToReach < 2 || objectives.cardLevelToReach > highest) {
                engine::LogWarning(prefix + "asks for a level " +
                                   std::to_string(objectives.cardLevelToReach) +
                                   " Jelly, which it cannot; it asks for level " +
                                   std::to_string(highest) + " now.");
                objectives.cardLevelToReach = highest;
                // The old count belonged to another level, so it has to be taken again for the new
                // one. The statistic is indexed from 0: merges to level 7 are read at 6.
                objectives.numberOfReachedCardLevel =
                    statistic.GetCardLevel(objectives.cardLevelToReach - 1);
            }
            const int reached = statistic.GetCardLevel(objectives.cardLevelToReach - 1);
            if (objectives.numberOfReachedCardLevel > reached) {
                engine::LogWarning(
                    prefix + "started at " + std::to_string(objectives.numberOfReachedCardLevel) +
                    " merges to level " + std::to_string(objectives.cardLevelToReach) +
                    ", more than the " + std::to_string(reached) + " so far; it counts from now.");
                objectives.numberOfReachedCardLevel = reached;
            }
            break;
        }
        // These types save no marks; their goals are compared directly with the current stage,
        // encounter or player level.
        case QuestType::CompleteStage:
        case QuestType::ReachLevel:
        case QuestType::CompleteEncounter:
        case QuestType::None:
            break;
    }
}

void QuestController::RepairSavedGoldGoal(const QuestDefinition& quest) {
    const BigInt& cardCost = _gameData->state.mergeGrid.currentCardCost;
    // No cost yet means the grid is not running. The flag stays set, so the active state calls
    // this again on its next step.
    if (!(cardCost > BigInt::zero)) {
        return;
    }
    _checkRestoredGoldGoal = false;
    // The card cost only rises during a run, so the goal taken at the start is at most the
    // goal of now.
    Player::Quest::QuestObjectives& objectives = _gameData->player.quest.questObjectives;
    const BigInt highest = GoldGoal(quest, cardCost);
    // With a percentage of 2 and a card cost of 100 the highest goal is 200: a saved 150 stays,
    // while 500 and 0 both become 200.
    if (objectives.goldToCollect > highest || !(objectives.goldToCollect > BigInt::zero)) {
        engine::LogWarning("QuestController > the saved quest '" + quest.name + "' asks for " +
                           objectives.goldToCollect.ToString() +
                           " gold, which it cannot; it asks for " + highest.ToString() + " now.");
        objectives.goldToCollect = highest;
    }
}

// Only notes the event; Step carries out the reset. The quest is dropped with or without a head
// start, so the argument is not used.
void QuestController::OnExecutePrestige(const bool& /*withHeadStart*/) {
    _flags |= StateFlags::ResetQuests;
}

// Handles one state per call, so a quest that reaches its goal is paid in the following step and
// the state is Idle from then on. The prestige reset comes before the state machine, which then
// continues from Idle in the same call.
void QuestController::Step() {
    if (!StartWhenReady()) {
        return;
    }
    GameData& data = *_gameData;
    Player& player = data.player;
    if ((_flags & StateFlags::ResetQuests) != 0) {
        ResetQuest();
        // Boosts exist twice, as saved multipliers and as the active entries in the state. Both
        // have to be cleared, or the old run's boosts would remain in one of them.
        player.quest.activeQuestBoosts.Reset();
        for (VorlApp::State::ActiveQuestBoost& boost : data.state.activeQuestBoosts) {
            boost.Deactivate();
        }
        _state = State::Idle;
        Send(Application::EventTriggerSave{});
    }
    switch (_state) {
        case State::Idle:
            // Compared for inequality, not order, because the index can fall again, for instance
            // when a new stage begins. While the feature is locked the index is not updated, so a
            // roll can follow as soon as it unlocks if the encounter has changed since.
            if (player.HasFeature(Player::UnlockedFeatures::Quest) &&
                CurrentEncounterIndex() != _currentEncounterIndex) {
                _currentEncounterIndex = CurrentEncounterIndex();
                _state = State::CalculateQuestChance;
            }
            break;

        case State::CalculateQuestChance: {
            // Until one quest is completed the chance is 1. Afterwards a QuestChance of 0.3
            // accepts a roll of 0.25 and declines 0.6; a declined roll waits for the next
            // encounter, whose index Idle has already recorded.
            const float chance =
                player.statistic.numCompletedQuests == 0 ? 1.0f : _quests->QuestChance;
            _state = chance >= _random.Value() ? State::TakeQuest : State::Idle;
            break;
        }

        case State::TakeQuest: {
            const QuestDefinition* quest = QuestTutorialPassed() ? GetQuest() : _quests->FirstQuest;
            // Nothing suitable: back to Idle, and the next try comes with another encounter.
            if (quest == nullptr) {
                _state = State::Idle;
                break;
            }
            _activeQuest = quest;
            // Needs `_activeQuest` set, and has to run before UpdateQuestObjectives, which
            // measures from the marks saved here. Otherwise the first text would show the previous
            // quest's numbers.
            SaveQuestDependentValues();
            data.ui.questUIData.questDefinition = quest;
            player.quest.activeQuestID = quest->name;
            // The widget finds the objective of the new quest in the frame it appears.
            UpdateQuestObjectives();
            _state = State::QuestActive;
            engine::LogInfo("QuestController > quest '" + quest->name + "' started in stage " +
                            std::to_string(CurrentStageNumber()) + "-" +
                            std::to_string(CurrentEncounterIndex() + 1) + ".");
            Send(Application::EventTriggerSave{});
            break;
        }

        case State::QuestActive: {
            if (_activeQuest == nullptr) {
                _state = State::Idle;
                break;
            }
            // The goal is repaired before it is judged below, so that a broken one cannot complete
            // the quest or hold it up.
            if (_checkRestoredGoldGoal && _activeQuest->questType == QuestType::CollectGold) {
                RepairSavedGoldGoal(*_activeQuest);
            }
            const int remaining = UpdateQuestObjectives();
            // A quest without a type can never be done, so it is dropped without a boost and
            // without counting as completed.
            if (_activeQuest->questType == QuestType::None) {
                ResetQuest();
                _currentEncounterIndex = CurrentEncounterIndex();
                _state = State::Idle;
            } else if (IsDone(*_activeQuest, remaining)) {
                _state = State::QuestDone;
            }
            break;
        }

        case State::QuestDone:
            if (_activeQuest != nullptr) {
                engine::LogInfo("QuestController > quest '" + _activeQuest->name +
                                "' completed in stage " + std::to_string(CurrentStageNumber()) +
                                "-" + std::to_string(CurrentEncounterIndex() + 1) + ".");
            }
            // Has to happen before ResetQuest, which forgets the quest whose boost is being paid.
            if (_activeQuest != nullptr && _activeQuest->questBoost != nullptr) {
                player.quest.activeQuestBoosts.ApplyBoost(*_activeQuest->questBoost,
                                                          _activeQuest->questBoostValue);
            }
            IncrementSavedCount(player.statistic.numCompletedQuests);
            // Finishing takes up the current encounter: the next roll waits until the index
            // changes again.
            _currentEncounterIndex = CurrentEncounterIndex();
            ResetQuest();
            _state = State::Idle;
            Send(Application::EventTriggerSave{});
            break;
    }
    // Without this, a prestige would wipe the quest and the boosts on every following step.
    _flags = StateFlags::None;
}

// Leaves the saved marks and the boosts alone: a new quest overwrites the marks it uses, and
// boosts outlast the quest that gave them until a prestige.
void QuestController::ResetQuest() {
    _activeQuest = nullptr;
    _checkRestoredGoldGoal = false;
    if (_gameData != nullptr) {
        _gameData->player.quest.activeQuestID.clear();
        _gameData->ui.questUIData.questDefinition = nullptr;
    }
}

// `remaining` matters only for the three counted types. The others are judged from the records
// here, and for them UpdateQuestObjectives returns 0, which must not be read as done.
bool QuestController::IsDone(const QuestDefinition& quest, int remaining) const {
    const Player& player = _gameData->player;
    const Player::Statistic& statistic = player.statistic;
    const Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    switch (quest.questType) {
        case QuestType::CompleteStage:
            // Reaching the stage is enough: a goal of 12 is met on entering stage 12, not on
            // finishing it.
            return CurrentStageNumber() >= quest.completeStage.stage;
        case QuestType::ReachLevel:
            return player.progression.level >= quest.reachLevel.level;
        case QuestType::BuyUpgrade:
            return statistic.numBoughtTalentUpgrades != objectives.currentUpgrades;
        case QuestType::CollectGold:
            return !(GoldEarnedSinceStart(player) < objectives.goldToCollect);
        case QuestType::ReachCardLevel:
            // Strictly more than at the start, so a Jelly of that level made earlier does not
            // count; a new merge is needed.
            return statistic.GetCardLevel(objectives.cardLevelToReach - 1) >
                   objectives.numberOfReachedCardLevel;
        case QuestType::CompleteEncounter:
            // A goal of stage 3, encounter 5 is met at encounter 6 of stage 3 or anywhere from
            // stage 4 on. The first half does not look at the stage; for quests from the list
            // IsValid makes sure they start in the goal's stage.
            return quest.completeEncounter.encounter < CurrentEncounterIndex() + 1 ||
                   quest.completeEncounter.stage < CurrentStageNumber();
        case QuestType::DefeatEnemies:
        case QuestType::Merge:
        case QuestType::ZapEnemies:
            return remaining <= 0;
        case QuestType::None:
            return false;
    }
    return false;
}

// Gathers the valid quests of the highest priority and draws one of them at random. With valid
// entries of priority 1, 2 and 2 and an invalid one of 3, the draw is between the two of priority
// 2. Entries below 0 are not considered.
const QuestDefinition* QuestController::GetQuest() {
    if (_quests == nullptr) {
        return nullptr;
    }
    int best = 0;
    std::vector<const QuestDefinition*> candidates;
    for (const QuestBalancing::QuestEntry& entry : _quests->QuestEntries) {
        if (entry.questDefinition == nullptr || entry.priority < best) {
            continue;
        }
        // Asked only after the priority check, and that order matters: for a BuyUpgrade quest
        // IsValid uses up its one check for the stage, which an entry already outranked should not
        // do.
        if (!IsValid(*entry.questDefinition)) {
            continue;
        }
        if (entry.priority > best) {
            candidates.clear();
            best = entry.priority;
        }
        candidates.push_back(entry.questDefinition);
    }
    return VorlLib::Random::ChooseRandom(_random, candidates);
}

// Goals tied to a position are offered only when still ahead and near enough. A stage goal of 12
// with range 3 is valid in stages 9 to 11.
bool QuestController::IsValid(const QuestDefinition& quest) {
    const int stage = CurrentStageNumber();
    switch (quest.questType) {
        case QuestType::CompleteStage:
            return stage < quest.completeStage.stage &&
                   stage >= quest.completeStage.stage - quest.completeStage.stageRange;
        case QuestType::ReachLevel: {
            const int level = _gameData->player.progression.level;
            return level < quest.reachLevel.level &&
                   level >= quest.reachLevel.level - quest.reachLevel.levelRange;
        }
        case QuestType::CompleteEncounter: {
            // The goal counts encounters from 1, so the index is raised by one before comparing;
            // the stage has to match exactly.
            const int encounter = CurrentEncounterIndex() + 1;
            const QuestDefinition::CompleteEncounter& goal = quest.completeEncounter;
            return stage == goal.stage && encounter < goal.encounter &&
                   encounter >= goal.encounter - goal.encounterRange;
        }
        case QuestType::BuyUpgrade:
            return CheckBuyUpgrade(quest);
        case QuestType::None:
            engine::LogWarning("Quest type 'None' set for '" + quest.name + "'");
            return false;
        // These count from the moment they start, so they can begin at any time.
        case QuestType::DefeatEnemies:
        case QuestType::CollectGold:
        case QuestType::ReachCardLevel:
        case QuestType::Merge:
        case QuestType::ZapEnemies:
            return true;
    }
    return false;
}

// Lets each BuyUpgrade quest be considered once per stage, and then only if the player can pay for
// two upgrades.
bool QuestController::CheckBuyUpgrade(const QuestDefinition& quest) {
    const int stage = CurrentStageNumber();
    auto [checked, first] = _buyUpgradeCheckedStage.try_emplace(quest.name, 0);
    if (!first && checked->second == stage) {
        return false;
    }
    // Recorded before the outcome is known, so a failed check also blocks the quest until the
    // stage changes.
    checked->second = stage;
    const std::vector<TalentsControllerTalent>* talents = _gameData->state.talents;
    if (talents == nullptr) {
        return false;
    }
    // The two cheapest next levels among the unlocked talents.
    std::vector<BigInt> costs;
    for (const TalentsControllerTalent& talent : *talents) {
        if (talent.stateData.IsUnlocked()) {
            costs.push_back(talent.stateData.cost);
        }
    }
    if (costs.size() < 2) {
        return false;
    }
    // Only the two smallest costs need to be in order, and the size check above guarantees that
    // they exist. Costs of 30, 10 and 20 need 30 Bolts, and exactly 30 is enough.
    std::partial_sort(costs.begin(), costs.begin() + 2, costs.end());
    return !(_gameData->player.currencies.bolts < costs[0] + costs[1]);
}

// Takes the marks from which the new quest is measured. Types judged by stage, encounter or player
// level need none.
void QuestController::SaveQuestDependentValues() {
    if (_activeQuest == nullptr || _gameData == nullptr) {
        return;
    }
    Player& player = _gameData->player;
    const Player::Statistic& statistic = player.statistic;
    Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    switch (_activeQuest->questType) {
        case QuestType::BuyUpgrade:
            objectives.currentUpgrades = statistic.numBoughtTalentUpgrades;
            break;
        case QuestType::DefeatEnemies:
            objectives.currentDefeatedEnemies = statistic.defeatedEnemies;
            break;
        case QuestType::CollectGold:
            // The goal is fixed here, so a card cost that rises during the quest does not move it.
            objectives.goldToCollect =
                GoldGoal(*_activeQuest, _gameData->state.mergeGrid.currentCardCost);
            objectives.currentGoldEarned = statistic.totalGoldEarned;
            objectives.currentGoldEarnedCarry = statistic.totalGoldEarnedCarry;
            break;
        case QuestType::ReachCardLevel:
            // The level has to be set first, as the count below is read for that level.
            objectives.cardLevelToReach = CardLevelGoal(*_activeQuest, player);
            objectives.numberOfReachedCardLevel =
                statistic.GetCardLevel(objectives.cardLevelToReach - 1);
            break;
        case QuestType::Merge:
            objectives.currentMerges = statistic.numCardsMerged;
            break;
        case QuestType::ZapEnemies:
            objectives.currentZaps = statistic.numZapUsages;
            break;
        case QuestType::CompleteStage:
        case QuestType::ReachLevel:
        case QuestType::CompleteEncounter:
        case QuestType::None:
            break;
    }
}

// Writes the objective text for the widget and returns how much a counted quest still needs. For
// all other types the return value is 0 and says nothing about completion.
int QuestController::UpdateQuestObjectives() {
    if (_activeQuest == nullptr || _gameData == nullptr) {
        return 0;
    }
    const Player& player = _gameData->player;
    const Player::Statistic& statistic = player.statistic;
    const Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    int remaining = 0;
    switch (_activeQuest->questType) {
        case QuestType::DefeatEnemies:
            remaining = Remaining(_activeQuest->defeatEnemies.enemies,
                                  objectives.currentDefeatedEnemies, statistic.defeatedEnemies);
            break;
        case QuestType::Merge:
            remaining = Remaining(_activeQuest->merge.numberOfCards, objectives.currentMerges,
                                  statistic.numCardsMerged);
            break;
        case QuestType::ZapEnemies:
            remaining = Remaining(_activeQuest->zapEnemies.numberOfZaps, objectives.currentZaps,
                                  statistic.numZapUsages);
            break;
        case QuestType::CollectGold:
            // Once the gold is in, the text keeps the last amount it showed.
            if (GoldEarnedSinceStart(player) < objectives.goldToCollect) {
                _gameData->ui.questUIData.questObjective =
                    ObjectiveNumber(*_activeQuest, *_gameData);
            }
            // Leaves early so that the text is not rewritten below; IsDone compares the gold
            // itself.
            return 0;
        default:
            break;
    }
    _gameData->ui.questUIData.questObjective = ObjectiveNumber(*_activeQuest, *_gameData);
    return remaining;
}

// Builds the number shown in the quest text from its arguments alone: what is left for counted and
// gold quests, the fixed target for the rest.
std::string QuestController::ObjectiveNumber(const QuestDefinition& quest, const GameData& data) {
    const Player& player = data.player;
    const Player::Statistic& statistic = player.statistic;
    const Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    // A count that went past its goal in the frame before the quest ends reads 0, not below.
    auto count = [](int remaining) { return std::to_string(std::max(remaining, 0)); };
    switch (quest.questType) {
        case QuestType::CompleteStage:
            return std::to_string(quest.completeStage.stage);
        case QuestType::ReachLevel:
            return std::to_string(quest.reachLevel.level);
        case QuestType::BuyUpgrade:
            return "1";
        case QuestType::DefeatEnemies:
            return count(Remaining(quest.defeatEnemies.enemies, objectives.currentDefeatedEnemies,
                                   statistic.defeatedEnemies));
        case QuestType::CollectGold: {
            const BigInt earned = GoldEarnedSinceStart(player);
            // In the notation the player chose, as every number the screens show.
            return earned < objectives.goldToCollect
                       ? (objectives.goldToCollect - earned).ToString(player.numberNotation)
                       : BigInt::zero.ToString(player.numberNotation);
        }
        case QuestType::ReachCardLevel:
            return std::to_string(objectives.cardLevelToReach);
        case QuestType::Merge:
            return count(Remaining(quest.merge.numberOfCards, objectives.currentMerges,
                                   statistic.numCardsMerged));
        case QuestType::ZapEnemies:
            return count(Remaining(quest.zapEnemies.numberOfZaps, objectives.currentZaps,
                                   statistic.numZapUsages));
        case QuestType::CompleteEncounter:
            return std::to_string(quest.completeEncounter.encounter);
        case QuestType::None:
            break;
    }
    return {};
}

// Gives the fill of the quest's bar, from 0 to 1. It is an estimate for display; completion is
// decided by IsDone.
float QuestController::Progress(const QuestDefinition& quest, const GameData& data) {
    const Player& player = data.player;
    const Player::Statistic& statistic = player.statistic;
    const Player::Quest::QuestObjectives& objectives = player.quest.questObjectives;
    const int stage = player.battle.stage.stageIndex + 1;
    const int encounter = player.battle.stage.encounterIndex + 1;
    auto share = [](double done, double goal) {
        // Guards the division: a goal that is 0, negative or NaN gives an empty bar.
        if (!(goal > 0.0)) {
            return 0.0f;
        }
        return static_cast<float>(std::clamp(done / goal, 0.0, 1.0));
    };
    auto counted = [&share](int goal, int32_t start, int32_t now) {
        // Goal minus remaining is the amount done: goal 20, started at 100 with 105 now, leaves
        // 15, so 5 are done and the bar stands at 0.25.
        return share(static_cast<double>(goal - Remaining(goal, start, now)), goal);
    };
    switch (quest.questType) {
        case QuestType::DefeatEnemies:
            return counted(quest.defeatEnemies.enemies, objectives.currentDefeatedEnemies,
                           statistic.defeatedEnemies);
        case QuestType::Merge:
            return counted(quest.merge.numberOfCards, objectives.currentMerges,
                           statistic.numCardsMerged);
        case QuestType::ZapEnemies:
            return counted(quest.zapEnemies.numberOfZaps, objectives.currentZaps,
                           statistic.numZapUsages);
        case QuestType::CollectGold:
            return share(GoldEarnedSinceStart(player).ToDouble(),
                         objectives.goldToCollect.ToDouble());
        case QuestType::CompleteEncounter:
            if (quest.completeEncounter.stage < stage) {
                return 1.0f;
            }
            // Counts finished encounters, hence the minus one: on encounter 3 towards a goal of 5
            // the bar shows 2 / 5 = 0.4, and it is full once encounter 5 is behind the player.
            return share(encounter - 1, quest.completeEncounter.encounter);
        case QuestType::CompleteStage: {
            if (stage >= quest.completeStage.stage) {
                return 1.0f;
            }
            // The stage before the goal fills the bar encounter by encounter.
            const int encounters = data.state.battle.stage.numStageEncounters;
            // Two or more stages away, or with no encounter count yet, the bar stays empty.
            if (stage + 1 != quest.completeStage.stage || encounters <= 0) {
                return 0.0f;
            }
            return share(encounter - 1, encounters);
        }
        case QuestType::ReachLevel: {
            const int level = player.progression.level;
            if (level >= quest.reachLevel.level) {
                return 1.0f;
            }
            const PlayerProgressionBalancing* progression =
                data.Balancing != nullptr ? data.Balancing->PlayerProgression : nullptr;
            // Only the last level before the goal fills the bar, by its experience; from further
            // away it shows 0.
            if (level + 1 != quest.reachLevel.level || progression == nullptr) {
                return 0.0f;
            }
            return std::clamp(PlayerProgressionBalancing::CalcXpProgressTowardsNextLevel(
                                  *progression, level, player.progression.xp),
                              0.0f, 1.0f);
        }
        case QuestType::ReachCardLevel: {
            if (statistic.GetCardLevel(objectives.cardLevelToReach - 1) >
                objectives.numberOfReachedCardLevel) {
                return 1.0f;
            }
            // The Jellies on the grid on their way to the level asked for.
            const int top = player.mergeGrid.GetMaxJellyLvl();
            // Capped because having such a Jelly is not enough: the quest ends with a new merge to
            // that level. For a goal of 8, a top level of 6 shows 0.75, while a level 8 Jelly
            // already on the grid shows 0.95.
            return std::min(share(top, objectives.cardLevelToReach), 0.95f);
        }
        case QuestType::BuyUpgrade:
            return statistic.numBoughtTalentUpgrades != objectives.currentUpgrades ? 1.0f : 0.0f;
        case QuestType::None:
            break;
    }
    return 0.0f;
}

// Counted from 1, as the quest goals are, while CurrentEncounterIndex counts from 0 and needs one
// added before it is compared with a goal or logged.
int QuestController::CurrentStageNumber() const {
    return _gameData->player.battle.stage.stageIndex + 1;
}

int QuestController::CurrentEncounterIndex() const {
    return _gameData->player.battle.stage.encounterIndex;
}

// Decides between the fixed first quest and a drawn one. With QuestTutorialInGame set, only the
// passed tutorial counts; without it, one completed quest is enough.
bool QuestController::QuestTutorialPassed() const {
    const Player& player = _gameData->player;
    if (player.HasPassed(Player::PassedTutorials::Quests)) {
        return true;
    }
    return !QuestTutorialInGame && player.statistic.numCompletedQuests > 0;
}

// The supplied function has precedence over the connector. std::visit unpacks the variant so that
// SendEvent receives the concrete event type; with neither target the request is dropped.
void QuestController::Send(const Application::Request& request) {
    if (_services.sendRequest) {
        _services.sendRequest(request);
    } else if (_app != nullptr) {
        std::visit([this](const auto& value) { _app->SendEvent(value); }, request);
    }
}

}  // namespace VorlApp
