#pragma once

#include <filesystem>
#include <string>

#include "core/Player.h"

namespace VorlApp {

// Writes the save file and decides when to try again after a failure. A failing device (full,
// removed, read-only) is not retried every frame: the first failure of a streak is logged with
// the system's error, each further attempt waits longer (up to the idle save interval), and the
// first success after a streak is logged once. Stepped with the unscaled frame time.
class SaveWriter {
public:
    enum class State { Ready, WaitingToRetry };
    enum class Result { Written, Failed, Deferred };
    // `WhenReady` honours the wait after a failure. `Now` makes one attempt regardless: the last
    // chance to keep the player's progress when the game goes to the background or quits, which
    // may come in the middle of a wait. Its failure counts in the streak like any other.
    enum class Attempt { WhenReady, Now };

    // Waits after a failure: the first retry after kFirstRetryDelay, doubling up to kMaxDelay.
    static constexpr float kFirstRetryDelay = 0.5f;
    static constexpr float kMaxDelay = 5.0f;

    explicit SaveWriter(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }

    // Counts down the wait after a failure.
    void Step(float unscaledSeconds);

    // Writes the player now, or returns Deferred (writing nothing) while a retry wait runs.
    // The caller keeps its request until a write succeeds.
    Result Save(const Player& player, Attempt attempt = Attempt::WhenReady);
    // Writes the player even while a retry wait runs.
    Result SaveNow(const Player& player) { return Save(player, Attempt::Now); }
    // The same for text already made.
    Result SaveText(const std::string& content, Attempt attempt = Attempt::WhenReady);

    State GetState() const { return _state; }
    bool CanWrite() const { return _state == State::Ready; }
    // Seconds until the next attempt is allowed (0 when ready).
    float RetryIn() const { return _wait; }
    // Failed attempts in the current streak.
    int FailureCount() const { return _failures; }

private:
    std::filesystem::path _folder;
    State _state = State::Ready;
    float _wait = 0.0f;
    float _delay = 0.0f;
    int _failures = 0;
};

}  // namespace VorlApp
