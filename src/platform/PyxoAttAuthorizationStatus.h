#pragma once

#include <cstdint>
#include <functional>

namespace Pyxoworks {

// The platform's answer on whether the game may track the player across other companies'
// apps.
enum class PyxoAttAuthorizationStatus : uint32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

using PyxoAttCallback = std::function<void(PyxoAttAuthorizationStatus)>;

// What the game makes of a raw value of the platform: one of the four, or `Restricted` with the
// warning "PyxoAttManagerAndroid.GetTrackingAuthorizationStatus received invalid status {0}."
// for any other value.
PyxoAttAuthorizationStatus AttStatusFromPlatform(uint32_t value);

}  // namespace Pyxoworks
