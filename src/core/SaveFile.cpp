#include "core/SaveFile.h"

#include "engine/FileDescriptor.h"

#include "core/AtomicFile.h"
#include "engine/SmallFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VorlApp {

namespace fs = std::filesystem;

namespace {

std::string SystemError(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Writes a new file that must not exist yet.
bool WriteNewFile(const fs::path& path, std::string_view content, std::string& error) {
    engine::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        error = SystemError(errno);
        return false;
    }
    if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        error = SystemError(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    engine::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        // Some file systems cannot sync a folder; the rename itself has still happened.
        ::fsync(fd.Get());
    }
}

// Renames without ever replacing an existing file: hard link, then drop the old name.
bool MoveNoReplace(const fs::path& from, const fs::path& to, int& error) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    error = errno;
    if (error == EEXIST) {
        return false;
    }
    // No hard links here (some file systems, or `from` is a folder): rename after a check.
    // Only this process writes in the data folder, so nothing can take the name in between.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = errno;
    return false;
}

std::string KeptName(const std::string& stamp, int counter,
                     std::string_view prefix = "brume_save.unreadable-") {
    std::string name(prefix);
    name += stamp;
    if (counter > 0) {
        name += '-';
        name += std::to_string(counter);
    }
    name += ".json";
    return name;
}

std::string Stamp(const engine::WallClock& clock) {
    engine::CalendarTime t = engine::CalendarFromTicks(clock.NowTicks());
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

bool NameTaken(const fs::path& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The stamp and counter of a repaired copy's name, for ordering the copies oldest first.
struct CopyName {
    std::string stamp;
    long counter = 0;
    fs::path path;
};

std::optional<CopyName> ParseCopyName(const fs::path& path, std::string_view prefix) {
    const std::string name = path.filename().string();
    constexpr std::string_view kSuffix = ".json";
    if (name.size() <= prefix.size() + kSuffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return std::nullopt;
    }
    std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    CopyName parsed;
    parsed.path = path;
    size_t dash = middle.find('-');
    parsed.stamp = middle.substr(0, dash);
    if (dash != std::string::npos) {
        const std::string digits = middle.substr(dash + 1);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        parsed.counter = std::stol(digits);
    }
    return parsed;
}

}  // namespace

fs::path SaveFile::TargetPath(const fs::path& folder) {
    return folder / kSaveFileName;
}

fs::path SaveFile::TempPath(const fs::path& folder) {
    return folder / kTempFileName;
}

std::optional<std::string> SaveFile::WriteAtomically(const fs::path& folder,
                                                     std::string_view content) {
    return AtomicFile::Write(folder, kSaveFileName, kTempFileName, content);
}

SaveFile::ReadResult SaveFile::Read(const fs::path& folder) {
    ReadResult result;
    // The file's kind and size are checked on the opened file, so a pipe or a device put in
    // its place can neither block the start nor fill the memory.
    engine::SmallFile::ReadResult file = engine::SmallFile::Read(TargetPath(folder), kMaxFileBytes);
    switch (file.status) {
        case engine::SmallFile::Status::Read:
            result.status = ReadStatus::Read;
            result.content = std::move(file.content);
            break;
        case engine::SmallFile::Status::Missing:
            result.status = ReadStatus::Missing;
            break;
        case engine::SmallFile::Status::NotRegular:
            result.status = ReadStatus::Failed;
            result.error = "not a regular file (" + file.kind + ")";
            break;
        case engine::SmallFile::Status::TooLarge:
            result.status = ReadStatus::Failed;
            result.error = file.size > 0
                               ? "file too large (" + std::to_string(file.size) + " bytes)"
                               : std::string("file too large");
            break;
        case engine::SmallFile::Status::Failed:
            result.status = ReadStatus::Failed;
            result.error = std::move(file.error);
            break;
    }
    return result;
}

std::string SaveFile::KeptFileName(const fs::path& folder, const engine::WallClock& clock) {
    const std::string stamp = Stamp(clock);
    for (int counter = 0;; ++counter) {
        std::string name = KeptName(stamp, counter);
        if (!NameTaken(folder / name)) {
            return name;
        }
    }
}

std::optional<fs::path> SaveFile::KeepAside(const fs::path& folder, const engine::WallClock& clock,
                                            std::string_view content, std::string& error) {
    const fs::path source = TargetPath(folder);
    const std::string stamp = Stamp(clock);
    int lastError = 0;
    // Bounded: a folder holding thousands of kept files from the same second is not a real case.
    for (int counter = 0; counter < 10'000; ++counter) {
        fs::path kept = folder / KeptName(stamp, counter);
        if (MoveNoReplace(source, kept, lastError)) {
            SyncFolder(folder);
            return kept;
        }
        if (lastError != EEXIST) {
            break;
        }
    }
    // The file cannot be moved: keep a copy of what was read instead, so the next save may
    // replace the original without losing it.
    std::string copyError;
    for (int counter = 0; counter < 10'000; ++counter) {
        fs::path kept = folder / KeptName(stamp, counter);
        if (NameTaken(kept)) {
            continue;
        }
        if (WriteNewFile(kept, content, copyError)) {
            SyncFolder(folder);
            return kept;
        }
        break;
    }
    error = std::string("cannot move it (") + SystemError(lastError) + ") nor copy it (" +
            copyError + ")";
    return std::nullopt;
}

std::optional<fs::path> SaveFile::KeepRepairedCopy(const fs::path& folder,
                                                   const engine::WallClock& clock,
                                                   std::string_view content, std::string& error) {
    const std::string stamp = Stamp(clock);
    std::optional<fs::path> kept;
    // Bounded like KeepAside: thousands of repaired loads within one second are not a real case.
    for (int counter = 0; counter < 10'000; ++counter) {
        const std::string name = KeptName(stamp, counter, kRepairedPrefix);
        if (NameTaken(folder / name)) {
            continue;
        }
        std::optional<std::string> failed =
            AtomicFile::Write(folder, name, kRepairedTempFileName, content);
        if (failed) {
            error = *failed;
            return std::nullopt;
        }
        kept = folder / name;
        break;
    }
    if (!kept) {
        error = "no free name";
        return std::nullopt;
    }

    std::vector<CopyName> copies;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (std::optional<CopyName> copy = ParseCopyName(entry.path(), kRepairedPrefix)) {
            copies.push_back(std::move(*copy));
        }
    }
    std::sort(copies.begin(), copies.end(), [](const CopyName& a, const CopyName& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
    });
    while (copies.size() > kMaxRepairedCopies) {
        ::unlink(copies.front().path.c_str());
        copies.erase(copies.begin());
    }
    return kept;
}

}  // namespace VorlApp
