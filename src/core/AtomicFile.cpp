#include "core/AtomicFile.h"

#include "engine/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VorlApp {

namespace fs = std::filesystem;

namespace {

std::string Reason(const char* what, const fs::path& path, int error) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(error);
}

bool WriteAll(const AtomicFile::System& system, int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = system.write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            // A device that takes nothing and reports no error is full in all but name.
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

const AtomicFile::System& AtomicFile::RealSystem() {
    static const System system{
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int folderFd, const char* from, const char* to) {
            return ::renameat(folderFd, from, folderFd, to);
        },
    };
    return system;
}

std::optional<std::string> AtomicFile::Write(const fs::path& folder, std::string_view fileName,
                                             std::string_view tempName, std::string_view content,
                                             const System& system) {
    const std::string temp(tempName);
    const std::string target(fileName);
    const fs::path tempPath = folder / temp;

    // Every name below is taken relative to this descriptor, so the folder cannot be swapped
    // for another one between the steps.
    // An empty folder is the working folder, as a path joined onto it would be.
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    engine::FileDescriptor dir(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        return Reason("cannot open the folder", folder, errno);
    }
    // A stale temporary file (a crash mid-save) or a planted link: gone before anything is
    // written, so the write below can insist on a new file.
    if (::unlinkat(dir.Get(), temp.c_str(), 0) != 0 && errno != ENOENT) {
        return Reason("cannot remove the stale", tempPath, errno);
    }
    engine::FileDescriptor fd(::openat(dir.Get(), temp.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        return Reason("cannot open", tempPath, errno);
    }
    auto fail = [&](const char* what, const fs::path& path) {
        std::string reason = Reason(what, path, errno);
        ::unlinkat(dir.Get(), temp.c_str(), 0);
        return reason;
    };
    if (!WriteAll(system, fd.Get(), content)) {
        return fail("cannot write", tempPath);
    }
    // The content must be on the device before the rename makes it the file: otherwise a power
    // cut could leave a renamed but empty file.
    if (system.fsync(fd.Get()) != 0 || fd.Close() != 0) {
        return fail("cannot flush", tempPath);
    }
    if (system.rename(dir.Get(), temp.c_str(), target.c_str()) != 0) {
        return fail("cannot replace", folder / target);
    }
    // Makes the rename itself durable. Some file systems cannot sync a folder; the rename has
    // happened either way, so this is not a failure of the write.
    ::fsync(dir.Get());
    return std::nullopt;
}

}  // namespace VorlApp
