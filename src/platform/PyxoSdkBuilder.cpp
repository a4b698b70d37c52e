/*
 * Settles which bridge the game gets; the explicit type argument selects the template Build, so
 * this overload does not call itself.
 */
#include "platform/PyxoSdkBuilder.h"

#include "platform/PyxoSdkDesktop.h"

namespace Pyxoworks {

std::shared_ptr<IPyxoSdk> PyxoSdkBuilder::Build(const std::filesystem::path& dataFolder,
                                                AnalyticsFile::Mode mode,
                                                std::function<int64_t()> nowTicks) {
    return Build<PyxoSdkDesktop>(dataFolder, mode, std::move(nowTicks));
}

}  // namespace Pyxoworks
