/*
 * Keeps a rewarded show as plain state: Show records the placement and marks it as running, and
 * Finish, Fail or Cancel clears the mark. The listener hears the start before the end, and with an
 * automatic result both arrive before Show returns.
 */
#include "platform/ScriptedRewardedAdService.h"

namespace VorlApp {

void ScriptedRewardedAdService::Initialize(const std::string& gameId, bool testMode) {
    ++_initializeCalls;
    _gameId = gameId;
    _testMode = testMode;
}

bool ScriptedRewardedAdService::IsReady(const std::string& placementId) const {
    return _allReady || _ready.contains(placementId);
}

void ScriptedRewardedAdService::SetReady(const std::string& placementId, bool ready) {
    if (ready) {
        _ready.insert(placementId);
    } else {
        _ready.erase(placementId);
    }
}

void ScriptedRewardedAdService::Show(const std::string& placementId) {
    _shown.push_back(placementId);
    _showing = placementId;
    if (_listener != nullptr) {
        _listener->OnAdsStart(placementId);
    }
    if (_autoResult) {
        Finish(*_autoResult);
    }
}

void ScriptedRewardedAdService::Finish(ShowResult result) {
    if (!_showing) {
        return;
    }
    // Copied and cleared before the callback, so a listener that starts another show from
    // OnAdsFinish does not have it wiped afterwards.
    std::string placement = *_showing;
    _showing.reset();
    if (_listener != nullptr) {
        _listener->OnAdsFinish(placement, result);
    }
}

// Unlike Finish, this reports to the listener even when no show is running.
void ScriptedRewardedAdService::Fail(const std::string& message) {
    _showing.reset();
    if (_listener != nullptr) {
        _listener->OnAdsError(message);
    }
}

void ScriptedRewardedAdService::SendRawFinish(const std::string& placementId, ShowResult result) {
    if (_listener != nullptr) {
        _listener->OnAdsFinish(placementId, result);
    }
}

}  // namespace VorlApp
