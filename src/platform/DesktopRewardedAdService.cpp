#include "platform/DesktopRewardedAdService.h"

namespace VorlApp {

void DesktopRewardedAdService::Initialize(const std::string&, bool) {}

bool DesktopRewardedAdService::IsReady(const std::string&) const {
    return false;
}

void DesktopRewardedAdService::Show(const std::string&) {
    if (_listener != nullptr) {
        _listener->OnAdsError(kNoAdsMessage);
    }
}

}  // namespace VorlApp
