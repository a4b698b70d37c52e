#include "engine/SmallFile.h"

#include "engine/FileDescriptor.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

}  // namespace

SmallFile::ReadResult SmallFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer; on a
    // regular file it changes nothing. The type is then taken from the open descriptor, so the
    // file checked is the file read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::NotRegular;
        result.kind = KindOf(info.st_mode);
        return result;
    }
    result.size = static_cast<uint64_t>(info.st_size);
    if (result.size > maxBytes) {
        result.status = Status::TooLarge;
        return result;
    }
    std::string content;
    content.reserve(static_cast<size_t>(result.size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = std::strerror(errno);
            return result;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<size_t>(got));
        // The file may grow while it is read.
        if (content.size() > maxBytes) {
            result.status = Status::TooLarge;
            result.size = content.size();
            return result;
        }
    }
    result.status = Status::Read;
    result.size = content.size();
    result.content = std::move(content);
    return result;
}

}  // namespace engine
