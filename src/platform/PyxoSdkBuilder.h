#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "platform/AnalyticsFile.h"
#include "platform/IPyxoSdk.h"

namespace Pyxoworks {

// Picks the bridge's implementation. The Application calls it only once the player has
// accepted the privacy policy, so no analytics line exists before consent.
struct PyxoSdkBuilder {
    template <typename T, typename... Args>
    static std::shared_ptr<IPyxoSdk> Build(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    // The desktop bridge: the analytics file in `dataFolder`, dated by `nowTicks`.
    static std::shared_ptr<IPyxoSdk> Build(const std::filesystem::path& dataFolder,
                                           AnalyticsFile::Mode mode,
                                           std::function<int64_t()> nowTicks);
};

}  // namespace Pyxoworks
