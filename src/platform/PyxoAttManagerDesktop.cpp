/*
 * Gives the three queries the same deferred answer: the callback is posted to the dispatcher and
 * runs at a later Drain, not inside the query.
 */
#include "platform/PyxoAttManagerDesktop.h"

#include "platform/MainThreadDispatcher.h"

namespace Pyxoworks {

void PyxoAttManagerDesktop::Answer(PyxoAttCallback callback) {
    if (!callback) {
        return;
    }
    // Made here, on the main thread, if nothing made it yet.
    MainThreadDispatcher::Instance();
    // Post makes no dispatcher itself, hence the call before it; once the game quits, the callback
    // is dropped unrun.
    MainThreadDispatcher::Post(
        [callback = std::move(callback)] { callback(AttStatusFromPlatform(kPlatformAnswer)); });
}

void PyxoAttManagerDesktop::GetTrackingAuthorizationStatus(PyxoAttCallback callback) {
    Answer(std::move(callback));
}

void PyxoAttManagerDesktop::ShowTrackingRestrictedAlert(PyxoAttCallback callback) {
    Answer(std::move(callback));
}

void PyxoAttManagerDesktop::RequestTrackingAuthorization(PyxoAttCallback callback) {
    Answer(std::move(callback));
}

}  // namespace Pyxoworks
