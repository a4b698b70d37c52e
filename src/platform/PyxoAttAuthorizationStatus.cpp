/*
 * Turns a raw platform number into a status, falling back to a refusal rather than a permission.
 */
#include "platform/PyxoAttAuthorizationStatus.h"

#include <string>

#include "engine/Log.h"

namespace Pyxoworks {

PyxoAttAuthorizationStatus AttStatusFromPlatform(uint32_t value) {
    // Relies on the statuses running from 0 without gaps: 3 passes, 4 does not.
    if (value <= static_cast<uint32_t>(PyxoAttAuthorizationStatus::Authorized)) {
        return static_cast<PyxoAttAuthorizationStatus>(value);
    }
    engine::LogWarning(
        "PyxoAttManagerAndroid.GetTrackingAuthorizationStatus received invalid status " +
        std::to_string(value) + ".");
    return PyxoAttAuthorizationStatus::Restricted;
}

}  // namespace Pyxoworks
