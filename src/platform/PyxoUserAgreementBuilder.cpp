/*
 * Picks the concrete agreement class in one place, so callers see the interface alone and own the
 * object they get.
 */
#include "platform/PyxoUserAgreementBuilder.h"

#include "platform/PyxoUserAgreementDesktop.h"

namespace Pyxoworks {

std::unique_ptr<IPyxoUserAgreement> PyxoUserAgreementBuilder::Build(int currentVersion,
                                                                    bool hasFlippedButtons) {
    return std::make_unique<PyxoUserAgreementDesktop>(currentVersion, hasFlippedButtons);
}

}  // namespace Pyxoworks
