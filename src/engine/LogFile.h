#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine {

class WallClock;

// The game's log kept on disk: every line, dated, appended to one file that is bounded in size.
// When a line would take the file past its bound, the file becomes "<name>.1" (replacing the
// older one) and a new file begins, so the last two are kept. The file is opened without
// following a symbolic link and only when it is a plain file of its own (one link), so a link
// planted in the data folder never makes the game write elsewhere. Thread-safe.
class LogFile {
public:
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;

    // Opens `path` for appending, creating it (owner-only) when missing; `clock` dates the
    // lines. When it cannot be opened, Error() says why and nothing is written.
    LogFile(std::filesystem::path path, const WallClock& clock,
            uint64_t maxBytes = kDefaultMaxBytes);
    // Detaches from the log first.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const;
    const std::string& Error() const { return _error; }
    const std::filesystem::path& Path() const { return _path; }
    // Where the previous file goes when the bound is reached: "<path>.1".
    std::filesystem::path PreviousPath() const;

    // Receives every line of the process log from now on, until destroyed.
    void Attach();
    // Writes one line: "2026-12-25T00:18:00Z WARNING text".
    void Write(const LogRecord& record);

private:
    bool Open(bool fresh);
    void Close();
    void Rotate();

    std::filesystem::path _path;
    const WallClock& _clock;
    uint64_t _maxBytes;
    mutable std::mutex _mutex;
    int _fd = -1;
    uint64_t _size = 0;
    int _sink = -1;
    std::string _error;
};

}  // namespace engine
