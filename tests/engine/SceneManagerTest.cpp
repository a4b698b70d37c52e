/*
 * Exercises scene loading, unloading and lookup by asking the SceneManager for an operation and
 * then stepping a FrameRunner until it completes. The fixture registers three small scenes, each
 * with one root object whose Probe writes its hooks into a shared trace. Requests return at once
 * and take effect in a later Step, so most checks come in pairs, before and after a step. The
 * trace then shows which hooks ran and in what order.
 */
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/FrameRunner.h"
#include "engine/Log.h"
#include "engine/SceneProbe.h"

namespace {

using scenetest::LinesOf;
using scenetest::Probe;
using scenetest::Trace;
using Lines = std::vector<std::string>;

class SceneLoading : public ::testing::Test {
protected:
    SceneLoading() {
        for (const char* name : {"Main", "Battle", "HUD"}) {
            // The builder runs when the scene is loaded, not here. Loading \"Main\" makes an
            // object \"MainRoot\" with a probe tagged \"Main\". Capturing the bare pointer is
            // enough because the names are string literals.
            scenes.Registry().Register(name, [this, name](engine::Scene& scene) {
                scene.CreateObject(std::string(name) + "Root")->AddComponent<Probe>(trace, name);
            });
        }
    }

    // Declared before the runner and so destroyed after it: probes hold a pointer to the trace and
    // may still write to it while the runner takes its scenes down.
    Trace trace;
    engine::FrameRunner runner;
    // Refers into the runner, so it has to be declared after it.
    engine::SceneManager& scenes = runner.Scenes();
};

TEST_F(SceneLoading, LoadCompletesAfterTheConfiguredFramesNeverInTheRequestingFrame) {
    for (int frames : {1, 2, 3}) {
        engine::FrameRunner local;
        local.Scenes().SetOperationFrames(frames);
        local.Scenes().Registry().Register("Main", [](engine::Scene& s) { s.CreateObject("X"); });
        auto op = local.Scenes().LoadSceneAsync("Main");
        ASSERT_NE(op, nullptr);
        // Starts below zero so that a first progress of 0 still counts as growth.
        float lastProgress = -1.0f;
        // With 3 frames, two steps leave the operation pending with rising progress, and the third
        // completes it. With 1 frame this loop does not run at all.
        for (int i = 0; i < frames - 1; ++i) {
            local.Step();
            EXPECT_FALSE(op->IsDone()) << frames;
            EXPECT_GT(op->Progress(), lastProgress);
            EXPECT_LT(op->Progress(), 1.0f);
            lastProgress = op->Progress();
            // A pending scene cannot be found by name, so no caller gets hold of a half loaded
            // one.
            EXPECT_EQ(local.Scenes().GetSceneByName("Main"), nullptr);
        }
        local.Step();
        ASSERT_TRUE(op->IsDone()) << frames;
        EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
        EXPECT_EQ(op->GetScene(), local.Scenes().GetSceneByName("Main"));
    }

    // Asked for during a frame: done in the next one, not the same.
    engine::SceneObject* caller = scenes.CreateObject("Caller");
    Probe* probe = caller->AddComponent<Probe>(trace, "caller");
    std::shared_ptr<engine::SceneOperation> op;
    // Sends the request from inside the first frame's update, to show that the running frame does
    // not finish its own request.
    probe->onUpdate = [&](Probe& self) {
        op = scenes.LoadSceneAsync("Battle");
        self.onUpdate = nullptr;
    };
    runner.Step();
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    int64_t completedIn = -1;
    // The callback is added after the request but before completion. Frame 1 made the request, so
    // the count it records must be 2.
    op->OnCompleted([&](engine::SceneOperation&) { completedIn = scenes.FrameCount(); });
    runner.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completedIn, 2);
}

TEST_F(SceneLoading, LoadedSceneRunsStartAndUpdateInTheFrameItCompletes) {
    scenes.LoadSceneAsync("Main");
    runner.Step();
    // Start and Update in the same step mean that the load completes before the components are
    // updated in that frame.
    EXPECT_EQ(trace.lines, (Lines{"Main.Awake", "Main.OnEnable", "Main.Start", "Main.Update",
                                  "Main.LateUpdate"}));
}

TEST_F(SceneLoading, UnknownSceneIsRefusedAndNothingHappens) {
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes.UnloadSceneAsync("Main"), nullptr);  // not loaded
    // Runs several frames so that a request wrongly queued would have had time to complete.
    runner.Run(3);
    EXPECT_EQ(scenes.SceneCount(), 0u);
    EXPECT_EQ(scenes.GetActiveScene(), nullptr);
}

