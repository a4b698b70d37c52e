#pragma once

#include <unistd.h>

namespace engine {

// Owns an open file descriptor and closes it when it goes out of scope, so no early return of
// a reader or writer leaks one.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int Get() const { return _fd; }
    // Closes now and reports the close's own error (a delayed write error can surface here).
    int Close() {
        int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

}  // namespace engine
