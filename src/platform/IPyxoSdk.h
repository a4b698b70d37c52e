#pragma once

#include <string>

#include "app/ApplicationContext.h"
#include "app/ApplicationRequests.h"

// The bridge to the publisher's SDK: the game reports its analytics through it. On the desktop
// nothing leaves the player's computer; the calls are kept in a file of the data folder.
namespace Pyxoworks {

enum class LogLevel : int { Undefined = -1, Debug = 0, Info = 1, Warn = 2, Error = 3 };

// "Debug", "Info", ...: the text the SDK takes for a level.
const char* LogLevelName(LogLevel level);

struct PyxoSDKDebug {
    std::string platformUserId;
};

using Payload = VorlApp::TrackingData;

// The game uses SetGameUserId once a run and TrackEvent for every analytics event; the other
// operations complete the bridge. It is an AnalyticsBridge so that the Application holds it.
class IPyxoSdk : public VorlApp::AnalyticsBridge {
public:
    virtual void SetLogLevel(LogLevel newLogLevel) = 0;
    virtual void SetPlatformUser(const std::string& platformUserId) = 0;
    void SetGameUserId(const std::string& gameUserId) override = 0;
    void TrackEvent(const std::string& eventName, const Payload& payload) override = 0;
    virtual void TrackPlayerLevel(int playerLevel) = 0;
    virtual void TrackTutorialStep(const std::string& stepName) = 0;
    virtual void TrackTutorialCompleted() = 0;
    virtual void TrackPurchase(double price, const std::string& currency, const std::string& itemId,
                               int quantity) = 0;
    virtual bool HasNewTrackingUserAttributes() = 0;
    virtual Payload GetTrackingUserAttributes() = 0;
    virtual std::string GetSdkVersion() = 0;
    virtual PyxoSDKDebug GetDebugInformation() = 0;
};

}  // namespace Pyxoworks
