#pragma once

#include <functional>
#include <vector>

namespace engine {

class Scene;

// A scene load, a scene unload or a release of unused assets that the scene
// manager completes in a later frame step. The caller keeps the handle and
// polls IsDone (or adds a completion callback).
class SceneOperation {
public:
    using Callback = std::function<void(SceneOperation&)>;

    bool IsDone() const { return _done; }
    // 0 at the request, rising with each frame waited, 1 when done.
    float Progress() const;
    // The loaded scene once a load is done; null otherwise.
    Scene* GetScene() const { return _scene; }
    // Called once when the operation completes, at once when it already has.
    void OnCompleted(Callback callback);

private:
    friend class SceneManager;

    void Complete(Scene* scene);

    int _framesTotal = 1;
    int _framesLeft = 1;
    bool _done = false;
    Scene* _scene = nullptr;
    std::vector<Callback> _callbacks;
};

}  // namespace engine
