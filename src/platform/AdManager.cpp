/*
 * Serves rewarded-video requests from a queue, one at a time, advanced by frame steps instead of
 * blocking calls. ShowRewardedVideo appends a request, Step moves it through Idle, Play, Running
 * and Finished, and the answer lands in the request's AdResult. The service's callbacks never
 * touch the queue: they leave a result or a started flag for a later Step to act on. Initialize
 * has to come first, since it creates the queue and binds the game data. The shared adIsPlaying
 * flag is set when a video is shown and cleared in Finished or by the destructor.
 */
#include "platform/AdManager.h"

#include <cmath>

#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/DesktopRewardedAdService.h"

namespace VorlApp {

namespace {
const std::string kNoPlacement;
}  // namespace

AdManager::AdManager() : AdManager(nullptr, DesktopRewardedAdService::kGameId) {}

AdManager::AdManager(std::shared_ptr<RewardedAdService> service, std::string gameId, bool testMode,
                     const engine::WallClock* clock, NoIdAds noIdAds)
    : _gameId(std::move(gameId)),
      _testMode(testMode),
      _service(service ? std::move(service) : std::make_shared<DesktopRewardedAdService>()),
      _clock(clock),
      _noIdAds(noIdAds) {}

AdManager::~AdManager() {
    // The service is shared and may outlive the manager, so it must let go of the listener before
    // the object it points to is gone.
    _service->SetListener(nullptr);
    if (_focusEvent != nullptr) {
        _focusEvent->Remove(
            Event::Action::Of<static_cast<void (AdManager::*)()>(&AdManager::OnApplicationFocus)>(
                this));
    }
    // A video cut short by the manager going away must not hold the battle for ever.
    if (_state == State::Running) {
        SetAdIsPlaying(false);
    }
}

void AdManager::Initialize(GameData* gameData) {
    if (IsInitialized()) {
        return;
    }
    // Without a game id the service is neither listened to nor initialized, and Step answers
    // requests by itself. The listener is set first so that a report made during the service's
    // Initialize already arrives.
    if (!_gameId.empty()) {
        _service->SetListener(this);
        _service->Initialize(_gameId, _testMode);
    }
    for (int id = 0; id < kNumAdIDs; ++id) {
        _adIDMap[static_cast<AdID>(id)] = _placementId;
    }
    // IsInitialized tests this pointer, so creating the queue is what turns the manager on and
    // makes a second Initialize return early.
    _adRequests = std::make_unique<std::deque<std::shared_ptr<AdRequest>>>();
    GameData& data = GameData::Or(gameData);
    _gameData = &data;
    _playerData = &data.player;
    _stateData = &data.state;
    FollowFocusEvent();
}

void AdManager::FollowFocusEvent() {
    if (_gameData == nullptr || _gameData->ui.OnApplicationFocus == _focusEvent) {
        return;
    }
    // The cast picks the overload without arguments, because the base component's
    // OnApplicationFocus is visible under the same name. Add and Remove are given the same method
    // and object so that they refer to the same subscription.
    const Event::Action action =
        Event::Action::Of<static_cast<void (AdManager::*)()>(&AdManager::OnApplicationFocus)>(this);
    if (_focusEvent != nullptr) {
        _focusEvent->Remove(action);
    }
    // Shared ownership keeps a replaced event alive until the next call has unsubscribed from it.
    _focusEvent = _gameData->ui.OnApplicationFocus;
    if (_focusEvent != nullptr) {
        _focusEvent->Add(action);
    }
}

void AdManager::OnApplicationFocus() {
    if (_state == State::Running) {
        _focusReturned = true;
    }
}

// Returns a reference, so the fallback for an unmapped id has to be an object with static
// lifetime, not a temporary.
const std::string& AdManager::PlacementOf(AdID id) const {
    auto it = _adIDMap.find(id);
    return it != _adIDMap.end() ? it->second : kNoPlacement;
}

bool AdManager::AdIsReady(AdID id) const {
    if (!IsInitialized()) {
        return false;
    }
    if (_gameId.empty()) {
        return Simulated();
    }
    // One queued request makes every id unready until it is completed. The queue can be
    // dereferenced only because of the IsInitialized check above.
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

void AdManager::Update(const engine::FrameClock& clock) {
    const float dt = clock.UnscaledDeltaTime();
    if (IsInitialized()) {
        // The service goes first so that a result it reports during its own update is seen by this
        // frame's Step, not the next one.
        _service->Update(dt);
    }
    Step(dt);
}

void AdManager::Step(float unscaledDeltaSeconds) {
    if (!IsInitialized()) {
        return;
    }
    FollowFocusEvent();
    switch (_state) {
        case State::Idle:
            if (_adRequests->empty()) {
                return;
            }
            if (_gameId.empty()) {
                // Without an id: a development build grants the video, a release build has none.
                CompleteHead(Simulated() ? Result::Finished : Result::Failed);
                return;
            }
            // A result reported before this request was shown is not its result.
            _adResult.reset();
            _state = State::Play;
            return;
        case State::Play: {
            const std::string& placement = _adRequests->front()->placementID;
            // Readiness is asked again here, since the request may have waited behind others after
            // its asker last looked.
            if (_service->IsReady(placement)) {
                _adResult.reset();
                _started = false;
                _secondsSinceStart = 0.0f;
                _focusReturned = false;
                // Must come before Show: the callbacks ignore reports outside Running, so a
                // service that reports from within Show would otherwise lose its result.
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
            // Checked before the focus flag, so a result that arrived together with the return to
            // the foreground still counts.
            if (_adResult) {
                _state = State::Finished;
                return;
            }
            if (_focusReturned) {
                GiveUpRunning("the game came back to the foreground");
                return;
            }
            // Time counts only once the service has reported the start, so slow loading does not
            // use up the wait. A NaN, infinite or negative step is left out, as it would spoil the
            // sum.
            if (_started && std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0f) {
                _secondsSinceStart += unscaledDeltaSeconds;
            }
            // For a clip of 15 seconds the video is given up once more than 15 + 30 = 45 seconds
            // have passed since its start.
            if (_started && _secondsSinceStart > _service->ClipSeconds() + kResultGraceSeconds) {
                GiveUpRunning("the ad service sent no result in time");
            }
            return;
        case State::Finished:
            // Cleared before the request is completed, so an asker that sees its AdResult no
            // longer finds an ad marked as playing.
            SetAdIsPlaying(false);
            CompleteHead(*_adResult);
            _adResult.reset();
            _state = State::Idle;
            return;
    }
}

void AdManager::GiveUpRunning(const char* why) {
    engine::LogWarning(std::string("AdManager > ") + why +
                       " while a video was running without its result; the video counts as "
                       "failed.");
    _service->Cancel();
    _adResult = Result::Failed;
    // Leaving Running makes later callbacks for this video count for nothing; the next Step hands
    // the failure to the request.
    _state = State::Finished;
}

void AdManager::CompleteHead(Result result) {
    if (_adRequests->empty()) {
        return;
    }
    // The copy keeps the request alive after the pop, even when its asker has already dropped it.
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

void AdManager::OnAdsStart(const std::string&) {
    if (_state == State::Running) {
        _started = true;
    }
}

void AdManager::OnAdsError(const std::string&) {
    // Only the video on screen can fail, and only once.
    if (_state != State::Running || _adResult) {
        return;
    }
    _adResult = Result::Failed;
}

void AdManager::OnAdsFinish(const std::string&, RewardedAdService::ShowResult result) {
    // A report for no video on screen (late, or a second one) would pay or count a video
    // nobody asked for.
    if (_state != State::Running || _adResult) {
        return;
    }
    switch (result) {
        case RewardedAdService::ShowResult::Failed:
            _adResult = Result::Failed;
            return;
        case RewardedAdService::ShowResult::Skipped:
            _adResult = Result::Skipped;
            return;
        case RewardedAdService::ShowResult::Finished:
            if (_playerData != nullptr) {
                // Only a video watched to the end enters the daily statistic, under the day on
                // which it finished; skipped and failed ones do not.
                _playerData->statistic.RecordAdsWatched(CalendarDay::FromTicks(NowTicks()));
            }
            _adResult = Result::Finished;
            return;
    }
    // Any other value is not a result the manager knows: the show goes on waiting.
}

}  // namespace VorlApp
