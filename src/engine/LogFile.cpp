#include "engine/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/WallClock.h"

namespace engine {

namespace {

std::string Stamp(int64_t ticks) {
    const CalendarTime t = CalendarFromTicks(ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, const WallClock& clock, uint64_t maxBytes)
    : _path(std::move(path)), _clock(clock), _maxBytes(maxBytes > 0 ? maxBytes : 1) {
    std::lock_guard lock(_mutex);
    Open(false);
}

LogFile::~LogFile() {
    if (_sink >= 0) {
        Log::Detach(_sink);
    }
    std::lock_guard lock(_mutex);
    Close();
}

bool LogFile::IsOpen() const {
    std::lock_guard lock(_mutex);
    return _fd >= 0;
}

std::filesystem::path LogFile::PreviousPath() const {
    return std::filesystem::path(_path.string() + ".1");
}

void LogFile::Attach() {
    if (_sink < 0) {
        _sink = Log::Attach([this](const LogRecord& record) { Write(record); });
    }
}

bool LogFile::Open(bool fresh) {
    // Non-blocking only for the open itself: a FIFO planted under the name must not hang the
    // game; it is refused below like any other file that is not a plain one.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (fresh) {
        flags |= O_EXCL;
    }
    const int fd = ::open(_path.c_str(), flags, 0600);
    if (fd < 0) {
        _error = "cannot open '" + _path.string() + "': " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        ::close(fd);
        // Appended piece by piece: a literal in front of a temporary string makes the optimiser
        // warn about an overlap that cannot happen.
        std::string error(1, '\'');
        error.append(_path.string())
            .append("' is not a plain file of its own; not writing the log there");
        _error = std::move(error);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    _fd = fd;
    _size = static_cast<uint64_t>(info.st_size);
    _error.clear();
    return true;
}

void LogFile::Close() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

void LogFile::Rotate() {
    Close();
    // rename() replaces the older file, and moves a link itself rather than what it points to.
    if (::rename(_path.c_str(), PreviousPath().c_str()) != 0) {
        _error = "cannot move '" + _path.string() + "' aside: " + std::strerror(errno);
        return;
    }
    Open(true);
}

void LogFile::Write(const LogRecord& record) {
    const std::string_view level = LogLevelName(record.level);
    std::string line = Stamp(_clock.NowTicks());
    line += ' ';
    line.append(level.data(), level.size());
    line += ' ';
    line += record.text;
    line += '\n';
    std::lock_guard lock(_mutex);
    if (_fd < 0) {
        return;
    }
    if (_size > 0 && _size + line.size() > _maxBytes) {
        Rotate();
        if (_fd < 0) {
            // The log goes on without its file; the console still shows the problems.
            std::fprintf(stderr, "[WARNING] LogFile > %s\n", _error.c_str());
            return;
        }
    }
    if (WriteAll(_fd, line)) {
        _size += line.size();
    }
}

}  // namespace engine
