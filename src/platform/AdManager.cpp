#include "platform/AdManager.h"

#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/DesktopRewardedAdService.h"

namespace VorlApp {

namespace {
const std::string kNoPlacement;
}  // namespace

AdManager::AdManager() : AdManager(nullptr, kDesktopGameId) {}

AdManager::AdManager(std::shared_ptr<RewardedAdService> service, std::string gameId, bool testMode,
                     const engine::WallClock* clock)
    : _gameId(std::move(gameId)),
      _testMode(testMode),
      _service(service ? std::move(service) : std::make_shared<DesktopRewardedAdService>()),
      _clock(clock) {}

AdManager::~AdManager() {
    _service->SetListener(nullptr);
    // A video cut short by the manager going away must not hold the battle for ever.
    if (_state == State::Running) {
        SetAdIsPlaying(false);
    }
}

void AdManager::Initialize(GameData* gameData) {
    if (IsInitialized()) {
        return;
    }
    if (!_gameId.empty()) {
        _service->SetListener(this);
        _service->Initialize(_gameId, _testMode);
    }
    for (int id = 0; id < kNumAdIDs; ++id) {
        _adIDMap[static_cast<AdID>(id)] = _placementId;
    }
    _adRequests = std::make_unique<std::deque<std::shared_ptr<AdRequest>>>();
    GameData& data = GameData::Or(gameData);
    _playerData = &data.player;
    _stateData = &data.state;
}

const std::string& AdManager::PlacementOf(AdID id) const {
    auto it = _adIDMap.find(id);
    return it != _adIDMap.end() ? it->second : kNoPlacement;
}

bool AdManager::AdIsReady(AdID id) const {
    if (!IsInitialized()) {
        return false;
    }
    if (_gameId.empty()) {
        return true;
    }
    return _service->IsReady(PlacementOf(id)) && _adRequests->empty();
}

void AdManager::ShowRewardedVideo(const std::shared_ptr<AdRequest>& request) {
    if (request == nullptr) {
        return;
    }
    if (!IsInitialized()) {
        // Nothing serves the queue yet: the asker must not wait for ever.
        request->AdResult = Result::Failed;
        return;
    }
    request->placementID = request->ID ? PlacementOf(*request->ID) : kNoPlacement;
    _adRequests->push_back(request);
}

void AdManager::Update(const engine::FrameClock&) {
    Step();
}

void AdManager::Step() {
    if (!IsInitialized()) {
        return;
    }
    switch (_state) {
        case State::Idle:
            if (_adRequests->empty()) {
                return;
            }
            if (_gameId.empty()) {
                CompleteHead(Result::Finished);
                return;
            }
            _state = State::Play;
            return;
        case State::Play: {
            const std::string& placement = _adRequests->front()->placementID;
            if (_service->IsReady(placement)) {
                _adResult.reset();
                _state = State::Running;
                SetAdIsPlaying(true);
                _service->Show(placement);
            } else {
                CompleteHead(Result::Failed);
                _state = State::Idle;
            }
            return;
        }
        case State::Running:
            if (_adResult) {
                _state = State::Finished;
            }
            return;
        case State::Finished:
            SetAdIsPlaying(false);
            CompleteHead(*_adResult);
            _adResult.reset();
            _state = State::Idle;
            return;
    }
}

void AdManager::CompleteHead(Result result) {
    if (_adRequests->empty()) {
        return;
    }
    std::shared_ptr<AdRequest> head = _adRequests->front();
    _adRequests->pop_front();
    head->AdResult = result;
}

void AdManager::SetAdIsPlaying(bool playing) {
    if (_stateData != nullptr) {
        _stateData->adIsPlaying = playing;
    }
}

int64_t AdManager::NowTicks() const {
    if (_clock != nullptr) {
        return _clock->NowTicks();
    }
    static const engine::SystemWallClock systemClock;
    return systemClock.NowTicks();
}

void AdManager::OnAdsReady(const std::string&) {}

void AdManager::OnAdsStart(const std::string&) {}

void AdManager::OnAdsError(const std::string&) {
    _adResult = Result::Failed;
}

void AdManager::OnAdsFinish(const std::string&, RewardedAdService::ShowResult result) {
    switch (result) {
        case RewardedAdService::ShowResult::Failed:
            _adResult = Result::Failed;
            return;
        case RewardedAdService::ShowResult::Skipped:
            _adResult = Result::Skipped;
            return;
        case RewardedAdService::ShowResult::Finished:
            if (_playerData != nullptr) {
                _playerData->statistic.RecordAdsWatched(CalendarDay::FromTicks(NowTicks()));
            }
            _adResult = Result::Finished;
            return;
    }
    // Any other value is not a result the manager knows: the show goes on waiting.
}

}  // namespace VorlApp
