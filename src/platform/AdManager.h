#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Event.h"
#include "app/Singleton.h"
#include "platform/RewardedAdService.h"

namespace engine {
class WallClock;
}

namespace VorlApp {

class GameData;
struct Player;
struct State;

// Shows rewarded videos for the popups and pages that offer them and reports each request's
// result back: the asking controller keeps its request and polls `AdResult`. One request is
// served at a time, in the order asked. The reward itself is the asker's business.
//
// Without a game id a development build simulates the ads: every video counts as ready and ends
// `Finished` at the next frame step. A release build without one has no videos: none is ready and
// a request ends `Failed`. Before Initialize no video is ready (nobody would serve the request).
//
// A video that never reports must not hold the game for ever: when the game comes back to the
// foreground while one runs, or no result has come a grace period after the clip's length, the
// request ends `Failed`.
class AdManager : public Singleton<AdManager>, private RewardedAdService::Listener {
public:
    // Its own OnApplicationFocus below takes other arguments; the component's stays callable.
    using engine::Component::OnApplicationFocus;
    static constexpr const char* kTypeName = "VorlApp.AdManager";
    static constexpr const char* kPlacementId = "rewardedVideo";
    // Seconds beyond the service's clip length that a result may take to arrive.
    static constexpr float kResultGraceSeconds = 30.0f;

    // What a manager without a game id does with its requests.
    enum class NoIdAds : int32_t {
        Simulated = 0,  // every video ready, every request `Finished` (development, tests)
        None = 1,       // no video ready, every request `Failed` (a release build)
    };
#ifdef BRUME_DEVELOPMENT_BUILD
    static constexpr NoIdAds kBuildNoIdAds = NoIdAds::Simulated;
#else
    static constexpr NoIdAds kBuildNoIdAds = NoIdAds::None;
#endif

    enum class AdID : int32_t {
        OfflineTimeReward = 0,
        InstantTimeReward = 1,
        UpgradeCard = 2,
        AdBoost = 3,
        NewJellyCardDiscovered = 4,
        NewZapCardDiscovered = 5,
        Prestige = 6,
    };
    static constexpr int kNumAdIDs = 7;

    enum class Result : int32_t { Skipped = 0, Finished = 1, Failed = 2 };

    enum class State : int32_t { Idle = 0, Play = 1, Running = 2, Finished = 3 };

    // Made and kept by the asking controller; the manager fills `AdResult` once it is done.
    struct AdRequest {
        AdRequest() = default;
        explicit AdRequest(AdID id) : ID(id) {}

        std::optional<AdID> ID;
        std::optional<Result> AdResult;
        std::string placementID;
    };

    // The desktop service with its own game id.
    AdManager();
    // `service` null: the desktop one. `clock` dates the daily ad counters; null: the
    // machine's clock. `noIdAds`: what happens when `gameId` is empty.
    AdManager(std::shared_ptr<RewardedAdService> service, std::string gameId, bool testMode = false,
              const engine::WallClock* clock = nullptr, NoIdAds noIdAds = kBuildNoIdAds);
    ~AdManager() override;

    // Once, after the player has accepted the privacy policy. `gameData` null: the shared one.
    void Initialize(GameData* gameData = nullptr);
    bool IsInitialized() const {
        return _adRequests != nullptr;
    }

    bool AdIsReady(AdID id) const;
    // Queues the request; the caller polls request->AdResult. A null request is ignored.
    void ShowRewardedVideo(const std::shared_ptr<AdRequest>& request);

    // One frame step of the state machine; `unscaledDeltaSeconds` is the real time since the
    // last one (the wait for a result that never comes).
    void Step(float unscaledDeltaSeconds = 0.0f);
    // Moves the service's time on, then steps.
    void Update(const engine::FrameClock& clock) override;
    // The game is in the foreground again: a video still running then has lost its result.
    void OnApplicationFocus();

    State GetState() const {
        return _state;
    }
    size_t QueuedRequests() const {
        return _adRequests ? _adRequests->size() : 0;
    }
    const std::string& PlacementOf(AdID id) const;
    RewardedAdService& Service() {
        return *_service;
    }
    // The service, for views that show it and may outlive the manager.
    const std::shared_ptr<RewardedAdService>& SharedService() const {
        return _service;
    }

private:
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, RewardedAdService::ShowResult result) override;

    // Takes the head request off the queue with `result`.
    void CompleteHead(Result result);
    void SetAdIsPlaying(bool playing);
    // Ends the running video `Failed` without its result, with the warning `why`.
    void GiveUpRunning(const char* why);
    // Follows `UI.OnApplicationFocus`, also across a progress reset that replaced it.
    void FollowFocusEvent();
    bool Simulated() const {
        return _gameId.empty() && _noIdAds == NoIdAds::Simulated;
    }
    int64_t NowTicks() const;

    std::string _placementId = kPlacementId;
    std::string _gameId;
    bool _testMode = false;
    std::map<AdID, std::string> _adIDMap;
    std::unique_ptr<std::deque<std::shared_ptr<AdRequest>>> _adRequests;
    std::optional<Result> _adResult;
    State _state = State::Idle;
    Player* _playerData = nullptr;
    VorlApp::State* _stateData = nullptr;
    std::shared_ptr<RewardedAdService> _service;
    const engine::WallClock* _clock = nullptr;
    NoIdAds _noIdAds = kBuildNoIdAds;
    GameData* _gameData = nullptr;
    std::shared_ptr<Event> _focusEvent;
    // The running video: whether the service said it started, the seconds since, and whether
    // the game came back to the foreground meanwhile.
    bool _started = false;
    float _secondsSinceStart = 0.0f;
    bool _focusReturned = false;
};

}  // namespace VorlApp
