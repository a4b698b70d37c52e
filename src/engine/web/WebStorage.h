#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::web {

// The player's data folder in the browser: a folder of the page's file system kept in the
// browser's IndexedDB. Files are written in memory by the game's own atomic rules (the
// temporary file, then the rename), and the folder is then copied to IndexedDB in one
// transaction: an interrupted or failed copy leaves the previous copy whole, so the save found
// on the next visit is always one the game wrote completely.
class WebStorage {
public:
    static constexpr const char* kDataFolder = "/brume";

    WebStorage() = default;
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    // Mounts the folder and reads back what the browser keeps; `ready(kept)` once done, with
    // false when the browser keeps nothing for the page (the game then plays on the folder in
    // memory, and says so once).
    void Open(std::function<void(bool kept)> ready);
    // Once a frame: copies the folder to the browser's storage when one of its files changed
    // since the last copy (looked at twice a second).
    void Watch();
    // Copies the folder now (pause, quit, import); `done(ok)` when the copy is complete.
    void SyncNow(std::function<void(bool ok)> done = {});
    bool IsSyncing() const { return _syncing; }

    // Offers `file` to the player as a download named `name`; false when it cannot be read.
    static bool Download(const std::filesystem::path& file, const std::string& name);
    // Lets the player pick a file; `chosen(content)` with its bytes (nothing on cancel).
    void ChooseFile(std::function<void(std::string content)> chosen);
    // Fetches `url` from the page's own server; `fetched(ok, content)`.
    void Fetch(const std::string& url, std::function<void(bool ok, std::string content)> fetched);

    // For the browser's callbacks.
    void Synced(bool ok, bool populated);
    void Arrived(bool ok, const std::string& path, bool chosen);

private:
    uint64_t Fingerprint() const;
    void StartSync();

    std::function<void(bool)> _ready;
    std::vector<std::function<void(bool)>> _waiting;
    std::function<void(std::string)> _chosen;
    std::function<void(bool, std::string)> _fetched;
    bool _kept = false;
    bool _syncing = false;
    bool _again = false;
    bool _failing = false;
    uint64_t _synced = 0;
    int _frames = 0;
};

}  // namespace engine::web