TEST_F(SceneLoading, UnloadDestroysTheScenesObjectsAndMovesTheActiveScene) {
    scenes.LoadSceneAsync("Main");
    scenes.LoadSceneAsync("Battle");
    runner.Step();
    ASSERT_EQ(scenes.SceneCount(), 2u);
    // The first scene loaded is active; new objects go there.
    EXPECT_EQ(scenes.GetActiveScene(), scenes.GetSceneByName("Main"));
    EXPECT_EQ(scenes.CreateObject("Extra")->GetScene(), scenes.GetSceneByName("Main"));
    // Drops the lines of the load, so that only the hooks of the unload are compared.
    trace.Clear();

    auto op = scenes.UnloadSceneAsync("Main");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(scenes.UnloadSceneAsync("Main"), nullptr);  // already unloading
    // The scene stays findable until the operation completes in the next step.
    EXPECT_NE(scenes.GetSceneByName("Main"), nullptr);
    runner.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.GetSceneByName("Main"), nullptr);
    // No Update line appears: the scene is gone before the components are updated in that frame.
    // \"Extra\" has no probe and adds no lines.
    EXPECT_EQ(LinesOf(trace, "Main"), (Lines{"Main.OnDisable", "Main.OnDestroy"}));
    EXPECT_EQ(scenes.GetActiveScene(), scenes.GetSceneByName("Battle"));
    EXPECT_EQ(scenes.FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SceneLoading, DontDestroyOnLoadSurvivesTheUnloadOfItsScene) {
    scenes.LoadSceneAsync("Main");
    runner.Step();
    engine::Scene* main = scenes.GetSceneByName("Main");
    engine::SceneObject* keeper = main->CreateObject("Keeper");
    engine::SceneObject* child = keeper->CreateChild("Child");
    Probe* kept = child->AddComponent<Probe>(trace, "kept");
    // Set on the child, but the whole tree moves: the root above it ends up in the persistent
    // scene too.
    child->SetDontDestroyOnLoad();
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());
    EXPECT_EQ(keeper->GetScene(), &scenes.PersistentScene());

    scenes.UnloadSceneAsync("Main");
    runner.Step();
    EXPECT_EQ(scenes.SceneCount(), 0u);
    // The last hook is an ordinary frame hook and not OnDestroy, so the probe went on running
    // through the unload.
    EXPECT_EQ(LinesOf(trace, "kept").back(), "kept.LateUpdate");
    EXPECT_EQ(scenes.FindObjectOfType<Probe>(), kept);
    // With no scene loaded, new objects go to the persistent scene.
    EXPECT_TRUE(scenes.CreateObject("Lonely")->IsDontDestroyOnLoad());
}

TEST_F(SceneLoading, FindObjectOfTypeSearchesLoadedScenesInOrderThenThePersistentOne) {
    // No scene is loaded yet, so this object lands in the persistent scene. It is the oldest
    // object, yet it must be found last.
    engine::SceneObject* persistent = scenes.CreateObject("Early");
    Probe* early = persistent->AddComponent<Probe>(trace, "early");
    scenes.LoadSceneAsync("Main");
    scenes.LoadSceneAsync("Battle");
    runner.Step();
    Probe* mainProbe = scenes.GetSceneByName("Main")->RootObjects()[0]->GetComponent<Probe>();
    EXPECT_EQ(scenes.FindObjectOfType<Probe>(), mainProbe);
    scenes.GetSceneByName("Main")->RootObjects()[0]->SetActive(false);
    Probe* battleProbe = scenes.FindObjectOfType<Probe>();
    EXPECT_EQ(battleProbe->Tag(), "Battle");
    // Passing true includes inactive objects, which brings the probe of the first scene back to
    // the front.
    EXPECT_EQ(scenes.FindObjectOfType<Probe>(true), mainProbe);
    // No step follows, so a destroyed object must drop out of searches at once. With Main's root
    // inactive, only the persistent probe is left.
    battleProbe->Owner()->Destroy();
    EXPECT_EQ(scenes.FindObjectOfType<Probe>(), early);
}

TEST_F(SceneLoading, ActiveSceneRefusesThePersistentAndUnloadedScenes) {
    scenes.LoadSceneAsync("Main");
    scenes.LoadSceneAsync("HUD");
    runner.Step();
    EXPECT_FALSE(scenes.SetActiveScene(&scenes.PersistentScene()));
    EXPECT_FALSE(scenes.SetActiveScene(nullptr));
    // Main was loaded first and is active by default, so the switch to HUD is a real change.
    EXPECT_TRUE(scenes.SetActiveScene(scenes.GetSceneByName("HUD")));
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "HUD");
}

TEST_F(SceneLoading, ReleaseOfUnusedAssetsRunsItsHandlersInALaterFrame) {
    int released = 0;
    int id = scenes.AddReleaseUnusedAssetsHandler([&] { ++released; });
    auto op = scenes.UnloadUnusedAssets();
    // The request alone does not run the handlers; the next step does.
    EXPECT_EQ(released, 0);
    runner.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(released, 1);
    scenes.RemoveReleaseUnusedAssetsHandler(id);
    scenes.UnloadUnusedAssets();
    runner.Step();
    EXPECT_EQ(released, 1);
}

TEST(SceneRegistry, RefusesDuplicateAndEmptyEntries) {
    engine::LogCapture log;
    engine::SceneRegistry registry;
    EXPECT_TRUE(registry.Register("Main", [](engine::Scene&) {}));
    EXPECT_FALSE(registry.Register("Main", [](engine::Scene&) {}));
    EXPECT_FALSE(registry.Register("", [](engine::Scene&) {}));
    // A name without a builder is refused, as is an empty name, and only the first entry remains
    // listed.
    EXPECT_FALSE(registry.Register("Empty", nullptr));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "SceneRegistry::Register > scene 'Main' is already registered."));
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Main"}));
}

}  // namespace
