/*
 * Covers the object tree: active state, waking, reparenting, copying, component lookup, transforms
 * and weak references. Most tests build a small tree straight in a SceneManager and compare hook
 * lines from Probe components with an exact list. Changes to the tree take effect at once here,
 * without a frame; only the last test runs one, after destroying its object. Tests clear the trace
 * after setup where the lines from adding a component would get in the way.
 */
#include "engine/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneProbe.h"
#include "engine/SceneRef.h"

namespace {

using scenetest::LinesOf;
using scenetest::Probe;
using scenetest::Trace;
using Lines = std::vector<std::string>;

// A component without a copy: Instantiate leaves it out.
class Unique : public engine::Component {};

class SceneObjects : public ::testing::Test {
protected:
    // Declared first so that it outlives the scene manager, whose probes keep a pointer to it.
    Trace trace;
    engine::SceneManager scenes;
};

TEST_F(SceneObjects, ActiveInHierarchyFollowsEveryAncestorAndDrivesTheHooks) {
    engine::SceneObject* root = scenes.CreateObject("Root");
    engine::SceneObject* middle = root->CreateChild("Middle");
    engine::SceneObject* leaf = middle->CreateChild("Leaf");
    leaf->AddComponent<Probe>(trace, "leaf");
    trace.Clear();

    root->SetActive(false);
    // The object's own flag is untouched by its parent; only the combined state changes.
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    // A child switched off under an inactive parent changes nothing visible.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    leaf->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy());
    // Of the four switches, two reach the leaf: the root going off and the leaf's own return. In
    // between, the combined state stayed false, so no hook ran.
    EXPECT_EQ(trace.lines, (Lines{"leaf.OnDisable", "leaf.OnEnable"}));
}

TEST_F(SceneObjects, AwakeWaitsUntilTheObjectIsFirstActive) {
    engine::SceneObject* hidden = scenes.CreateObject("Hidden");
    hidden->SetActive(false);
    // Adding a component to an inactive object runs no hook. Awake comes with the first
    // activation, directly before OnEnable.
    hidden->AddComponent<Probe>(trace, "p");
    EXPECT_TRUE(trace.lines.empty());
    hidden->SetActive(true);
    hidden->SetActive(false);
    EXPECT_EQ(trace.lines, (Lines{"p.Awake", "p.OnEnable", "p.OnDisable"}));
}

TEST_F(SceneObjects, ReparentingUnderAnInactiveParentDisablesAndCyclesAreRefused) {
    engine::LogCapture log;
    engine::SceneObject* a = scenes.CreateObject("A");
    engine::SceneObject* b = scenes.CreateObject("B");
    engine::SceneObject* child = a->CreateChild("Child");
    child->AddComponent<Probe>(trace, "child");
    b->SetActive(false);
    trace.Clear();

    EXPECT_TRUE(child->SetParent(b));
    EXPECT_EQ(child->Parent(), b);
    EXPECT_EQ(a->ChildCount(), 0u);
    // The child's own flag is still on, but its new parent is inactive, so the move alone disables
    // it.
    EXPECT_EQ(trace.lines, (Lines{"child.OnDisable"}));

    // The child now sits under b, so this would close a loop. A refusal returns false, logs one
    // warning and leaves the parent as it was.
    EXPECT_FALSE(b->SetParent(child));
    EXPECT_FALSE(b->SetParent(b));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(SceneObjects, InstantiateCopiesTheTreeAndWakesItOnlyWhenComplete) {
    engine::LogCapture log;
    auto prefab = engine::SceneObject::CreateTemplate("Unit");
    prefab->GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    Probe* rootProbe = prefab->AddComponent<Probe>(trace, "root");
    // Has no Clone of its own, so the copy must come without it and with a warning, while the rest
    // is still copied.
    prefab->AddComponent<Unique>();
    engine::SceneObject* body = prefab->CreateChild("Body");
    body->AddComponent<Probe>(trace, "body");
    engine::SceneObject* hiddenFx = prefab->CreateChild("Fx");
    hiddenFx->SetActive(false);
    // Whether the copy's child was already there when the copy woke up.
    bool childFoundInAwake = false;
    // Cloning a probe copies this callback too, so it runs when the copy wakes, and self is then
    // the copy and not the template. Looking for the child at that moment shows whether the tree
    // was complete before any hook ran.
    rootProbe->onAwake = [&](Probe& self) {
        childFoundInAwake = self.Owner()->FindChild("Body") != nullptr &&
                            self.Owner()->FindChild("Body")->GetComponent<Probe>() != nullptr;
    };
    // A template never wakes up.
    EXPECT_TRUE(trace.lines.empty());

    engine::SceneObject* parent = scenes.CreateObject("Battlefield");
    engine::SceneObject* copy = scenes.Instantiate(*prefab, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->Name(), "Unit");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (engine::Vector3{1.0f, 2.0f, 0.0f}));
    ASSERT_EQ(copy->ChildCount(), 2u);
    EXPECT_EQ(copy->Child(0)->Name(), "Body");
    // The inactive state of a child is copied along with it.
    EXPECT_FALSE(copy->Child(1)->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "SceneManager::Instantiate > a component of 'Unit' cannot be "
                             "copied and was left out."));
    EXPECT_TRUE(childFoundInAwake);
    // The parent wakes and is enabled before its child. \"Fx\" has no probe and so adds no line.
    EXPECT_EQ(trace.lines, (Lines{"root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable"}));
    // The copy's components are its own.
    EXPECT_NE(copy->GetComponent<Probe>(), rootProbe);
    EXPECT_EQ(prefab->GetComponent<Probe>(), rootProbe);
}

