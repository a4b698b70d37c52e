#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Pyxoworks {

// The analytics lines of the desktop game, kept in "analytics.jsonl" in the data folder. The
// file is bounded: when a line would take it past kMaxBytes, it becomes "analytics.jsonl.1" (the
// one before becomes "analytics.jsonl.2", the oldest goes), so at most kKeptFiles files of about
// 1 MB stay on the player's computer.
//
// In the background mode Append only queues the line; a thread of its own writes it, so no frame
// ever waits for the disk. A file that cannot be written (read-only folder, full disk, a
// directory or a link in its place) never stops the game: the first failure of a streak is
// logged once with the system's error, the lines of the streak are dropped, and the first line
// written again is logged once. A line is written whole or not at all.
class AnalyticsFile {
public:
    enum class Mode { Synchronous, Background };

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 3;
    // Lines waiting for the writer thread beyond this are dropped (a stalled disk).
    static constexpr std::size_t kMaxQueuedLines = 4096;
    static constexpr std::chrono::milliseconds kFlushTimeout{2000};

    AnalyticsFile(std::filesystem::path folder, Mode mode);
    // Lets the writer thread finish the queued lines (waiting at most kFlushTimeout).
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    // The file the newest lines go to; `index` 1 and 2 are the older ones.
    static std::filesystem::path FilePath(const std::filesystem::path& folder, int index = 0);
    std::filesystem::path Path() const { return FilePath(_folder); }

    // One line, without its line end.
    void Append(std::string line);
    // Waits (at most `timeout`) until every queued line is written or dropped; false when the
    // time ran out.
    bool Flush(std::chrono::milliseconds timeout = kFlushTimeout);

    // Lines written and lines lost, so far (after Flush: all of them).
    uint64_t Written() const;
    uint64_t Dropped() const;

    // Every line kept in the folder, oldest first (the rotated files, then the current one).
    static std::vector<std::string> ReadLines(const std::filesystem::path& folder);

private:
    struct Shared;

    static void RunWriter(std::shared_ptr<Shared> shared);
    // Writes one line now; the failure streak's log is kept here.
    static void WriteOne(Shared& shared, const std::string& line);

    std::filesystem::path _folder;
    Mode _mode;
    std::shared_ptr<Shared> _shared;
    std::thread _thread;
};

}  // namespace Pyxoworks
