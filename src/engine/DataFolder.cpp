/*
 * Finds the program's data and resource folders, and makes and clears throwaway ones.
 * MakeProcessTemporaryFolder puts the pid into the name and RemoveStaleProcessFolders reads it
 * back to find folders that have outlived their process, so both must keep to one name pattern.
 * The sweep covers the memory folder and the system temporary folder, since a process folder may
 * be in either.
 */
#include "engine/DataFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

DataFolderResult ResolveDataFolder(const std::optional<fs::path>& overrideDir) {
    fs::path folder;
    // An empty override counts as none given.
    if (overrideDir && !overrideDir->empty()) {
        folder = *overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        // A relative XDG_DATA_HOME is invalid by the base-directory rules.
        folder = fs::path(xdg) / "brume";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".local" / "share" / "brume";
    } else {
        return {{}, "no data folder: HOME is not set; pass --data-dir DIR"};
    }

    std::error_code ec;
    // Tested before creating, so that a file in the way gets a message of its own.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return {folder, "data folder " + folder.string() + " exists but is not a folder"};
    }
    // A folder that is already there is no error here, so ec is set only when the folder could not
    // be made.
    fs::create_directories(folder, ec);
    if (ec) {
        return {folder, "cannot create data folder " + folder.string() + ": " + ec.message()};
    }
    return {folder, {}};
}

fs::path ResourceFolder() {
    if (const char* env = std::getenv("BRUME_RESOURCES"); env && *env) {
        return fs::path(env);
    }
    return fs::path(BRUME_SOURCE_DATA_DIR);
}

namespace {

fs::path MakeFolderUnder(const fs::path& parent, const std::string& prefix) {
    // mkdtemp writes the six characters over the X's in place, so it needs a writable buffer,
    // which then holds the real name.
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return fs::path(pattern);
}

const fs::path kMemoryFolder("/dev/shm");

bool HasMemoryFolder() {
    std::error_code error;
    return fs::is_directory(kMemoryFolder, error);
}

// The pid in "<prefix>-<pid>-XXXXXX", or none when the name is not of that pattern.
std::optional<long> PidOfProcessFolder(std::string_view name, std::string_view prefix) {
    // The length test comes first so that prefix.size() is a valid index into the name.
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != '-') {
        return std::nullopt;
    }
    std::string_view rest = name.substr(prefix.size() + 1);
    // With the prefix "sim", "sim-4321-a1B2c3" leaves "4321-a1B2c3": dash is 4 and the length 11 =
    // 4 + 7. "sim-bench-4321-a1B2c3" belongs to another prefix and fails, as its first dash is not
    // seven from the end.
    const size_t dash = rest.find('-');
    // mkdtemp replaces exactly six characters.
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || rest.size() != dash + 7) {
        return std::nullopt;
    }
    // At most nine digits get this far, so the sum fits even a 32-bit long.
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    for (char c : rest.substr(dash + 1)) {
        const bool plain =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!plain) {
            return std::nullopt;
        }
    }
    if (pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace

fs::path MakeTemporaryFolder(const std::string& prefix) {
    return MakeFolderUnder(fs::temp_directory_path(), prefix);
}

fs::path MakeTemporaryFolderInMemory(const std::string& prefix) {
    if (HasMemoryFolder()) {
        // A memory folder that exists but cannot be written to gives an empty path, and the system
        // temporary folder is used instead.
        if (fs::path folder = MakeFolderUnder(kMemoryFolder, prefix); !folder.empty()) {
            return folder;
        }
    }
    return MakeTemporaryFolder(prefix);
}

fs::path MakeProcessTemporaryFolder(const std::string& prefix) {
    return MakeTemporaryFolderInMemory(prefix + "-" + std::to_string(::getpid()));
}

bool IsProcessRunning(long pid) {
    // kill takes zero and negative numbers as process groups, so they must not reach it. Signal 0
    // sends nothing and only checks that the process exists.
    if (pid <= 0) {
        return false;
    }
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int RemoveStaleProcessFolders(const fs::path& parent, const std::string& prefix,
                              const std::function<bool(long pid)>& isRunning) {
    std::error_code error;
    fs::directory_iterator it(parent, error);
    if (error) {
        return 0;
    }
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const fs::path path = it->path();
        const std::optional<long> pid = PidOfProcessFolder(path.filename().string(), prefix);
        // This process's own folder stays whatever isRunning answers. A pid since reused by
        // another process counts as running, so that folder stays until a later sweep.
        if (!pid || *pid == static_cast<long>(::getpid()) || isRunning(*pid)) {
            continue;
        }
        // lstat: the name itself must be a folder of ours, not a link to one.
        struct stat info {};
        // An entry that has vanished since it was listed fails lstat and is passed over.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid()) {
            continue;
        }
        // An error only keeps the folder out of the count; the loop goes on to the next one.
        std::error_code ignored;
        // remove_all takes links inside away as links; it never follows them.
        if (fs::remove_all(path, ignored) > 0 && !ignored) {
            ++removed;
        }
    }
    return removed;
}

int RemoveStaleProcessTemporaryFolders(const std::string& prefix) {
    int removed = 0;
    if (HasMemoryFolder()) {
        removed += RemoveStaleProcessFolders(kMemoryFolder, prefix);
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    // When the system temporary folder is the memory folder itself, the sweep above has already
    // covered it.
    if (!error && temp != kMemoryFolder) {
        removed += RemoveStaleProcessFolders(temp, prefix);
    }
    return removed;
}

}  // namespace engine
