#pragma once

#include <memory>

#include "platform/IPyxoAttManagerImplementation.h"

namespace Pyxoworks {

// The game's way to the tracking-authorisation query: the platform's implementation is made on
// first use (the desktop's), and each operation forwards to it.
class PyxoAttManager {
public:
    static void GetTrackingAuthorizationStatus(PyxoAttCallback callback);
    static void ShowTrackingRestrictedAlert(PyxoAttCallback callback);
    static void RequestTrackingAuthorization(PyxoAttCallback callback);

    // Puts another implementation in place (a mock); none goes back to making the platform's
    // on the next use.
    static void SetImplementation(std::unique_ptr<IPyxoAttManagerImplementation> implementation);

private:
    static IPyxoAttManagerImplementation& Implementation();
};

}  // namespace Pyxoworks
