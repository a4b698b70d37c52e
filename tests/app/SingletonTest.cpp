#include "app/Singleton.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace VorlApp {

// Stand-ins for the game's singletons, one per test concern so that their
// globals never meet.
class TestManager : public Singleton<TestManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.TestManager";
    int value = 0;
};

class SceneManager : public Singleton<SceneManager> {
public:
    static constexpr const char* kTypeName = "VorlApp.SceneManager";
};

}  // namespace VorlApp

namespace {

using VorlApp::SceneManager;
using VorlApp::TestManager;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestManager::ResetForTests();
        SceneManager::ResetForTests();
    }
    void TearDown() override {
        TestManager::ResetForTests();
        SceneManager::ResetForTests();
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
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), (std::vector<std::string>{warning, warning}));
}

TEST_F(SingletonTest, AnInstanceFoundInTheScenesIsUsedAndItsDestructionEndsAccess) {
    auto inScene = std::make_unique<SceneManager>();
    int searches = 0;
    SceneManager::SetFinder([&] {
        ++searches;
        return inScene.get();
    });
    EXPECT_EQ(SceneManager::Instance(), inScene.get());
    EXPECT_EQ(SceneManager::Instance(), inScene.get());
    EXPECT_EQ(searches, 1) << "later accesses take the fast path";
    EXPECT_EQ(inScene->Name(), "");

    engine::LogCapture log;
    inScene.reset();
    EXPECT_EQ(SceneManager::Instance(), nullptr) << "no dangling instance";
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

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

}  // namespace
