#pragma once

#include "platform/RewardedAdService.h"

namespace VorlApp {

// The desktop has no ad network: no placement is ever ready, so the popups offer no videos and
// pay their plain rewards. A show asked for anyway ends at once with an error.
class DesktopRewardedAdService final : public RewardedAdService {
public:
    static constexpr const char* kNoAdsMessage = "DesktopRewardedAdService > no ads on desktop";

    void SetListener(Listener* listener) override { _listener = listener; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

private:
    Listener* _listener = nullptr;
};

}  // namespace VorlApp
