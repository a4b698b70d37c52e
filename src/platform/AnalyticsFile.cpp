/*
 * Appends text lines to a size-limited log, either directly in the caller or through a writer
 * thread. In the background mode Append puts a line in a bounded queue, RunWriter takes it out,
 * and WriteOne checks the target, rotates the files if needed and appends. Queue, counters and
 * flags live in a Shared block owned jointly by the object and its thread, so the thread can
 * outlast the object. Disk work is done without holding the mutex, which keeps Append from waiting
 * on it.
 */
#include "platform/AnalyticsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/Log.h"

namespace Pyxoworks {

// The mutex guards the queue, the writing and stop flags and both counters. The folder is set
// before the thread starts and only read afterwards. `wake` tells the writer about new lines or a
// stop, `idle` tells Flush that the queue has run empty.
struct AnalyticsFile::Shared {
    std::filesystem::path folder;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::string> queue;
    bool writing = false;
    bool stop = false;
    // Touched only by the one writer (the thread, or the caller in the synchronous mode).
    bool failing = false;
    uint64_t written = 0;
    uint64_t dropped = 0;
};

namespace {

std::string SystemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Why the file cannot be appended to, or nothing; its size in `size`.
std::optional<std::string> CheckTarget(const std::filesystem::path& path, std::uintmax_t& size) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    size = 0;
    // A missing file is no error, as AppendLine creates it. If the status cannot be read, the open
    // that follows reports the system's reason.
    if (ec || status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    if (status.type() == std::filesystem::file_type::symlink) {
        return "it is a symbolic link";
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return "it is not a regular file";
    }
    size = std::filesystem::file_size(path, ec);
    if (ec) {
        size = 0;
    }
    return std::nullopt;
}

// Moves the files up by one, from the oldest down so that none is overwritten before it has moved:
// with three kept files, ".1" replaces ".2", then the current file becomes ".1". Gaps in the
// series are skipped. After an error the remaining files stay where they are.
std::optional<std::string> Rotate(const std::filesystem::path& folder) {
    std::error_code ec;
    for (int index = AnalyticsFile::kKeptFiles - 1; index >= 1; --index) {
        const std::filesystem::path from = AnalyticsFile::FilePath(folder, index - 1);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
            continue;
        }
        std::filesystem::rename(from, AnalyticsFile::FilePath(folder, index), ec);
        if (ec) {
            return "it could not be rotated: " + ec.message();
        }
    }
    return std::nullopt;
}

// Appends the line and its line end in one write; a partial write is cut off again, so the
// file only ever holds whole lines.
std::optional<std::string> AppendLine(const std::filesystem::path& path, const std::string& line) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return SystemError(errno);
    }
    // The size before the write is the point to which a failed append is cut back.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    const std::string text = line + "\n";
    std::size_t done = 0;
    std::optional<std::string> error;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = SystemError(errno);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error && start >= 0 && ::ftruncate(fd, start) != 0) {
        *error += " (and the part written could not be taken back)";
    }
    // Some file systems report a failed write only on close, so its result counts too, unless an
    // earlier error is already known.
    if (::close(fd) != 0 && !error) {
        error = SystemError(errno);
    }
    return error;
}

}  // namespace

std::filesystem::path AnalyticsFile::FilePath(const std::filesystem::path& folder, int index) {
    std::string name = kFileName;
    if (index > 0) {
        name += '.';
        name += std::to_string(index);
    }
    return folder / name;
}

AnalyticsFile::AnalyticsFile(std::filesystem::path folder, Mode mode)
    : _folder(std::move(folder)), _mode(mode), _shared(std::make_shared<Shared>()) {
    _shared->folder = _folder;
    if (_mode == Mode::Background) {
        _thread = std::thread(RunWriter, _shared);
    }
}

AnalyticsFile::~AnalyticsFile() {
    if (!_thread.joinable()) {
        return;
    }
    Flush();
    {
        // The flag changes under the mutex so that the writer cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(_shared->mutex);
        _shared->stop = true;
    }
    _shared->wake.notify_all();
    // A thread stuck on a hung disk is left to finish on its own; it holds its own state.
    if (Flush(std::chrono::milliseconds(0))) {
        _thread.join();
    } else {
        _thread.detach();
    }
}

void AnalyticsFile::Append(std::string line) {
    if (_mode == Mode::Synchronous) {
        WriteOne(*_shared, line);
        return;
    }
    {
        std::lock_guard lock(_shared->mutex);
        // With a full queue the new line is the one lost; those already waiting keep their place.
        if (_shared->queue.size() >= kMaxQueuedLines) {
            ++_shared->dropped;
            return;
        }
        _shared->queue.push_back(std::move(line));
    }
    _shared->wake.notify_one();
}

bool AnalyticsFile::Flush(std::chrono::milliseconds timeout) {
    if (_mode == Mode::Synchronous) {
        return true;
    }
    std::unique_lock lock(_shared->mutex);
    // An empty queue is not enough: the line being written has already been taken out, and only
    // `writing` still shows it.
    return _shared->idle.wait_for(lock, timeout,
                                  [&] { return _shared->queue.empty() && !_shared->writing; });
}

uint64_t AnalyticsFile::Written() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->written;
}

uint64_t AnalyticsFile::Dropped() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->dropped;
}

// Takes the pointer by value, so the state lives as long as the thread, even once it is detached.
void AnalyticsFile::RunWriter(std::shared_ptr<Shared> shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
        // Reached only when stop is set and nothing is left, so lines queued before the stop are
        // still written.
        if (shared->queue.empty()) {
            return;
        }
        std::string line = std::move(shared->queue.front());
        shared->queue.pop_front();
        shared->writing = true;
        // WriteOne locks the same mutex for its counters, so holding it here would deadlock, and
        // Append would have to wait for the disk.
        lock.unlock();
        WriteOne(*shared, line);
        lock.lock();
        shared->writing = false;
        if (shared->queue.empty()) {
            shared->idle.notify_all();
        }
    }
}

void AnalyticsFile::WriteOne(Shared& shared, const std::string& line) {
    const std::filesystem::path path = FilePath(shared.folder);
    std::uintmax_t size = 0;
    std::optional<std::string> error = CheckTarget(path, size);
    // The 1 is the line end. At 1,048,500 bytes a line of 75 still fits exactly into 1,048,576,
    // while one of 76 rotates. An empty file is never rotated, so a line longer than the limit is
    // still written, to a file of its own.
    if (!error && size > 0 && size + line.size() + 1 > kMaxBytes) {
        error = Rotate(shared.folder);
    }
    if (!error) {
        error = AppendLine(path, line);
    }
    std::lock_guard lock(shared.mutex);
    if (error) {
        ++shared.dropped;
        if (!shared.failing) {
            shared.failing = true;
            engine::LogError("The analytics file '" + path.string() + "' cannot be written (" +
                             *error + "); the game goes on without it.");
        }
        return;
    }
    ++shared.written;
    if (shared.failing) {
        shared.failing = false;
        engine::LogInfo("The analytics file '" + path.string() + "' is written again.");
    }
}

std::vector<std::string> AnalyticsFile::ReadLines(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    // Counts down because the highest index holds the oldest lines. A file that does not exist
    // simply adds nothing, and lines still in a writer's queue are not seen.
    for (int index = kKeptFiles - 1; index >= 0; --index) {
        std::ifstream in(FilePath(folder, index));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

}  // namespace Pyxoworks
