/*
 * Turns each reporting call into a name and a payload, which Write dates, formats through
 * AnalyticsLine and appends to the file. Apart from the platform user's id, the calls leave no
 * state here, so their order shows only in the order of the lines.
 */
#include "platform/PyxoSdkDesktop.h"

#include "platform/AnalyticsLine.h"

namespace Pyxoworks {

PyxoSdkDesktop::PyxoSdkDesktop(std::filesystem::path dataFolder, AnalyticsFile::Mode mode,
                               std::function<int64_t()> nowTicks)
    : _file(std::move(dataFolder), mode), _nowTicks(std::move(nowTicks)) {}

void PyxoSdkDesktop::Write(const std::string& eventName, const Payload& payload) {
    // Without a clock the line is still written, dated with tick 0.
    const int64_t ticks = _nowTicks ? _nowTicks() : 0;
    _file.Append(AnalyticsLine::Text(ticks, eventName, payload));
}

void PyxoSdkDesktop::SetLogLevel(LogLevel newLogLevel) {
    // Made a std::string so the payload is given text, not a bare pointer.
    Write("SetLogLevel", {{"level", std::string(LogLevelName(newLogLevel))}});
}

void PyxoSdkDesktop::SetPlatformUser(const std::string& platformUserId) {
    // Kept besides being written, because GetDebugInformation returns it; a later call replaces
    // it.
    _platformUserId = platformUserId;
    Write("SetPlatformUser", {{"platformUserId", platformUserId}});
}

void PyxoSdkDesktop::SetGameUserId(const std::string& gameUserId) {
    Write("SetGameUserId", {{"gameUserId", gameUserId}});
}

void PyxoSdkDesktop::TrackEvent(const std::string& eventName, const Payload& payload) {
    // The name goes through unchanged, so an event named like one of the bridge's operations is
    // written under that same name.
    Write(eventName, payload);
}

void PyxoSdkDesktop::TrackPlayerLevel(int playerLevel) {
    Write("TrackPlayerLevel", {{"playerLevel", static_cast<int32_t>(playerLevel)}});
}

void PyxoSdkDesktop::TrackTutorialStep(const std::string& stepName) {
    Write("TrackTutorialStep", {{"stepName", stepName}});
}

void PyxoSdkDesktop::TrackTutorialCompleted() {
    Write("TrackTutorialCompleted", {});
}

void PyxoSdkDesktop::TrackPurchase(double price, const std::string& currency,
                                   const std::string& itemId, int quantity) {
    Write("TrackPurchase", {{"price", price},
                            {"currency", currency},
                            {"itemId", itemId},
                            {"quantity", static_cast<int32_t>(quantity)}});
}

}  // namespace Pyxoworks
