#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/AnalyticsFile.h"
#include "platform/IPyxoSdk.h"

namespace Pyxoworks {

// The bridge on the desktop, where there is no publisher SDK: every call becomes one line of
// the analytics file in the data folder (see AnalyticsLine), and nothing ever leaves the
// player's computer. An analytics event keeps its own name; the bridge's other calls are
// written under their operation's name ("SetGameUserId", "TrackPlayerLevel", ...) with their
// arguments as the payload. The queries answer as an SDK without a network would.
class PyxoSdkDesktop final : public IPyxoSdk {
public:
    // `nowTicks`: the game's wall clock, which dates each line.
    PyxoSdkDesktop(std::filesystem::path dataFolder, AnalyticsFile::Mode mode,
                   std::function<int64_t()> nowTicks);

    void SetLogLevel(LogLevel newLogLevel) override;
    void SetPlatformUser(const std::string& platformUserId) override;
    void SetGameUserId(const std::string& gameUserId) override;
    void TrackEvent(const std::string& eventName, const Payload& payload) override;
    void TrackPlayerLevel(int playerLevel) override;
    void TrackTutorialStep(const std::string& stepName) override;
    void TrackTutorialCompleted() override;
    void TrackPurchase(double price, const std::string& currency, const std::string& itemId,
                       int quantity) override;
    bool HasNewTrackingUserAttributes() override { return false; }
    Payload GetTrackingUserAttributes() override { return {}; }
    std::string GetSdkVersion() override { return "1.0-desktop"; }
    PyxoSDKDebug GetDebugInformation() override { return {_platformUserId}; }

    AnalyticsFile& File() { return _file; }

private:
    void Write(const std::string& eventName, const Payload& payload);

    AnalyticsFile _file;
    std::function<int64_t()> _nowTicks;
    std::string _platformUserId;
};

}  // namespace Pyxoworks
