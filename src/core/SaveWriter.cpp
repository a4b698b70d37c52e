/*
 * Turns a player into save text and writes it to disk, either inside the call or on a background
 * thread, and spaces out new attempts after failures. In background mode SaveText puts a numbered
 * job into the shared block, RunWriter takes it out, writes it and leaves an outcome, and Collect
 * passes that outcome to Record on the caller's thread. A synchronous write goes straight to
 * Record, so both modes share one retry policy. The shared block is used under its lock; the retry
 * fields and sequence counters have no lock and belong to the calling thread, which has to keep
 * calling Step or Flush for background outcomes to count.
 */
#include "core/SaveWriter.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "engine/Log.h"

namespace VorlApp {

// What the game thread and the writer thread share. Held by both, so a writer thread that
// outlives its SaveWriter (a device that hangs at quit) still has it.
struct SaveWriter::Shared {
    struct Job {
        uint64_t sequence = 0;
        std::string content;
    };
    struct Outcome {
        uint64_t sequence = 0;
        std::optional<std::string> error;
    };

    std::mutex lock;
    std::condition_variable wake;  // a job or the stop for the thread
    std::condition_variable idle;  // the thread finished a job
    // Holds one job at most, so a slow device never builds up a queue of old saves.
    std::optional<Job> waiting;
    bool writing = false;
    bool stop = false;
    std::vector<Outcome> finished;

