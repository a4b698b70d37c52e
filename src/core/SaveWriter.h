#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/AtomicFile.h"
#include "core/Player.h"

namespace VorlApp {

// Writes the save file and decides when to try again after a failure. A failing device (full,
// removed, read-only) is not retried every frame: the first failure of a streak is logged with
// the system's error, each further attempt waits longer (up to the idle save interval), and the
// first success after a streak is logged once. Stepped with the unscaled frame time.
//
// In the background mode the frame only turns the player into text; the file is written,
// flushed and renamed on the writer's own thread, so the frame never waits for the disk. A save
// handed in while an older one still waits for the thread replaces it (the older progress is
// part of the newer). The outcome of a background write reaches the game at the next Step (or
// Flush), on the game's thread: the logging and the retry policy are the same in both modes.
class SaveWriter {
public:
    enum class State { Ready, WaitingToRetry };
    // `Queued`: handed to the writer thread (background mode); its outcome comes later.
    enum class Result { Written, Failed, Deferred, Queued };
    // `WhenReady` honours the wait after a failure. `Now` makes one attempt regardless: the last
    // chance to keep the player's progress when the game goes to the background or quits, which
    // may come in the middle of a wait. Its failure counts in the streak like any other.
    enum class Attempt { WhenReady, Now };
    // `Synchronous`: written before Save returns (tests, the simulator: saves keep their fixed
    // place among the frames). `Background`: written on the writer's thread (the desktop game).
    enum class Mode { Synchronous, Background };

    struct Options {
        Mode mode = Mode::Synchronous;
        // The system calls of the write (tests make them fail or hold them back).
        AtomicFile::System system = AtomicFile::RealSystem();
    };

    // Waits after a failure: the first retry after kFirstRetryDelay, doubling up to kMaxDelay.
    static constexpr float kFirstRetryDelay = 0.5f;
    static constexpr float kMaxDelay = 5.0f;
    // How long pause and quit wait for the writer thread before giving up on the save.
    static constexpr std::chrono::milliseconds kFlushTimeout{2000};

    explicit SaveWriter(std::filesystem::path folder);
    SaveWriter(std::filesystem::path folder, Options options);
    // Lets the writer thread finish what was handed in (waiting at most kFlushTimeout).
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }
    Mode GetMode() const { return _mode; }

    // Takes in the outcomes of finished background writes, then counts down the wait after a
    // failure.
    void Step(float unscaledSeconds);

    // Writes the player now (Written or Failed), hands it to the writer thread (Queued), or
    // returns Deferred (writing nothing) while a retry wait runs. The caller keeps its request
    // until a write succeeds.
    Result Save(const Player& player, Attempt attempt = Attempt::WhenReady);
    // Writes the player even while a retry wait runs.
    Result SaveNow(const Player& player) { return Save(player, Attempt::Now); }
    // The same for text already made.
    Result SaveText(std::string content, Attempt attempt = Attempt::WhenReady);

    // Waits (at most `timeout`) until every save handed in is written or has failed, takes in
    // their outcomes and gives the outcome of the newest: Written when it is on disk, Failed
    // when it failed or was still being written when the time ran out, Deferred when no save
    // was ever attempted. In the synchronous mode it returns at once. This is what pause and
    // quit report.
    Result Flush(std::chrono::milliseconds timeout = kFlushTimeout);

    State GetState() const { return _state; }
    bool CanWrite() const { return _state == State::Ready; }
    // Seconds until the next attempt is allowed (0 when ready).
    float RetryIn() const { return _wait; }
    // Failed attempts in the current streak.
    int FailureCount() const { return _failures; }
    // A save was handed to the writer thread and its outcome has not been taken in yet.
    bool Busy() const { return _collected < _handedIn; }
    // The newest outcome taken in is a failure and no newer save is on its way: the caller's
    // request must stand again.
    bool RetryWanted() const { return _lastResult == Result::Failed && !Busy(); }

private:
    struct Shared;

    // The writer thread: writes each save handed in until stopped with nothing left.
    static void RunWriter(std::shared_ptr<Shared> shared, std::filesystem::path folder,
                          AtomicFile::System system);
    // The streak and retry bookkeeping of one finished attempt.
    Result Record(const std::optional<std::string>& error);
    // Takes in the outcomes the writer thread has finished.
    void Collect();

    std::filesystem::path _folder;
    Mode _mode = Mode::Synchronous;
    AtomicFile::System _system;
    State _state = State::Ready;
    float _wait = 0.0f;
    float _delay = 0.0f;
    int _failures = 0;
    Result _lastResult = Result::Deferred;
    // Saves handed to the thread and saves whose outcome was taken in, by sequence number; a
    // save replaced while waiting never has an outcome of its own.
    uint64_t _handedIn = 0;
    uint64_t _collected = 0;
    std::shared_ptr<Shared> _shared;
    std::thread _thread;
};

}  // namespace VorlApp
