/*
 * Carries the data folder between Emscripten's in-memory file system and IndexedDB, and moves
 * single files in and out of the page by download, file picker and fetch. Opening mounts the
 * folder and starts a sync that reads the kept copy in; its answer decides whether later changes
 * are copied back at all. From then on a fingerprint of the folder, compared at intervals, starts
 * the copies, one at a time. JavaScript answers later through two exported C functions, which find
 * the object through a static pointer, so an answer reaches the instance that last opened, chose
 * or fetched.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine::web {

namespace {

WebStorage* s_storage = nullptr;
// Picked and fetched bytes both pass through this file. It lies outside the data folder, so it is
// neither fingerprinted nor copied to IndexedDB.
constexpr const char* kArrivedFile = "/tmp/brume_arrived.bin";
// Files up to this size are told apart by their content (the save, the reminders), larger ones
// by size and time (the analytics lines).
constexpr std::uintmax_t kHashedBytes = 256 * 1024;
// Frames are counted, not time: 30 frames are half a second at 60 frames a second, and a full
// second at 30.
constexpr int kFramesBetweenLooks = 30;

// clang-format off
EM_JS(void, brume_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        // Throws when the folder already exists; that is swallowed so that the mount still
        // happens.
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
});

// One sync at a time; the result comes back through brume_storage_synced.
EM_JS(void, brume_storage_sync, (int populate), {
    try {
        // True reads IndexedDB into memory, false writes memory to IndexedDB.
        FS.syncfs(
            !!populate, function(error) {
                if (error) {
                    console.warn("WebStorage > " + error);
                }
                _brume_storage_synced(error ? 0 : 1, populate);
            });
    } catch (e) {
        console.warn("WebStorage > " + e);
        // Answered from a later turn of the event loop, so Synced does not run inside the call
        // that started the sync.
        setTimeout(
            function() { _brume_storage_synced(0, populate); }, 0);
    }
});

// Offers the bytes through a temporary link clicked from code. The object URL is revoked ten
// seconds later because the browser may still be reading it when click() returns.
EM_JS(int, brume_storage_download, (const char* file, const char* name), {
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(file));
    } catch (e) {
        return 0;
    }
    const url = URL.createObjectURL(new Blob([bytes], {
        type:
            "application/json"
    }));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(url); }, 10000);
    return 1;
});

EM_JS(void, brume_storage_choose, (const char* into), {
    const path = UTF8ToString(into);
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json";
    input.onchange = function() {
        // With no file picked nothing is reported back, and the callback simply stays unused.
        const file = input.files && input.files[0];
        if (!file) {
            return;
        }
        file.arrayBuffer().then(
            function(buffer) {
                FS.writeFile(path, new Uint8Array(buffer));
                _brume_storage_arrived(1, 1);
            },
            function() { _brume_storage_arrived(0, 1); });
    };
    input.click();
});

EM_JS(void, brume_storage_fetch, (const char* url, const char* into), {
    const path = UTF8ToString(into);
    fetch(UTF8ToString(url), {cache : "no-store"})
        .then(function(response) {
            // fetch resolves even for a status such as 404, so the throw sends it to the same
            // failure handler as a network error.
            if (!response.ok) {
                throw new Error(response.status);
            }
            return response.arrayBuffer();
        })
        .then(
            function(buffer) {
                FS.writeFile(path, new Uint8Array(buffer));
                _brume_storage_arrived(1, 0);
            },
            function() { _brume_storage_arrived(0, 0); });
});
// clang-format on

uint64_t Mix(uint64_t hash, const void* data, std::size_t size) {
    // Xor first, then multiply, as in FNV-1a; the unsigned product wraps. Passing the hash on from
    // call to call makes the order of the pieces count.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// C linkage and KEEPALIVE keep the name callable from the scripts above. An answer that comes
// after the object is gone is dropped by the null check.
extern "C" EMSCRIPTEN_KEEPALIVE void brume_storage_synced(int ok, int populated) {
    if (s_storage != nullptr) {
        s_storage->Synced(ok != 0, populated != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void brume_storage_arrived(int ok, int chosen) {
    if (s_storage != nullptr) {
        s_storage->Arrived(ok != 0, kArrivedFile, chosen != 0);
    }
}

// Another instance may have registered itself since; its pointer is left alone.
WebStorage::~WebStorage() {
    if (s_storage == this) {
        s_storage = nullptr;
    }
}

// On a first opening _kept stays false until the kept copy has been read in. Until then Watch does
// nothing and SyncNow answers false, so a folder not yet filled cannot overwrite what the browser
// holds.
void WebStorage::Open(std::function<void(bool kept)> ready) {
    s_storage = this;
    _ready = std::move(ready);
    brume_storage_mount(kDataFolder);
    _syncing = true;
    brume_storage_sync(1);
}

uint64_t WebStorage::Fingerprint() const {
    uint64_t hash = 1469598103934665603ull;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kDataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        hash = Mix(hash, name.data(), name.size());
        const std::uintmax_t size = entry.file_size(ec);
        hash = Mix(hash, &size, sizeof size);
        // A 4 KB save rewritten with the same length but other bytes is noticed, and one rewritten
        // with identical bytes causes no copy. A 300 KB file is above the 262144-byte limit and
        // counts by its time. A failed size query also ends up in the second branch.
        if (!ec && size <= kHashedBytes) {
            const std::string content = ReadWhole(entry.path());
            hash = Mix(hash, content.data(), content.size());
        } else {
            const auto stamp = entry.last_write_time(ec).time_since_epoch().count();
            hash = Mix(hash, &stamp, sizeof stamp);
        }
    }
    return hash;
}

void WebStorage::Watch() {
    if (!_kept || ++_frames < kFramesBetweenLooks) {
        return;
    }
    _frames = 0;
    if (Fingerprint() != _synced) {
        StartSync();
    }
}

void WebStorage::SyncNow(std::function<void(bool ok)> done) {
    if (done) {
        // Queued before the copy starts. If a copy is already running, the callback waits for the
        // one after it, since the running copy may have missed the latest changes.
        _waiting.push_back(std::move(done));
    }
    if (!_kept) {
        // Nothing is kept: say so to whoever waits, now.
        std::vector<std::function<void(bool)>> waiting;
        // The list is emptied before the calls, so a callback may call SyncNow again without
        // changing the vector being walked.
        waiting.swap(_waiting);
        for (auto& callback : waiting) {
            callback(false);
        }
        return;
    }
    StartSync();
}

void WebStorage::StartSync() {
    if (_syncing) {
        // What changes during a copy is copied right after it.
        _again = true;
        return;
    }
    _syncing = true;
    _again = false;
    // Taken before the copy begins: a file changed while it runs then differs from this value and
    // is found by a later look.
    _synced = Fingerprint();
    brume_storage_sync(0);
}

void WebStorage::Synced(bool ok, bool populated) {
    _syncing = false;
    if (populated) {
        _kept = ok;
        if (ok) {
            _synced = Fingerprint();
        } else {
            LogError(
                "WebStorage > this browser keeps no storage for the page; the progress lasts "
                "only until the tab is closed.");
        }
        if (_ready) {
            // Moved out first, so it runs once and may itself set a new one.
            auto ready = std::move(_ready);
            _ready = nullptr;
            ready(ok);
        }
        return;
    }
    if (!ok) {
        // Said once per streak of failures; the copy is tried again at the next look.
        if (!_failing) {
            LogWarning(
                "WebStorage > the data folder could not be copied to the browser's storage; it "
                "keeps the previous copy, and the copy is tried again.");
        }
        _failing = true;
        // Makes the next look see a difference, which starts the copy again even if no file has
        // changed.
        _synced = 0;
    } else {
        if (_failing) {
            LogInfo("WebStorage > the data folder is in the browser's storage again.");
        }
        _failing = false;
    }
    // Those waiting are held until the repeated copy ends and hear its result: a failure followed
    // by a success reports true.
    if (_again) {
        StartSync();
        return;
    }
    std::vector<std::function<void(bool)>> waiting;
    waiting.swap(_waiting);
    for (auto& callback : waiting) {
        callback(ok);
    }
}

bool WebStorage::Download(const std::filesystem::path& file, const std::string& name) {
    return brume_storage_download(file.string().c_str(), name.c_str()) != 0;
}

void WebStorage::ChooseFile(std::function<void(std::string content)> chosen) {
    s_storage = this;
    _chosen = std::move(chosen);
    brume_storage_choose(kArrivedFile);
}

void WebStorage::Fetch(const std::string& url,
                       std::function<void(bool ok, std::string content)> fetched) {
    s_storage = this;
    _fetched = std::move(fetched);
    brume_storage_fetch(url.c_str(), kArrivedFile);
}

void WebStorage::Arrived(bool ok, const std::string& path, bool chosen) {
    std::string content = ok ? ReadWhole(path) : std::string();
    std::error_code ec;
    // Removed before the callback runs, so the callback may start another transfer through the
    // same path. After a failed transfer there may be no file, and the error is ignored.
    std::filesystem::remove(path, ec);
    // A picked file that could not be read is silent, like a cancel, while a failed fetch is
    // reported with false and empty content.
    if (chosen) {
        if (ok && _chosen) {
            _chosen(std::move(content));
        }
    } else if (_fetched) {
        // Cleared before the call, so a callback that fetches again does not have its new callback
        // wiped.
        auto fetched = std::move(_fetched);
        _fetched = nullptr;
        fetched(ok, std::move(content));
    }
}

}  // namespace engine::web
