/*
 * Checks the life of a shared instance: made or found on first access, handed out again on later
 * ones, and refused with a warning once it has ended. Each singleton type keeps its state
 * globally, so the fixture resets them all around each test. The later tests set a home, a scene
 * manager in which the instance is searched for or created as a component that the frames step.
 */
#include "app/Singleton.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {

// Stand-ins for the game's singletons, one per test concern so that their
// globals never meet.
class TestManager : public Singleton<TestManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.TestManager";
    int value = 0;
};

// Counts the frame steps the scene gives it.
class SteppedManager : public Singleton<SteppedManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.SteppedManager";
    void Update(const engine::FrameClock&) override { ++steps; }
    int steps = 0;
};

class SceneManager : public Singleton<SceneManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.SceneManager";
};

class CountedManager : public Singleton<CountedManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.CountedManager";
    // Static, so the count outlives the instances and a test has to zero it itself. Atomic,
    // because constructors may run on several threads if the first access is not held to one.
    static inline std::atomic<int> constructed{0};
    CountedManager() { ++constructed; }
};

// A manager that looks itself up while it is being built.
class EagerManager : public Singleton<EagerManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.EagerManager";
    EagerManager() { selfDuringConstruction = Instance(); }
    // The initializer runs before the constructor body, so the field starts non-null. A null found
    // later therefore proves that the inner Instance() call returned null, not that the field was
    // never written.
    EagerManager* selfDuringConstruction = this;
};

}  // namespace VorlApp

namespace {

using VorlApp::CountedManager;
using VorlApp::EagerManager;

using VorlApp::SceneManager;
using VorlApp::SteppedManager;
using VorlApp::TestManager;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // A singleton type added to these tests needs its line here, or its instance and quit state
    // carry over into the next test.
    static void ResetAll() {
        TestManager::ResetForTests();
        SceneManager::ResetForTests();
        CountedManager::ResetForTests();
        EagerManager::ResetForTests();
        SteppedManager::ResetForTests();
    }
};

TEST_F(SingletonTest, FirstAccessCreatesANamedInstanceThatStays) {
    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "VorlApp.TestManager (Singleton)");
    first->value = 7;
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(TestManager::Instance()->value, 7);
}

TEST_F(SingletonTest, AccessAfterQuitWarnsAndReturnsNull) {
    ASSERT_NE(TestManager::Instance(), nullptr);
    engine::LogCapture log;
    TestManager::Shutdown();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(TestManager::Instance(), nullptr);
    const std::string warning =
        "[Singleton] Instance 'VorlApp.TestManager' already destroyed. Returning null.";
    // The whole list is compared: two accesses give exactly two warnings, so the message is
    // repeated on each access and no other warning slips in.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), (std::vector<std::string>{warning, warning}));
}

