/*
 * Exercises the queue that carries callbacks from any thread to the one that calls Drain. Instance
 * supplies the dispatcher, the static Post queues a callback and reports whether it was taken, and
 * Drain runs what was waiting. The dispatcher is shared by the whole process, so the fixture
 * resets it after each test.
 */
#include "platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Pyxoworks::MainThreadDispatcher;

struct MainThreadDispatcherTest : ::testing::Test {
    // Without the reset, a dispatcher left by one test would make the first test below depend on
    // the order the tests run in.
    ~MainThreadDispatcherTest() override { MainThreadDispatcher::ResetForTests(); }
};

TEST_F(MainThreadDispatcherTest, APostWithoutADispatcherIsDropped) {
    bool ran = false;
    EXPECT_FALSE(MainThreadDispatcher::Post([&] { ran = true; }));
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    dispatcher->Drain();
    EXPECT_FALSE(ran);
}

TEST_F(MainThreadDispatcherTest, PostsOfOtherThreadsRunInOrderOnTheDrainingThread) {
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 100;
    // These containers need no lock: the posting threads only queue callbacks, and the callbacks
    // touch the containers later, during Drain on this thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPostsEach; ++i) {
                // t and i are captured by value because both loop variables are gone by the time
                // Drain runs the callback.
                EXPECT_TRUE(MainThreadDispatcher::Post([&, t, i] {
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                }));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Nothing runs before the frame drains the queue.
    EXPECT_EQ(dispatcher->Pending(), static_cast<std::size_t>(kThreads * kPostsEach));
    EXPECT_TRUE(ranOn.empty());
    dispatcher->Drain();
    for (const std::vector<int>& posts : seen) {
        ASSERT_EQ(posts.size(), static_cast<std::size_t>(kPostsEach));
        for (int i = 0; i < kPostsEach; ++i) {
            EXPECT_EQ(posts[static_cast<std::size_t>(i)], i);
        }
    }
    for (std::thread::id id : ranOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST_F(MainThreadDispatcherTest, APostMadeByACallbackWaitsForTheNextFrame) {
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    int runs = 0;
    // The callback posts itself by reference, so it must outlive both drains. A Drain that ran
    // until the queue was empty would never return here.
    std::function<void()> again = [&] {
        ++runs;
        MainThreadDispatcher::Post(again);
    };
    MainThreadDispatcher::Post(again);
    dispatcher->Drain();
    EXPECT_EQ(runs, 1);
    dispatcher->Drain();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadDispatcherTest, OnceTheGameQuitsPostsAreDroppedAndNothingQueuedRuns) {
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    bool ran = false;
    MainThreadDispatcher::Post([&] { ran = true; });
    dispatcher->OnApplicationQuit();
    EXPECT_FALSE(MainThreadDispatcher::Post([&] { ran = true; }));
    dispatcher->Drain();
    EXPECT_FALSE(ran);
}

}  // namespace
