#pragma once

// What the tests that run the desktop game as a child process share: where the program is,
// the virtual display it opens its window on, and a quiet shell.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brume_test {

inline std::filesystem::path BrumeProgram() {
#ifdef BRUME_CLIENT_PROGRAM
    return BRUME_CLIENT_PROGRAM;
#else
    return std::filesystem::path(BRUME_BINARY_DIR) / "brume";
#endif
}

// Runs the rest of the command line on a virtual display of its own, with the command's status.
inline constexpr const char* kVirtualDisplay = "\"" BRUME_VIRTUAL_DISPLAY "\" ";
// The window's system libraries (the display's GL driver, the desktop bus) keep a few blocks
// until exit, which a sanitizer build reports as leaks; the game's own code is leak-checked by
// the test program itself.
inline constexpr const char* kDesktopEnvironment = "ASAN_OPTIONS=detect_leaks=0 ";

// Runs a command with its output thrown away; returns what std::system returns.
inline int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Why the desktop game cannot be run in a window here, or empty when it can: the program is
// built and a virtual display can be started.
inline std::string WhyTheWindowCannotRun() {
    if (!std::filesystem::exists(BrumeProgram())) {
        return "brume is not built in this build (" + BrumeProgram().string() + ")";
    }
    if (Shell("command -v xvfb-run") != 0 || Shell(std::string(kVirtualDisplay) + "true") != 0) {
        return "no X server can be started (xvfb-run missing or failing)";
    }
    return {};
}

}  // namespace brume_test
