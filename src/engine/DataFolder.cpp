#include "engine/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include <stdlib.h>

namespace engine {

namespace fs = std::filesystem;

DataFolderResult ResolveDataFolder(const std::optional<fs::path>& overrideDir) {
    fs::path folder;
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
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        return {folder, "data folder " + folder.string() + " exists but is not a folder"};
    }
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
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return fs::path(pattern);
}

}  // namespace

fs::path MakeTemporaryFolder(const std::string& prefix) {
    return MakeFolderUnder(fs::temp_directory_path(), prefix);
}

fs::path MakeTemporaryFolderInMemory(const std::string& prefix) {
    std::error_code error;
    const fs::path memory("/dev/shm");
    if (fs::is_directory(memory, error)) {
        if (fs::path folder = MakeFolderUnder(memory, prefix); !folder.empty()) {
            return folder;
        }
    }
    return MakeTemporaryFolder(prefix);
}

}  // namespace engine
