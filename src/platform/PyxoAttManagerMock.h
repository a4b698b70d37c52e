#pragma once

#include "platform/IPyxoAttManagerImplementation.h"

namespace Pyxoworks {

// Tracking authorisation for runs without any platform: each query logs its line and answers
// `NotDetermined` at once.
class PyxoAttManagerMock final : public IPyxoAttManagerImplementation {
public:
    void GetTrackingAuthorizationStatus(PyxoAttCallback callback) override;
    void ShowTrackingRestrictedAlert(PyxoAttCallback callback) override;
    void RequestTrackingAuthorization(PyxoAttCallback callback) override;
};

}  // namespace Pyxoworks
