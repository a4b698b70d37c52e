/*
 * Collects callbacks from other threads in a locked queue and runs them from Update. Post finds
 * its target through one atomic pointer, which the constructor sets and the destructor clears, so
 * it needs no instance from its caller.
 */
#include "platform/MainThreadDispatcher.h"

namespace Pyxoworks {

MainThreadDispatcher::MainThreadDispatcher() {
    s_live.store(this, std::memory_order_release);
}

MainThreadDispatcher::~MainThreadDispatcher() {
    MainThreadDispatcher* self = this;
    // Clears the pointer only if it still names this object; a dispatcher made later stays
    // reachable.
    s_live.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool MainThreadDispatcher::Post(Callback callback) {
    MainThreadDispatcher* dispatcher = s_live.load(std::memory_order_acquire);
    if (dispatcher == nullptr || !callback) {
        return false;
    }
    std::lock_guard lock(dispatcher->_lock);
    if (dispatcher->_quitting) {
        return false;
    }
    dispatcher->_queue.push_back(std::move(callback));
    return true;
}

void MainThreadDispatcher::Drain() {
    // The swap lets callbacks run without the lock, which Post takes too; holding it would
    // deadlock a callback that posts.
    std::vector<Callback> ready;
    {
        std::lock_guard lock(_lock);
        ready.swap(_queue);
    }
    for (Callback& callback : ready) {
        callback();
    }
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(_lock);
    return _queue.size();
}

void MainThreadDispatcher::Update(const engine::FrameClock& clock) {
    (void)clock;
    Drain();
}

void MainThreadDispatcher::OnApplicationQuit() {
    std::lock_guard lock(_lock);
    _quitting = true;
    _queue.clear();
}

}  // namespace Pyxoworks