TEST_F(SceneObjects, ComponentLookupsByTypeAndActiveState) {
    engine::SceneObject* root = scenes.CreateObject("Root");
    engine::SceneObject* on = root->CreateChild("On");
    engine::SceneObject* off = root->CreateChild("Off");
    off->SetActive(false);
    // Added before the active probes so that the searches below cannot pass by order of creation
    // alone.
    Probe* offProbe = off->AddComponent<Probe>(trace, "off");
    Probe* onProbe = on->AddComponent<Probe>(trace, "on");
    Probe* second = on->AddComponent<Probe>(trace, "second");

    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(on->GetComponent<Probe>(), onProbe);
    EXPECT_EQ(on->GetComponents<Probe>(), (std::vector<Probe*>{onProbe, second}));
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onProbe);
    // The search starts at the object itself, and as that is inactive, even its own component is
    // skipped unless inactive ones are asked for.
    EXPECT_EQ(off->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Probe>(true), offProbe);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 3u);
    // The search upward also starts at the object itself, and asking for the base type matches any
    // component.
    EXPECT_EQ(on->GetComponentInParent<engine::Component>(), onProbe);
    EXPECT_EQ(root->FindInHierarchy("Off"), off);
}

// Scale applies first, then rotation, then the offset. In the last case (1, 0, 1) doubles to (2,
// 0, 2), a half turn makes it (-2, 0, 2), and adding (1, 1, 0) gives (-1, 1, 2).
TEST_F(SceneObjects, WorldTransformComposesParents) {
    struct Case {
        engine::Vector3 parentPosition;
        float parentRotation;
        engine::Vector3 parentScale;
        engine::Vector3 childLocal;
        engine::Vector3 expectedWorld;
    } cases[] = {
        {{0, 0, 0}, 0.0f, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {{10, 5, 0}, 0.0f, {1, 1, 1}, {1, 2, 3}, {11, 7, 3}},
        {{0, 0, 0}, 90.0f, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, 0.0f, {2, 3, 1}, {1, 1, 1}, {2, 3, 1}},
        {{1, 1, 0}, 180.0f, {2, 2, 2}, {1, 0, 1}, {-1, 1, 2}},
    };
    for (const Case& c : cases) {
        engine::SceneObject* parent = scenes.CreateObject("Parent");
        parent->GetTransform().SetLocalPosition(c.parentPosition);
        parent->GetTransform().SetLocalRotationZ(c.parentRotation);
        parent->GetTransform().SetLocalScale(c.parentScale);
        engine::SceneObject* child = parent->CreateChild("Child");
        child->GetTransform().SetLocalPosition(c.childLocal);
        engine::Vector3 world = child->GetTransform().Position();
        // Rotation goes through rounded trigonometry, so results are compared with a tolerance.
        EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-5) << c.parentRotation;
        EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-5) << c.parentRotation;
        EXPECT_NEAR(world.z, c.expectedWorld.z, 1e-5) << c.parentRotation;
        // Setting the world position back gives the same local one.
        child->GetTransform().SetLocalPosition({});
        // Runs the same steps backwards: (-1, 1, 2) less the offset is (-2, 0, 2), turned back (2,
        // 0, 2), and halved (1, 0, 1). The local position was reset first, so a SetPosition that
        // did nothing would fail.
        child->GetTransform().SetPosition(c.expectedWorld);
        EXPECT_NEAR(child->GetTransform().LocalPosition().x, c.childLocal.x, 1e-5);
        EXPECT_NEAR(child->GetTransform().LocalPosition().y, c.childLocal.y, 1e-5);
        EXPECT_NEAR(child->GetTransform().LocalPosition().z, c.childLocal.z, 1e-5);
    }
}

TEST_F(SceneObjects, SetPositionUnderAZeroScaleKeepsTheSquashedAxis) {
    engine::SceneObject* parent = scenes.CreateObject("Parent");
    parent->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    engine::SceneObject* child = parent->CreateChild("Child");
    child->GetTransform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    // World x is 0 for any local x under this scale, so 7 cannot be reached and dividing by the
    // scale would not give a finite number. The axis keeps its old local 4, while y still moves to
    // 3.
    child->GetTransform().SetPosition({7.0f, 3.0f, 0.0f});
    engine::Vector3 local = child->GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x));
    EXPECT_FLOAT_EQ(local.x, 4.0f);
    EXPECT_FLOAT_EQ(local.y, 3.0f);
}

TEST_F(SceneObjects, SceneRefReadsNullOnceTheTargetIsDestroyedOrDeleted) {
    engine::SceneObject* object = scenes.CreateObject("Target");
    Probe* probe = object->AddComponent<Probe>(trace, "p");
    engine::SceneRef<engine::SceneObject> objectRef(object);
    engine::SceneRef<Probe> probeRef(probe);
    EXPECT_EQ(objectRef.Get(), object);
    EXPECT_EQ(probeRef.Get(), probe);
    object->Destroy();
    // References read null right after Destroy, before any frame has run, and the one to the
    // component follows its object.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    engine::FrameClock clock;
    clock.BeginFrame();
    scenes.Frame(clock);
    // From here on only the references are used, not the raw pointers, since the frame may have
    // freed the object.
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(LinesOf(trace, "p").back(), "p.OnDestroy");
}

}  // namespace
