/*
 * Records the hooks that components receive in a shared trace and compares the lines with the
 * expected order. Probes write to the trace, the runner steps frames, and the scene manager it
 * holds creates the objects and loads the scene. Tests often clear the trace after a first frame,
 * so that only the lines of the behaviour in question are left to compare.
 */
#include "engine/Component.h"

#include <gtest/gtest.h>

#include "engine/FrameRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneProbe.h"

namespace {

using scenetest::LinesOf;
using scenetest::Probe;
using scenetest::Trace;
using Lines = std::vector<std::string>;

class ComponentOrder : public ::testing::Test {
protected:
    // The trace outlives the runner: the scenes' teardown still reports.
    Trace trace;
    // Must be declared before `scenes`, which is bound to the runner's own manager while the
    // fixture is built.
    engine::FrameRunner runner;
    engine::SceneManager& scenes = runner.Scenes();
};

TEST_F(ComponentOrder, OneFrameRunsStartThenUpdateThenLateUpdateByExecutionOrder) {
    // The application's order is the lowest; equal orders keep creation order.
    scenes.Registry().Register("Level", [this](engine::Scene& scene) {
        engine::SceneObject* object = scene.CreateObject("Controllers");
        object->AddComponent<Probe>(trace, "grid", 0);
        object->AddComponent<Probe>(trace, "app", -100);
        scene.CreateObject("Battle")->AddComponent<Probe>(trace, "battle", 0);
    });
    ASSERT_NE(scenes.LoadSceneAsync("Level"), nullptr);
    runner.Step();
    // `Awake` and `OnEnable` come in creation order, so "grid" leads even though "app" has the
    // lower number. From `Start` on the execution order decides: "app" at -100 goes first, then
    // "grid" and "battle", both 0. A phase finishes for all three components before the next one
    // begins.
    EXPECT_EQ(trace.lines, (Lines{"grid.Awake", "grid.OnEnable", "app.Awake", "app.OnEnable",
                                  "battle.Awake", "battle.OnEnable", "app.Start", "grid.Start",
                                  "battle.Start", "app.Update", "grid.Update", "battle.Update",
                                  "app.LateUpdate", "grid.LateUpdate", "battle.LateUpdate"}));
    trace.Clear();
    runner.Step();
    EXPECT_EQ(trace.lines, (Lines{"app.Update", "grid.Update", "battle.Update", "app.LateUpdate",
                                  "grid.LateUpdate", "battle.LateUpdate"}));
}

TEST_F(ComponentOrder, DisabledComponentGetsNoUpdateAndHooksFollowRealChangesOnly) {
    engine::SceneObject* object = scenes.CreateObject("Holder");
    Probe* probe = object->AddComponent<Probe>(trace, "p");
    EXPECT_EQ(trace.lines, (Lines{"p.Awake", "p.OnEnable"}));
    runner.Step();
    trace.Clear();

    // Both calls come in pairs: the second of each pair changes nothing and so must add no line.
    probe->SetEnabled(false);
    probe->SetEnabled(false);
    runner.Step();
    probe->SetEnabled(true);
    probe->SetEnabled(true);
    runner.Step();
    // Start is not repeated by a re-enable.
    EXPECT_EQ(trace.lines, (Lines{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(ComponentOrder, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    engine::SceneObject* object = scenes.CreateObject("Holder");
    Probe* probe = object->AddComponent<Probe>(trace, "p");
    probe->SetEnabled(false);
    // Two frames pass while the probe is disabled. `Start` is held back through both and comes in
    // the first frame after the probe is enabled.
    runner.Run(2);
    EXPECT_EQ(LinesOf(trace, "p"), (Lines{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    trace.Clear();
    probe->SetEnabled(true);
    runner.Step();
    EXPECT_EQ(trace.lines, (Lines{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(ComponentOrder, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::SceneObject* first = scenes.CreateObject("First");
    engine::SceneObject* victim = scenes.CreateObject("Victim");
    Probe* killer = first->AddComponent<Probe>(trace, "killer");
    victim->AddComponent<Probe>(trace, "victim");
    runner.Step();
    trace.Clear();

    bool seenDestroyedInFrame = false;
    // The victim was added after the killer and without an order of its own, so its `Update` would
    // still be due in this frame when the killer marks it.
    killer->onUpdate = [&](Probe&) {
        victim->Destroy();
        // Still there, but already reported destroyed and no longer found.
        seenDestroyedInFrame = victim->IsDestroyed() && victim->GetComponent<Probe>() == nullptr;
        killer->onUpdate = nullptr;
    };
    runner.Step();
    EXPECT_TRUE(seenDestroyedInFrame);
    // The victim, later in the order, gets no Update once marked.
    EXPECT_EQ(trace.lines, (Lines{"killer.Update", "killer.LateUpdate", "victim.OnDisable",
                                  "victim.OnDestroy"}));
    EXPECT_EQ(scenes.PersistentScene().RootObjects().size(), 1u);
}

TEST_F(ComponentOrder, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    engine::SceneObject* object = scenes.CreateObject("Holder");
    Probe* spawner = object->AddComponent<Probe>(trace, "spawner");
    // The order -5 would put "late" ahead of its spawner, but in this frame it gets only `Awake`
    // and `OnEnable`. Its place in the order shows from the next frame on.
    spawner->onUpdate = [&](Probe& self) {
        self.Owner()->AddComponent<Probe>(trace, "late", -5);
        self.onUpdate = nullptr;
    };
    runner.Step();
    EXPECT_EQ(LinesOf(trace, "late"), (Lines{"late.Awake", "late.OnEnable"}));
    trace.Clear();
    runner.Step();
    EXPECT_EQ(trace.lines, (Lines{"late.Start", "late.Update", "spawner.Update", "late.LateUpdate",
                                  "spawner.LateUpdate"}));
}

TEST_F(ComponentOrder, DestroyingASingleComponentKeepsItsObject) {
    engine::SceneObject* object = scenes.CreateObject("Holder");
    Probe* a = object->AddComponent<Probe>(trace, "a");
    object->AddComponent<Probe>(trace, "b");
    runner.Step();
    trace.Clear();
    // Marking takes effect on lookups at once, so `GetComponent` passes over "a" and finds "b".
    // The hooks of "a" and its removal from the list wait for the end of the next frame.
    a->Destroy();
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(object->GetComponent<Probe>()->Tag(), "b");
    runner.Step();
    EXPECT_EQ(trace.lines, (Lines{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(object->Components().size(), 1u);
}

TEST_F(ComponentOrder, FrameStepAskedForInsideAFrameIsRefused) {
    engine::LogCapture log;
    Probe* probe = scenes.CreateObject("Holder")->AddComponent<Probe>(trace, "p");
    probe->onUpdate = [&](Probe&) { scenes.Frame(runner.Clock()); };
    runner.Step();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "SceneManager::Frame > a frame step cannot start inside another one."));
    EXPECT_EQ(LinesOf(trace, "p"),
              (Lines{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    // The refused inner step is not counted, and the outer frame still runs to its end.
    EXPECT_EQ(scenes.FrameCount(), 1);
}

// This probe belongs to no object or scene. It counts as active from the start, and without an
// owner to add it the trace holds no `Awake` and no first `OnEnable`.
TEST(ComponentDetached, SetEnabledCallsTheHooksAtOnce) {
    Trace trace;
    Probe probe(trace, "solo");
    EXPECT_TRUE(probe.IsActiveAndEnabled());
    probe.SetEnabled(false);
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    EXPECT_EQ(trace.lines, (Lines{"solo.OnDisable", "solo.OnEnable"}));
}

TEST_F(ComponentOrder, ApplicationNoticesReachActiveEnabledComponentsInOrder) {
    engine::SceneObject* object = scenes.CreateObject("Holder");
    object->AddComponent<Probe>(trace, "ui", 5);
    object->AddComponent<Probe>(trace, "app", -100);
    Probe* off = object->AddComponent<Probe>(trace, "off");
    off->SetEnabled(false);
    int quitHandlerCalls = 0;
    scenes.AddQuittingHandler([&] {
        trace.lines.push_back("handler");
        ++quitHandlerCalls;
    });
    runner.Step();
    trace.Clear();

    // Pausing sends the loss of focus before the pause, and resuming mirrors that with the resume
    // before the focus. The second `Quit` must send nothing. "off" is disabled and appears in none
    // of the lines.
    runner.Pause();
    runner.Resume();
    runner.Quit();
    runner.Quit();
    EXPECT_EQ(trace.lines,
              (Lines{"app.Unfocus", "ui.Unfocus", "app.Pause", "ui.Pause", "app.Resume",
                     "ui.Resume", "app.Focus", "ui.Focus", "app.Quit", "ui.Quit", "handler"}));
    EXPECT_EQ(quitHandlerCalls, 1);
    // After quitting, no more frames run.
    trace.Clear();
    runner.Step();
    EXPECT_TRUE(trace.lines.empty());
}

}  // namespace
