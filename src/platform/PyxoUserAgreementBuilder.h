#pragma once

#include <memory>

#include "platform/IPyxoUserAgreement.h"

namespace Pyxoworks {

// Makes the user agreement of this platform: on the desktop, the one without a dialog.
struct PyxoUserAgreementBuilder {
    static std::unique_ptr<IPyxoUserAgreement> Build(int currentVersion, bool hasFlippedButtons);
};

}  // namespace Pyxoworks
