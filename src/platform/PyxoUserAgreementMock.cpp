/*
 * Answers inside the call itself: Check forwards to the inner mock, which logs first and then
 * skips an empty callback.
 */
#include "platform/PyxoUserAgreementMock.h"

#include "engine/Log.h"

namespace Pyxoworks {

void PyxoUserAgreementMock::UserAgreementMock::CheckUserAgreement(const Callback& callback) {
    engine::LogInfo("[PyxoSDKMock.UserAgreementMock CheckUserAgreement]");
    if (callback) {
        callback(true);
    }
}

void PyxoUserAgreementMock::Check(Callback onConsented) {
    _mock.CheckUserAgreement(onConsented);
}

}  // namespace Pyxoworks
