/*
 * Answers the three queries through one helper that logs first and then calls back before the
 * query returns, so a caller must be ready for its callback to run inside its own call.
 */
#include "platform/PyxoAttManagerMock.h"

#include "engine/Log.h"

namespace Pyxoworks {

namespace {

// An empty callback still leaves its log line.
void Report(const char* line, const PyxoAttCallback& callback) {
    engine::LogInfo(line);
    if (callback) {
        callback(PyxoAttAuthorizationStatus::NotDetermined);
    }
}

}  // namespace

void PyxoAttManagerMock::GetTrackingAuthorizationStatus(PyxoAttCallback callback) {
    Report("[PyxoAttManagerMock GetTrackingAuthorizationStatus]", callback);
}

void PyxoAttManagerMock::ShowTrackingRestrictedAlert(PyxoAttCallback callback) {
    Report("[PyxoAttManagerMock ShowRestrictedTrackingAlert]", callback);
}

void PyxoAttManagerMock::RequestTrackingAuthorization(PyxoAttCallback callback) {
    Report("[PyxoAttManagerMock RequestTrackingAuthorization]", callback);
}

}  // namespace Pyxoworks
