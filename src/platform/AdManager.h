#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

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
// Without a game id the ads are simulated: every video counts as ready and ends `Finished` at
// the next frame step. Before Initialize no video is ready (nobody would serve the request).
class AdManager : public Singleton<AdManager>, private RewardedAdService::Listener {
public:
    static constexpr const char* kTypeName = "VorlApp.AdManager";
    static constexpr const char* kPlacementId = "rewardedVideo";
    // The desktop build's id: set, so ads are real ones, of a service that never has any.
    static constexpr const char* kDesktopGameId = "desktop";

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

    // The desktop service with the desktop game id.
    AdManager();
    // `service` null: the desktop one. `clock` dates the daily ad counters; null: the
    // machine's clock.
    AdManager(std::shared_ptr<RewardedAdService> service, std::string gameId, bool testMode = false,
              const engine::WallClock* clock = nullptr);
    ~AdManager() override;

    // Once, after the player has accepted the privacy policy. `gameData` null: the shared one.
    void Initialize(GameData* gameData = nullptr);
    bool IsInitialized() const { return _adRequests != nullptr; }

    bool AdIsReady(AdID id) const;
    // Queues the request; the caller polls request->AdResult. A null request is ignored.
    void ShowRewardedVideo(const std::shared_ptr<AdRequest>& request);

    // One frame step of the state machine.
    void Step();
    void Update(const engine::FrameClock& clock) override;

    State GetState() const { return _state; }
    size_t QueuedRequests() const { return _adRequests ? _adRequests->size() : 0; }
    const std::string& PlacementOf(AdID id) const;
    RewardedAdService& Service() { return *_service; }

private:
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsStart(const std::string& placementId) override;
    void OnAdsFinish(const std::string& placementId, RewardedAdService::ShowResult result) override;

    // Takes the head request off the queue with `result`.
    void CompleteHead(Result result);
    void SetAdIsPlaying(bool playing);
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
};

}  // namespace VorlApp
