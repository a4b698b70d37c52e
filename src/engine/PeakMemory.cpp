/*
 * Finds this process's peak memory in the status text that Linux offers under /proc. Parsing is
 * separate from reading, so it works on any text handed to it.
 */
#include "engine/PeakMemory.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

std::optional<double> PeakResidentFromStatus(std::string_view status) {
    constexpr std::string_view kKey = "VmHWM:";
    std::size_t at = 0;
    while ((at = status.find(kKey, at)) != std::string_view::npos) {
        // The key counts only at the start of a line; a match inside one is stepped over and the
        // search goes on.
        if (at == 0 || status[at - 1] == '\n') {
            break;
        }
        at += kKey.size();
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t i = at + kKey.size();
    while (i < status.size() && (status[i] == ' ' || status[i] == '\t')) {
        ++i;
    }
    // Kibibytes; 2^40 KiB is beyond any machine, so a longer number is not a figure.
    std::uint64_t kib = 0;
    // Stopping at 13 digits keeps `kib` from overflowing, and the check below then refuses the
    // number instead of using a cut one.
    std::size_t digits = 0;
    while (i < status.size() && std::isdigit(static_cast<unsigned char>(status[i])) != 0 &&
           digits < 13) {
        kib = kib * 10 + static_cast<std::uint64_t>(status[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || digits >= 13) {
        return std::nullopt;
    }
    // A figure of 20480 becomes 20.0.
    return static_cast<double>(kib) / 1024.0;
}

std::optional<double> PeakResidentMebibytes() {
    std::ifstream file("/proc/self/status");
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return PeakResidentFromStatus(text.str());
}

}  // namespace engine
