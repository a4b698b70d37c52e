/*
 * Stands in for the bridge by writing calls to the log instead of a file, and answers queries with
 * fixed values, keeping nothing from earlier calls. LogLevelName is defined here too, and the
 * desktop bridge uses it, so a build with that bridge needs this code as well.
 */
#include "platform/PyxoSdkMock.h"

#include <sstream>

#include "engine/Log.h"
#include "platform/AnalyticsLine.h"

namespace Pyxoworks {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warn:
            return "Warn";
        case LogLevel::Error:
            return "Error";
        // Shares the final return with values outside the enum, so the result is never null.
        case LogLevel::Undefined:
            break;
    }
    return "Undefined";
}

void PyxoSdkMock::SetLogLevel(LogLevel newLogLevel) {
    engine::LogInfo(std::string("[PyxoSDKMock SetLogLevel] : ") + LogLevelName(newLogLevel));
}

void PyxoSdkMock::SetPlatformUser(const std::string& platformUserId) {
    engine::LogInfo("[PyxoSDKMock SetPlatformUserId] platformUserId: " + platformUserId);
}

void PyxoSdkMock::SetGameUserId(const std::string& gameUserId) {
    engine::LogInfo("[PyxoSDKMock SetGameUserId] " + gameUserId);
}

void PyxoSdkMock::TrackEvent(const std::string& eventName, const Payload& payload) {
    std::string text = "[PyxoSDKMock TrackEvent] " + eventName;
    // An event without a payload ends at its name, with no trailing space.
    if (!payload.empty()) {
        text += ' ';
        text += AnalyticsLine::PayloadText(payload);
    }
    engine::LogInfo(text);
}

void PyxoSdkMock::TrackPlayerLevel(int playerLevel) {
    engine::LogInfo("[PyxoSDKMock TrackPlayerLevel] " + std::to_string(playerLevel));
}

void PyxoSdkMock::TrackTutorialStep(const std::string& stepName) {
    engine::LogInfo("[PyxoSDKMock TrackTutorialStep] " + stepName);
}

void PyxoSdkMock::TrackTutorialCompleted() {
    engine::LogInfo("[PyxoSDKMock TrackTutorialCompleted]");
}

void PyxoSdkMock::TrackPurchase(double price, const std::string& currency,
                                const std::string& itemId, int quantity) {
    std::ostringstream text;
    // The classic locale keeps the decimal point whatever the global locale is: 2 of "gems" at
    // 4.99 "EUR" logs "2 gems, 4.99 EUR". The stream's default of six significant digits applies
    // to the price.
    text.imbue(std::locale::classic());
    text << "[PyxoSDKMock TrackPurchase] " << quantity << " " << itemId << ", " << price << " "
         << currency;
    engine::LogInfo(text.str());
}

Payload PyxoSdkMock::GetTrackingUserAttributes() {
    engine::LogInfo("[PyxoSDKMock GetTrackingUserAttributes]");
    return {};
}

PyxoSDKDebug PyxoSdkMock::GetDebugInformation() {
    engine::LogInfo("[PyxoSDKMock GetDebugInformation]");
    // A fixed id, whatever SetPlatformUser was given.
    return {"mockPlatformId"};
}

}  // namespace Pyxoworks
