/*
 * Drives the tutorials once per frame and lets at most one of them hold the game. While none
 * blocks, they are updated in list order; the first that sets IsBlocking becomes the sole one
 * updated until a frame in which it leaves the flag unset. All write into one shared record, which
 * is reset before they run. StartWhenReady has to succeed first, as it builds the list and sets
 * the game data that Step uses.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "balancing/TutorialBalancing.h"
#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "tutorial/AdBoostsTutorial.h"
#include "tutorial/EnvironmentsTutorial.h"
#include "tutorial/MergeGridTutorial.h"
#include "tutorial/PrestigeTutorial.h"
#include "tutorial/QuestTutorial.h"
#include "tutorial/UpgradesTutorial.h"
#include "tutorial/ZapTutorial.h"

namespace VorlApp {

TutorialManager::TutorialManager(GameData* gameData) : _services(gameData) {}

TutorialManager::~TutorialManager() = default;

// Marks the listed environments as seen too, adding only those not yet in the player's list.
// Without balancing just the bits are set.
void TutorialManager::PassAll(Player& player, const TutorialBalancing* balancing) {
    player.passedTutorials = static_cast<Player::PassedTutorials>(Player::kAllPassedTutorials);
    if (balancing == nullptr) {
        return;
    }
    for (const EnvironmentMonologueEntry& entry : balancing->EnvironmentMonologues) {
        const auto environment = static_cast<int32_t>(entry.Environment);
        auto& seen = player.seenEnvironments;
        if (std::find(seen.begin(), seen.end(), environment) == seen.end()) {
            seen.push_back(environment);
        }
    }
}

// Only records the signal; the tutorials read it in the next Step that updates them.
void TutorialManager::OnAdvisorDone() {
    _flags |= Tutorial::StateFlag::AdvisorDone;
}

bool TutorialManager::StartWhenReady() {
    GameData& data = GameData::Or(_services);
    if (!data.state.appIsReady) {
        return false;
    }
    // Kept apart from the rebuild below, which can run several times, so the handler is not
    // subscribed twice.
    if (!_subscribed) {
        _subscribed = true;
        if (AdvisorDone != nullptr) {
            SubscribeTo(AdvisorDone, Event::Action::Of<&TutorialManager::OnAdvisorDone>(this));
        }
    }
    // A reset may leave the game data at the same address, so the ExecutePrestige value is
    // compared as well.
    if (_gameData == &data && _executePrestige == data.ui.ExecutePrestige) {
        return true;
    }
    // First start, or a progress reset gave the game fresh records: every tutorial starts over.
    _gameData = &data;
    _executePrestige = data.ui.ExecutePrestige;
    const TutorialBalancing* balancing =
        data.Balancing != nullptr ? data.Balancing->Tutorials : nullptr;
    _tutorials.clear();
    // The order is the priority: when two tutorials could block in the same frame, the earlier one
    // wins.
    _tutorials.push_back(std::make_unique<MergeGridTutorial>(data, balancing));
    _tutorials.push_back(std::make_unique<ZapTutorial>(data, balancing));
    _tutorials.push_back(std::make_unique<QuestTutorial>(data, balancing));
    _tutorials.push_back(std::make_unique<UpgradesTutorial>(data, balancing));
    _tutorials.push_back(std::make_unique<AdBoostsTutorial>(data, balancing, AdBoostVideoReady));
    _tutorials.push_back(std::make_unique<EnvironmentsTutorial>(data, balancing));
    _tutorials.push_back(std::make_unique<PrestigeTutorial>(data, balancing));
    // The old pointer refers to a tutorial destroyed by the clear above.
    _blockingTutorial = nullptr;
    _state = State::UpdateAll;
    return true;
}

void TutorialManager::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

void TutorialManager::Step(float unscaledDeltaTime) {
    if (!StartWhenReady()) {
        return;
    }
    GameData& data = *_gameData;
    VorlApp::State::TutorialData& wishes = data.state.tutorialData;
    if (!data.player.hasAcceptedPrivacyPolicy) {
        // The consent screen comes first: no guidance over it, and none of its time counts.
        wishes.ResetData();
        _flags = Tutorial::StateFlag::None;
        return;
    }
    // Passed on as permission to start blocking; a tutorial that already blocks is updated even
    // when this is false.
    _tutorialsAreAllowedToBlock =
        data.ui.currentPopUp == UI::PopupID::None && !data.state.adIsPlaying;
    wishes.ResetData();
    switch (_state) {
        case State::UpdateAll:
            for (const auto& tutorial : _tutorials) {
                // Blocking is never carried over: each update has to claim it again.
                tutorial->IsBlocking = false;
                tutorial->Update(wishes, _flags, _tutorialsAreAllowedToBlock, unscaledDeltaTime);
                if (tutorial->IsBlocking) {
                    _blockingTutorial = tutorial.get();
                    _state = State::UpdateBlocking;
                    break;
                }
            }
            break;
        case State::UpdateBlocking:
            if (_blockingTutorial == nullptr) {
                _state = State::UpdateAll;
                break;
            }
            _blockingTutorial->IsBlocking = false;
            _blockingTutorial->Update(wishes, _flags, _tutorialsAreAllowedToBlock,
                                      unscaledDeltaTime);
            // The others get their turn from the next frame on, not in this one.
            if (!_blockingTutorial->IsBlocking) {
                _blockingTutorial = nullptr;
                _state = State::UpdateAll;
            }
            break;
    }
    // Cleared after the updates so that one advisor signal ends one sequence and not the following
    // one too.
    _flags = Tutorial::StateFlag::None;
}

}  // namespace VorlApp
