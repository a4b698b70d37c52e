#pragma once

#include <type_traits>

#include "engine/SceneObject.h"

namespace VorlApp::Helpers {

namespace detail {
template <typename Ref>
bool IsDestroyed(const Ref& ref) {
    if constexpr (requires { ref.IsDestroyed(); }) {
        return ref.IsDestroyed();
    } else if constexpr (requires { ref->IsDestroyed(); }) {
        return ref->IsDestroyed();
    } else {
        return false;
    }
}
}  // namespace detail

// Validates an authored reference once, at start: a reference that holds
// nothing, or an object the engine has already destroyed, is cleared and
// false is returned; otherwise true. After that a plain null test suffices.
//
// `Ref` is a plain pointer or a pointer-like handle that tests true when set
// and can be assigned nullptr; a destroyed object is recognised by an
// IsDestroyed() on the handle or on the object it points to.
template <typename Ref>
bool Unwrap(Ref& field) {
    static_assert(std::is_assignable_v<Ref&, std::nullptr_t>,
                  "Unwrap clears the reference, so it must accept nullptr");
    if (!field) {
        field = nullptr;
        return false;
    }
    if (detail::IsDestroyed(field)) {
        field = nullptr;
        return false;
    }
    return true;
}

// The object's existing T component, or a new one added to it. Components
// that must derive from something else attach their controller this way.
template <typename T>
T* GetOrAddComponent(engine::SceneObject& object) {
    if (T* existing = object.GetComponent<T>()) {
        return existing;
    }
    return object.AddComponent<T>();
}

}  // namespace VorlApp::Helpers
