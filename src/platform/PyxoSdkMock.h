#pragma once

#include <string>

#include "platform/IPyxoSdk.h"

namespace Pyxoworks {

// The bridge for runs that want no file at all: every call only writes a log line.
class PyxoSdkMock final : public IPyxoSdk {
public:
    void SetLogLevel(LogLevel newLogLevel) override;
    void SetPlatformUser(const std::string& platformUserId) override;
    void SetGameUserId(const std::string& gameUserId) override;
    void TrackEvent(const std::string& eventName, const Payload& payload) override;
    void TrackPlayerLevel(int playerLevel) override;
    void TrackTutorialStep(const std::string& stepName) override;
    void TrackTutorialCompleted() override;
    void TrackPurchase(double price, const std::string& currency, const std::string& itemId,
                       int quantity) override;
    bool HasNewTrackingUserAttributes() override { return true; }
    Payload GetTrackingUserAttributes() override;
    std::string GetSdkVersion() override { return "1.0"; }
    PyxoSDKDebug GetDebugInformation() override;
};

}  // namespace Pyxoworks
