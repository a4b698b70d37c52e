#pragma once

#include "platform/IPyxoUserAgreement.h"

namespace Pyxoworks {

// The user agreement for runs without any platform: it logs and agrees at once.
class PyxoUserAgreementMock final : public IPyxoUserAgreement {
public:
    // The inner mock that does the work.
    class UserAgreementMock {
    public:
        // Logs "[PyxoSDKMock.UserAgreementMock CheckUserAgreement]" and calls back with true.
        void CheckUserAgreement(const Callback& callback);
    };

    void Check(Callback onConsented) override;

private:
    UserAgreementMock _mock;
};

}  // namespace Pyxoworks
