#pragma once

#include "platform/PyxoAttAuthorizationStatus.h"

namespace Pyxoworks {

// The tracking-authorisation query of one platform. Each operation answers once, on the main
// thread.
class IPyxoAttManagerImplementation {
public:
    virtual ~IPyxoAttManagerImplementation() = default;
    virtual void GetTrackingAuthorizationStatus(PyxoAttCallback callback) = 0;
    virtual void ShowTrackingRestrictedAlert(PyxoAttCallback callback) = 0;
    virtual void RequestTrackingAuthorization(PyxoAttCallback callback) = 0;
};

}  // namespace Pyxoworks
