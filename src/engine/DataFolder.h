#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where the player's files live: `--data-dir` when given, else
// $XDG_DATA_HOME/brume, else ~/.local/share/brume.
struct DataFolderResult {
    std::filesystem::path path;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Resolves the persistent data folder and creates it if needed. An override
// that exists but is not a folder, or a folder that cannot be created, gives
// an error text naming the path; nothing is created elsewhere instead.
DataFolderResult ResolveDataFolder(const std::optional<std::filesystem::path>& overrideDir);

// The folder of built-in resources (the shipped `data/`): $BRUME_RESOURCES
// when set, else the data folder of the source tree the program was built from.
std::filesystem::path ResourceFolder();

// A fresh, empty folder under the system temporary folder, for tests, the
// simulator and benchmarks, which never touch the player's real data.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

// The same in memory (/dev/shm) when the machine has a writable one, else as above: for runs
// whose folder is thrown away at the end (the simulator, its benchmark), which then do not wait
// for the disk on every save.
std::filesystem::path MakeTemporaryFolderInMemory(const std::string& prefix);

// A throwaway folder of this process's run, in memory when possible: named
// "<prefix>-<pid>-XXXXXX", so that a later run can tell it from the folder of a run still
// going and clear it away once its process has ended without doing so (killed, crashed).
std::filesystem::path MakeProcessTemporaryFolder(const std::string& prefix);

// Whether a process of that id is alive (or exists but is not ours to signal).
bool IsProcessRunning(long pid);

// Removes the folders "<prefix>-<pid>-XXXXXX" directly under `parent` whose process is no
// longer running. Only real folders of exactly that pattern and owned by this user are touched;
// a symbolic link of that name is left alone, and nothing inside a folder is followed through a
// link. Returns the number removed.
int RemoveStaleProcessFolders(const std::filesystem::path& parent, const std::string& prefix,
                              const std::function<bool(long pid)>& isRunning = IsProcessRunning);
// The same in every place MakeProcessTemporaryFolder may have used.
int RemoveStaleProcessTemporaryFolders(const std::string& prefix);

}  // namespace engine
