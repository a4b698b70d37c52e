/*
 * Runs the talents bought with Bolts, one pass per frame. Step first makes sure the list matches
 * the current records, then carries out the pending upgrade, then refreshes each talent's status,
 * value and cost. The list holds pointers into the player's saved records, so levels are changed
 * in the save data directly, and Build has to run again whenever those records are replaced.
 * RequestUpgrade only stores a pointer; Bolts are spent in UpgradeTalent.
 */
#include "meta/TalentsController.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/AppConnector.h"
#include "balancing/Balancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "core/GameData.h"
#include "core/SavedCount.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace VorlApp {

TalentsController::TalentsController() = default;

TalentsController::TalentsController(Services services) : _services(std::move(services)) {}

void TalentsController::Update(const engine::FrameClock& /*clock*/) {
    Step();
}

bool TalentsController::StartWhenReady() {
    GameData& data = GameData::Or(_services.gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    // The published list address doubles as the sign that the list is current: a fresh state does
    // not hold it, so the code falls through to a rebuild even while running.
    if (_state == State::Running && data.state.talents == &_talents) {
        return true;
    }
    // First start, or a progress reset gave the game a fresh State (and Player): the list
    // points into the old records and is built anew.
    const Balancing* root = data.Balancing;
    if (root == nullptr || root->Talents == nullptr) {
        // Moving to Running here makes the error appear once. Nothing has been published yet, so
        // later steps still come back and try again.
        if (_state != State::Running) {
            engine::LogError("TalentsController > the balancing data has no talents record.");
            _state = State::Running;
        }
        return false;
    }
    _gameData = &data;
    _balancing = root->Talents;
    // The connector is looked up, or added to the owner, only when no callback was supplied for
    // requests.
    if (!_services.sendRequest && _app == nullptr && Owner() != nullptr) {
        _app = Owner()->GetComponent<AppConnector>();
        if (_app == nullptr) {
            _app = Owner()->AddComponent<AppConnector>();
        }
    }
    Build();
    _state = State::Running;
    return true;
}

void TalentsController::Build() {
    Player& player = _gameData->player;
    // Saved records no talent uses go first: the records of the list must not move once the
    // list points at them (the talents are kept in a deque, so appending keeps them in place).
    // A second record of the same talent is used by none either: the talent reads the first.
    std::set<std::string> kept;
    std::erase_if(player.talents, [this, &kept](const Player::TalentSaveData& saved) {
        const bool known = std::any_of(_balancing->Talents.begin(), _balancing->Talents.end(),
                                       [&](const TalentsBalancing::TalentEntry& entry) {
                                           return entry.TalentAttributes != nullptr &&
                                                  entry.TalentAttributes->name == saved.id;
                                       });
        // Unknown ids are dropped before the insert is tried, and the insert reports false for an
        // id already seen, so of two records with one id the second goes.
        return !known || !kept.insert(saved.id).second;
    });
    _talents.clear();
    _talents.reserve(_balancing->Talents.size());
    // Walks the balancing list backwards, so its last entry becomes the first talent of the list.
    for (auto it = _balancing->Talents.rbegin(); it != _balancing->Talents.rend(); ++it) {
        const TalentAttributes* attributes = it->TalentAttributes;
        if (attributes == nullptr) {
            continue;
        }
        Player::TalentSaveData* saved = player.FindTalent(attributes->name);
        if (saved == nullptr) {
            // A talent without a record starts at level 0, which counts as locked until its stage
            // is won.
            player.talents.push_back({attributes->name, 0});
            saved = &player.talents.back();
        }
        Talent talent;
        talent.stateData.saved = saved;
        talent.stateData.value = static_cast<float>(attributes->CalculateValue(saved->level));
        talent.stateData.cost = attributes->CalculateCost(saved->level);
        talent.computedLevel = saved->level;
        talent.Attributes = attributes;
        talent.requiredStage = it->RequiredStage;
        _talents.push_back(std::move(talent));
    }
    _gameData->state.talents = &_talents;
}

void TalentsController::Step() {
    if (!StartWhenReady()) {
        return;
    }
    Player& player = _gameData->player;
    if (_nextTalentToUpgrade != nullptr) {
        // The purchase comes before the refresh below, so the new level's value and cost are
        // worked out in the same step. A save is requested only if the purchase succeeded.
        if (Talent* talent = Find(_nextTalentToUpgrade);
            talent != nullptr && UpgradeTalent(*talent)) {
            IncrementSavedCount(player.statistic.numBoughtTalentUpgrades);
            Send(Application::EventTriggerSave{});
        }
        // Cleared after a refusal too: a press without enough Bolts is not kept until they
        // suffice.
        _nextTalentToUpgrade = nullptr;
    }
    const Player::Battle::Stage& stage = player.battle.stage;
    const int currentStage = _gameData->state.battle.stage.currentStageNumber;
    for (Talent& talent : _talents) {
        Player::TalentSaveData& saved = *talent.stateData.saved;
        if (stage.GetNumStageVictories(talent.requiredStage) > 0) {
            // Lifts level 0 to 1 free of charge and leaves higher levels alone. The changed level
            // then triggers the recomputation below.
            saved.level = std::max(saved.level, 1);
            talent.status = Talent::Status::Unlocked;
        } else if (talent.requiredStage >= 2 && stage.stageIndex + 1 == currentStage &&
                   stage.GetNumStageVictories(talent.requiredStage - 1) > 0) {
            // For a required stage of 5 this means stage 4 has been won, stage 5 has not, and the
            // saved stage index plus one equals the current stage number. The lower bound of 2
            // keeps the lookup from asking for stage 0.
            talent.status = Talent::Status::UnlockedNext;
        } else {
            talent.status = Talent::Status::Locked;
        }
        // Value and cost depend on the level alone: worked out again only when it moved.
        if (saved.level != talent.computedLevel) {
            talent.stateData.value =
                static_cast<float>(talent.Attributes->CalculateValue(saved.level));
            talent.stateData.cost = talent.Attributes->CalculateCost(saved.level);
            talent.computedLevel = saved.level;
        }
    }
}

void TalentsController::RequestUpgrade(const TalentAttributes* talent) {
    _nextTalentToUpgrade = talent;
}

bool TalentsController::UpgradeTalent(Talent& talent) {
    if (_gameData == nullptr || talent.stateData.saved == nullptr) {
        return false;
    }
    Player::TalentSaveData& saved = *talent.stateData.saved;
    VorlLib::BigInt& bolts = _gameData->player.currencies.bolts;
    const int maxLevel = talent.Attributes->MaxLevel;
    // A maximum of 0 or less means no cap. With a maximum of 10, level 9 can still be raised and
    // level 10 cannot. Bolts equal to the cost are enough and leave zero.
    if (saved.level <= 0 || bolts < talent.stateData.cost ||
        (maxLevel > 0 && saved.level >= maxLevel)) {
        return false;
    }
    bolts = bolts - talent.stateData.cost;
    IncrementSavedCount(saved.level);
    return true;
}

// Matches by the address of the attributes, not by name. The returned pointer is good only until
// the next Build, which refills the vector.
TalentsController::Talent* TalentsController::Find(const TalentAttributes* attributes) {
    for (Talent& talent : _talents) {
        if (talent.Attributes == attributes) {
            return &talent;
        }
    }
    return nullptr;
}

void TalentsController::Send(const Application::Request& request) {
    // The callback takes precedence over the connector; with neither, the request is dropped. The
    // visit hands the connector the concrete event type held in the request.
    if (_services.sendRequest) {
        _services.sendRequest(request);
    } else if (_app != nullptr) {
        std::visit([this](const auto& value) { _app->SendEvent(value); }, request);
    }
}

}  // namespace VorlApp
