#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/RewardedAdService.h"

namespace VorlApp {

// A rewarded-ad service that does what it is told, for tests and the simulator: placements
// are ready when set so, every show is recorded, and a show ends either at once with the
// scripted result or later when Finish / Fail is called.
class ScriptedRewardedAdService final : public RewardedAdService {
public:
    void SetListener(Listener* listener) override { _listener = listener; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    // The manager gave up: the show stops without a callback.
    void Cancel() override {
        if (_showing) {
            _showing.reset();
            ++_cancelCalls;
        }
    }

    // Every placement ready (or none).
    void SetAllReady(bool ready) { _allReady = ready; }
    void SetReady(const std::string& placementId, bool ready);
    // With a result, each show ends with it inside Show; without one a show stays running until
    // Finish or Fail.
    void SetAutoResult(std::optional<ShowResult> result) { _autoResult = result; }

    // Ends the running show with `result` (ignored when none runs).
    void Finish(ShowResult result);
    // The service's error callback during a show.
    void Fail(const std::string& message);
    // A finish callback with an arbitrary result value, as a faulty service might send.
    void SendRawFinish(const std::string& placementId, ShowResult result);

    bool IsShowing() const { return _showing.has_value(); }
    const std::vector<std::string>& Shown() const { return _shown; }
    int InitializeCalls() const { return _initializeCalls; }
    int CancelCalls() const { return _cancelCalls; }
    const std::string& GameId() const { return _gameId; }
    bool TestMode() const { return _testMode; }

private:
    Listener* _listener = nullptr;
    bool _allReady = false;
    std::set<std::string> _ready;
    std::optional<ShowResult> _autoResult;
    std::optional<std::string> _showing;
    std::vector<std::string> _shown;
    int _initializeCalls = 0;
    int _cancelCalls = 0;
    std::string _gameId;
    bool _testMode = false;
};

}  // namespace VorlApp
