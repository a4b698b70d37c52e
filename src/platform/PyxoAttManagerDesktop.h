#pragma once

#include <cstdint>

#include "platform/IPyxoAttManagerImplementation.h"

namespace Pyxoworks {

// Tracking authorisation on the desktop. A desktop has no system prompt for tracking across
// other companies' apps and no setting that restricts it, so every query is answered as a
// platform without that prompt answers: `Authorized`, and there is no restricted alert to show.
// Nothing is tracked either way: the game's analytics stay in a file on the player's computer.
// The answer goes through the platform's value (the same check as a phone's) and comes back
// through the main-thread dispatcher in the next frame, as a phone's would.
class PyxoAttManagerDesktop final : public IPyxoAttManagerImplementation {
public:
    static constexpr uint32_t kPlatformAnswer =
        static_cast<uint32_t>(PyxoAttAuthorizationStatus::Authorized);

    void GetTrackingAuthorizationStatus(PyxoAttCallback callback) override;
    void ShowTrackingRestrictedAlert(PyxoAttCallback callback) override;
    void RequestTrackingAuthorization(PyxoAttCallback callback) override;

private:
    static void Answer(PyxoAttCallback callback);
};

}  // namespace Pyxoworks