TEST_F(SingletonTest, AnInstanceFoundInTheScenesIsUsedAndItsDestructionEndsAccess) {
    auto inScene = std::make_unique<SceneManager>();
    int searches = 0;
    // The finder hands out a raw pointer to an object that the test owns, and counts how often it
    // is asked.
    SceneManager::SetFinder([&] {
        ++searches;
        return inScene.get();
    });
    EXPECT_EQ(SceneManager::Instance(), inScene.get());
    EXPECT_EQ(SceneManager::Instance(), inScene.get());
    EXPECT_EQ(searches, 1) << "later accesses take the fast path";
    // A found instance keeps its own, here empty, name. Only a created one gets the "(Singleton)"
    // name.
    EXPECT_EQ(inScene->Name(), "");

    engine::LogCapture log;
    // Destroying the shared object ends access just as a shutdown does. The next access must
    // return null without asking the finder again, so the search count stays at 1.
    inScene.reset();
    EXPECT_EQ(SceneManager::Instance(), nullptr) << "no dangling instance";
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// The stray's destructor runs at its closing brace. Only the destruction of the shared instance
// may end access, so the destructor has to tell the two apart.
TEST_F(SingletonTest, AnotherCopyGoingAwayDoesNotEndAccess) {
    SceneManager* shared = SceneManager::Instance();
    { SceneManager stray; }
    EXPECT_EQ(SceneManager::Instance(), shared);
}

TEST_F(SingletonTest, ResetStartsAfreshAfterAQuit) {
    TestManager::Shutdown();
    TestManager::ResetForTests();
    engine::LogCapture log;
    EXPECT_NE(TestManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(SingletonTest, ThreadsRacingForTheFirstAccessShareOneInstance) {
    constexpr int kThreads = 4;
    CountedManager::constructed = 0;
    // Sized up front so that each thread writes only its own element. No lock is needed and the
    // vector never reallocates under the threads.
    std::vector<CountedManager*> seen(kThreads, nullptr);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The latch opens when the fourth thread arrives, so the first accesses overlap
            // instead of running one after another.
            start.arrive_and_wait();
            seen[t] = CountedManager::Instance();
        });
    }
    // The joins must come before the checks below: they make each thread's write to its element
    // visible here.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(CountedManager::constructed.load(), 1);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen, std::vector<CountedManager*>(kThreads, seen[0]));
}

// The inner call comes from the very thread that is creating the instance, so waiting there for
// the creation to finish would never end.
TEST_F(SingletonTest, AskingForTheInstanceWhileItIsBuiltGetsNullInsteadOfHanging) {
    engine::LogCapture log;
    EagerManager* instance = EagerManager::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->selfDuringConstruction, nullptr);
    EXPECT_EQ(EagerManager::Instance(), instance);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "[Singleton] Instance 'VorlApp.EagerManager' asked for while it is being created. "
        "Returning null."));
}

TEST_F(SingletonTest, WithAHomeTheFirstAccessMakesAPersistentObjectTheFramesStep) {
    engine::SceneManager scenes;
    SingletonHome::Set(&scenes);
    SteppedManager* made = SteppedManager::Instance();
    // The home is a global pointer to a local scene manager. It is cleared straight after the
    // access, before an ASSERT can leave the test and let the pointer outlive its target.
    SingletonHome::Set(nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->Owner(), nullptr) << "the instance sits on a scene object";
    EXPECT_EQ(made->Owner()->Name(), "VorlApp.SteppedManager (Singleton)");
    EXPECT_EQ(made->Owner()->GetScene(), &scenes.PersistentScene());
    EXPECT_EQ(SteppedManager::Instance(), made);

    engine::FrameClock clock;
    // One step is expected for each frame, so three frames give a count of 3.
    for (int frame = 0; frame < 3; ++frame) {
        clock.BeginFrame();
        scenes.Frame(clock);
    }
    EXPECT_EQ(made->steps, 3);

    engine::LogCapture log;
    SteppedManager::Shutdown();
    EXPECT_EQ(SteppedManager::Instance(), nullptr);
    // One more frame runs before the search, so the object may be removed during that frame rather
    // than at once. The made pointer is not used after the shutdown.
    clock.BeginFrame();
    scenes.Frame(clock);
    EXPECT_EQ(scenes.PersistentScene().FindObject("VorlApp.SteppedManager (Singleton)"), nullptr)
        << "the quit takes the object away with its instance";
}

TEST_F(SingletonTest, WithAHomeAnInstanceAlreadyInAScenePreventsASecondOne) {
    engine::SceneManager scenes;
    // Placed before the home is set, so the first access has to find this component rather than
    // create one. The last check confirms that no object with the created name appeared.
    auto* placed = scenes.CreateObject("Placed")->AddComponent<SteppedManager>();
    SingletonHome::Set(&scenes);
    EXPECT_EQ(SteppedManager::Instance(), placed);
    SingletonHome::Set(nullptr);
    EXPECT_EQ(scenes.PersistentScene().FindObject("VorlApp.SteppedManager (Singleton)"), nullptr);
}

}  // namespace
