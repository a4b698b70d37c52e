/*
 * Holds one callback per agreement and answers it later through the main-thread queue. Check
 * stores the callback and posts a task, and that task passes it to UserAgreementFeedback, which
 * lets a single answer through.
 */
#include "platform/PyxoUserAgreementDesktop.h"

#include "engine/Log.h"
#include "platform/MainThreadDispatcher.h"

namespace Pyxoworks {

void PyxoUserAgreementDesktop::Check(Callback onConsented) {
    if (!onConsented) {
        engine::LogError("PyxoUserAgreement.CheckUserAgreement: invalid parameter: null");
        return;
    }
    // The listener is kept after the answer, so one agreement object serves one Check in its whole
    // life.
    if (_listener != nullptr) {
        engine::LogWarning("PyxoUserAgreement.CheckUserAgreement: called multiple times.");
        return;
    }
    _listener = std::make_shared<Listener>();
    _listener->onConsented = std::move(onConsented);
    // Made here, on the main thread, if nothing made it yet.
    MainThreadDispatcher::Instance();
    MainThreadDispatcher::Post([weak = std::weak_ptr<Listener>(_listener)] {
        if (std::shared_ptr<Listener> listener = weak.lock()) {
            UserAgreementFeedback(*listener, true);
        }
    });
}

void PyxoUserAgreementDesktop::UserAgreementFeedback(Listener& listener, bool accepted) {
    if (listener.answered) {
        return;
    }
    // Set before the call, so a callback that asks IsAnswered already gets true.
    listener.answered = true;
    listener.onConsented(accepted);
}

}  // namespace Pyxoworks
