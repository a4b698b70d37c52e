/*
 * Checks two helpers: Unwrap, which reports whether a reference is usable and nulls it if not, and
 * GetOrAddComponent. Unwrap is tried on raw pointers, a shared pointer and a handle class, since
 * the "destroyed" answer may come from the object or from the handle.
 */
#include "app/Helpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Widget {
    bool destroyed = false;
    bool IsDestroyed() const { return destroyed; }
};

struct Plain {};

// A handle that knows by itself whether its object is gone.
struct Handle {
    Widget* target = nullptr;
    bool gone = false;
    Handle& operator=(std::nullptr_t) {
        target = nullptr;
        gone = false;
        return *this;
    }
    explicit operator bool() const { return target != nullptr; }
    bool IsDestroyed() const { return gone; }
};

TEST(Helpers, UnwrapClearsMissingAndDestroyedReferences) {
    Widget alive;
    Widget destroyed{true};
    struct Case {
        Widget* reference;
        bool kept;
    };
    for (Case c : {Case{&alive, true}, Case{&destroyed, false}, Case{nullptr, false}}) {
        // A copy, because Unwrap may clear its argument and `c.reference` is still needed for the
        // comparison.
        Widget* field = c.reference;
        EXPECT_EQ(VorlApp::Helpers::Unwrap(field), c.kept);
        EXPECT_EQ(field, c.kept ? c.reference : nullptr);
    }

    // Plain has no IsDestroyed, so being non-null is enough to be kept.
    Plain plain;
    Plain* plainField = &plain;
    EXPECT_TRUE(VorlApp::Helpers::Unwrap(plainField));

    // The widget is still in memory but marked destroyed, so the shared pointer must be reset.
    std::shared_ptr<Widget> shared = std::make_shared<Widget>(Widget{true});
    EXPECT_FALSE(VorlApp::Helpers::Unwrap(shared));
    EXPECT_EQ(shared, nullptr);

    // The widget itself is alive; only the handle's own `gone` flag can make this fail.
    Handle handle{&alive, true};
    EXPECT_FALSE(VorlApp::Helpers::Unwrap(handle));
    EXPECT_EQ(handle.target, nullptr);
}

}  // namespace

namespace {

struct Probe : engine::Component {};

TEST(Helpers, GetOrAddComponentAddsOnceThenFindsTheSameComponent) {
    std::unique_ptr<engine::SceneObject> object = engine::SceneObject::CreateTemplate("holder");
    Probe* first = VorlApp::Helpers::GetOrAddComponent<Probe>(*object);
    ASSERT_NE(first, nullptr);
    // The same address and a component count of 1 show that the second call found the component
    // instead of adding another.
    EXPECT_EQ(VorlApp::Helpers::GetOrAddComponent<Probe>(*object), first);
    EXPECT_EQ(object->GetComponents<Probe>().size(), 1u);
}

}  // namespace
