#pragma once

#include <memory>

namespace engine {

// A weak reference to a scene object or a component: it reads null once the
// target is destroyed (asked to be, or deleted with its scene), so a
// controller can test an editor-assigned reference without touching freed
// memory. T is SceneObject or a Component type.
template <typename T>
class SceneRef {
public:
    SceneRef() = default;
    SceneRef(T* target)  // NOLINT: converts like the pointer it stands for
        : _target(target) {
        if (target != nullptr) {
            _token = target->LifeToken();
        }
    }

    T* Get() const {
        if (_target == nullptr || _token.expired() || _target->IsDestroyed()) {
            return nullptr;
        }
        return _target;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = SceneRef(); }

private:
    T* _target = nullptr;
    std::weak_ptr<int> _token;
};

}  // namespace engine
