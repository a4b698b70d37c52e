#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "app/Singleton.h"

namespace Pyxoworks {

// Brings the answers of the platform's own threads (the user agreement, the tracking
// authorisation) back to the game: Post may be called on any thread, and the dispatcher runs
// what was posted, in order, on the main thread in its next frame step. Made on first use on
// the persistent scene; a post while there is none, or once the game quits, is dropped.
// (The analytics file's writer thread needs none of this: it calls back into nothing of the
// game's, only the log, which takes its own lock.)
class MainThreadDispatcher : public Singleton<MainThreadDispatcher> {
public:
    static constexpr const char* kTypeName = "Pyxoworks.MainThreadDispatcher";

    using Callback = std::function<void()>;

    MainThreadDispatcher();
    ~MainThreadDispatcher() override;

    // Queues `callback` for the main thread; false when it was dropped.
    static bool Post(Callback callback);

    // Runs everything posted before this call (a post made by a callback waits for the next
    // frame, so a callback that posts again cannot hold the frame forever).
    void Drain();
    std::size_t Pending() const;

    // Before the game's own steps, so an answer is seen in the frame it is run.
    int ExecutionOrder() const override { return -999; }
    void Update(const engine::FrameClock& clock) override;
    void OnApplicationQuit() override;

private:
    static inline std::atomic<MainThreadDispatcher*> s_live{nullptr};
    mutable std::mutex _lock;
    std::vector<Callback> _queue;
    bool _quitting = false;
};

}  // namespace Pyxoworks
