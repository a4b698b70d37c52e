#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The most resident memory this process has held so far, in MiB ("VmHWM" of the system's
// process status); none where the system does not tell.
std::optional<double> PeakResidentMebibytes();

// The "VmHWM" figure of a process status text, in MiB; none when it has none.
std::optional<double> PeakResidentFromStatus(std::string_view status);

}  // namespace engine
