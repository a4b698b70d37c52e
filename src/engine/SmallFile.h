#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// A whole file that is read only when it is a regular file of bounded size. A name that leads
// to a named pipe would block the reader for ever, one that leads to a device such as
// /dev/zero would never end, and a folder cannot be read at all: each is refused before a byte
// is read, and a file larger than the caller's bound is refused as well.
struct SmallFile {
    enum class Status {
        Read,        // `content` holds the whole file
        Missing,     // no such file (or a part of its path is not a folder)
        NotRegular,  // a folder, a named pipe, a device or a socket; `kind` says which
        TooLarge,    // larger than the bound; `size` holds its size when it was known
        Failed,      // cannot be opened or read; `error` holds the system's reason
    };

    struct ReadResult {
        Status status = Status::Failed;
        std::string content;
        std::string error;
        // "a folder", "a named pipe", "a device", "a socket" (NotRegular).
        std::string kind;
        uint64_t size = 0;
    };

    // Follows links: what counts is the file a link leads to. Opening never waits, whatever
    // the name leads to.
    static ReadResult Read(const std::filesystem::path& path, size_t maxBytes);
};

}  // namespace engine
