#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace VorlApp {

// Replaces one file of a folder so that, after a crash or a failure at any step, the file is
// either the old one or the new one, whole: the content goes to a temporary name first, is
// flushed to the device, renamed over the file, and the folder is flushed. The save file and
// the reminders file are both written this way.
//
// The temporary name is never trusted: whatever sits there (a torn file from a crash, a link
// planted to make the game overwrite a file elsewhere) is removed first, and the new file is
// created exclusively and never through a link.
struct AtomicFile {
    // The system calls the write makes, replaceable so that a test can make one fail the way a
    // full or failing device does, or hold a write back.
    struct System {
        std::function<ssize_t(int fd, const void* data, size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(int folderFd, const char* from, const char* to)> rename;
    };

    // The real system calls.
    static const System& RealSystem();

    // Writes `content` as `fileName` in `folder` through `tempName`. On failure returns the
    // reason with the system's error text; the previous file is untouched and no temporary file
    // is left behind.
    static std::optional<std::string> Write(const std::filesystem::path& folder,
                                            std::string_view fileName, std::string_view tempName,
                                            std::string_view content,
                                            const System& system = RealSystem());
};

}  // namespace VorlApp
