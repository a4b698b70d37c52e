/*
 * Reports the progress of a pending operation from its frame counts, and on completion sets the
 * final state before running the stored callbacks.
 */
#include "engine/SceneOperation.h"

#include <utility>

namespace engine {

// With 4 frames in total and 1 left, this gives 0.9 * 3 / 4 = 0.675.
float SceneOperation::Progress() const {
    if (_done) {
        return 1.0f;
    }
    // Held below 1 until done, as a loading bar expects.
    return 0.9f * static_cast<float>(_framesTotal - _framesLeft) / static_cast<float>(_framesTotal);
}

void SceneOperation::OnCompleted(Callback callback) {
    if (!callback) {
        return;
    }
    if (_done) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void SceneOperation::Complete(Scene* scene) {
    _done = true;
    _framesLeft = 0;
    _scene = scene;
    // Moved out first, so a callback that calls OnCompleted cannot disturb this loop; its new
    // callback runs at once.
    std::vector<Callback> callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (Callback& callback : callbacks) {
        callback(*this);
    }
}

}  // namespace engine