    // Call with the lock held. A job moves from waiting to writing under one hold of the lock, so
    // no reader sees a false idle moment in between.
    bool IsIdle() const { return !waiting && !writing; }
};

SaveWriter::SaveWriter(std::filesystem::path folder) : SaveWriter(std::move(folder), Options{}) {}

SaveWriter::SaveWriter(std::filesystem::path folder, Options options)
    : _folder(std::move(folder)), _mode(options.mode), _system(std::move(options.system)) {
    if (_mode == Mode::Background) {
        _shared = std::make_shared<Shared>();
        // The thread gets its own copies of the folder and the system calls and no pointer to this
        // object, which is why the destructor may detach it.
        _thread = std::thread(&SaveWriter::RunWriter, _shared, _folder, _system);
    }
}

SaveWriter::~SaveWriter() {
    if (!_thread.joinable()) {
        return;
    }
    bool idle = false;
    {
        std::unique_lock<std::mutex> guard(_shared->lock);
        _shared->stop = true;
        _shared->wake.notify_all();
        // The thread writes what is still waiting before it stops.
        idle = _shared->idle.wait_for(guard, kFlushTimeout, [this] { return _shared->IsIdle(); });
    }
    if (idle) {
        _thread.join();
    } else {
        // A device that does not answer must not hang the game's exit; the thread ends on its
        // own when the write returns, holding what it needs.
        _thread.detach();
    }
}

void SaveWriter::Step(float unscaledSeconds) {
    Collect();
    // Outcomes are collected first, even on a frame with zero time. A NaN would otherwise stick in
    // the wait, where the comparison with zero could never end it.
    if (_state != State::WaitingToRetry || !std::isfinite(unscaledSeconds) ||
        unscaledSeconds <= 0.0f) {
        return;
    }
    _wait -= unscaledSeconds;
    if (_wait <= 0.0f) {
        _wait = 0.0f;
        _state = State::Ready;
    }
}

SaveWriter::Result SaveWriter::Save(const Player& player, Attempt attempt) {
    // Checked before the player is turned into text, so a deferred save costs nothing. The text
    // then goes on with Now because the wait has already been dealt with.
    if (attempt == Attempt::WhenReady && !CanWrite()) {
        return Result::Deferred;
    }
    return SaveText(SaveFormat::Write(player), Attempt::Now);
}

SaveWriter::Result SaveWriter::SaveText(std::string content, Attempt attempt) {
    if (attempt == Attempt::WhenReady && !CanWrite()) {
        return Result::Deferred;
    }
    if (_mode == Mode::Synchronous) {
        return Record(AtomicFile::Write(_folder, SaveFile::kSaveFileName, SaveFile::kTempFileName,
                                        content, _system));
    }
    {
        // Numbers start at 1, so a collected count of 0 means no outcome yet. If saves 2 and 3
        // arrive while 1 is being written, 3 replaces 2, and the outcomes are 1 and 3.
        std::lock_guard<std::mutex> guard(_shared->lock);
        // Replaces a save still waiting: this one holds all of its progress and more.
        _shared->waiting = Shared::Job{++_handedIn, std::move(content)};
    }
    _shared->wake.notify_one();
    return Result::Queued;
}

SaveWriter::Result SaveWriter::Flush(std::chrono::milliseconds timeout) {
    if (_mode == Mode::Synchronous) {
        return _lastResult;
    }
    {
        // The lock must be released before Collect, which takes the same non-recursive mutex.
        std::unique_lock<std::mutex> guard(_shared->lock);
        _shared->idle.wait_for(guard, timeout, [this] { return _shared->IsIdle(); });
    }
    Collect();
    // A timeout is reported as failed but is not recorded: the streak and the last result stay as
    // they are, and a later Step still takes in the real outcome.
    if (Busy()) {
        engine::LogError("GameData.Save > the save to '" + SaveFile::TargetPath(_folder).string() +
                         "' was still being written after " + std::to_string(timeout.count()) +
                         " ms.");
        return Result::Failed;
    }
    return _lastResult;
}

void SaveWriter::Collect() {
    if (!_shared) {
        return;
    }
    std::vector<Shared::Outcome> outcomes;
    {
        std::lock_guard<std::mutex> guard(_shared->lock);
        if (_shared->finished.empty()) {
            return;
        }
        outcomes.swap(_shared->finished);
    }
    // Runs after the lock is released, so logging does not hold up the writer thread. Jumping to
    // the outcome's number also accounts for replaced saves.
    for (const Shared::Outcome& outcome : outcomes) {
        _collected = outcome.sequence;
        Record(outcome.error);
    }
}

SaveWriter::Result SaveWriter::Record(const std::optional<std::string>& error) {
    const std::string target = SaveFile::TargetPath(_folder).string();
    if (error) {
        if (_failures == 0) {
            engine::LogError("GameData.Save > could not save game state to '" + target +
                             "': " + *error + ". Retrying with a growing delay.");
        }
        ++_failures;
        // Successive failures wait 0.5, 1, 2, 4 and then 5 seconds, since doubling 4 gives 8 and
        // the cap cuts it to 5.
        _delay = _delay <= 0.0f ? kFirstRetryDelay : std::min(_delay * 2.0f, kMaxDelay);
        _wait = _delay;
        _state = State::WaitingToRetry;
        _lastResult = Result::Failed;
        return Result::Failed;
    }
    if (_failures > 0) {
        engine::LogInfo(std::string("GameData.Save > saving works again after ") +
                        std::to_string(_failures) + " failed attempts.");
    }
    _failures = 0;
    _delay = 0.0f;
    _wait = 0.0f;
    _state = State::Ready;
    _lastResult = Result::Written;
    engine::LogInfo("GameData.Save > saved game state to '" + target + "'.");
    return Result::Written;
}

void SaveWriter::RunWriter(std::shared_ptr<Shared> shared, std::filesystem::path folder,
                           AtomicFile::System system) {
    std::unique_lock<std::mutex> guard(shared->lock);
    for (;;) {
        shared->wake.wait(guard, [&] { return shared->waiting.has_value() || shared->stop; });
        // A waiting job is tested before the stop, so a save handed in before shutdown is still
        // written.
        if (!shared->waiting) {
            return;  // stopped with nothing left to write
        }
        Shared::Job job = std::move(*shared->waiting);
        shared->waiting.reset();
        shared->writing = true;
        // Unlocked during the write so the game thread can hand in a newer save or collect
        // outcomes without waiting for the disk.
        guard.unlock();
        std::optional<std::string> error = AtomicFile::Write(
            folder, SaveFile::kSaveFileName, SaveFile::kTempFileName, job.content, system);
        guard.lock();
        shared->writing = false;
        // Stored before the lock is released, so a Flush that wakes on idle finds the outcome when
        // it collects.
        shared->finished.push_back({job.sequence, std::move(error)});
        shared->idle.notify_all();
    }
}

}  // namespace VorlApp
