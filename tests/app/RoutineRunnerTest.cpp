/*
 * Steps RoutineRunner by hand with a fixed clock and checks on which frame each routine runs. A
 * routine is a function called once per Step that returns true to go on and false to end, and a
 * Handle reports on it or stops it. Most tests use a local runner; the last uses the shared one
 * behind the static calls, whose state lasts beyond a test and is therefore reset before and after
 * each.
 */
#include "app/RoutineRunner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using VorlLib::RoutineRunner;

class RoutineRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter second is exact in binary, so four frames add up to exactly 1.0 and the
        // expected frame numbers do not hang on rounding.
        clock.SetFixedStep(0.25f);
        RoutineRunner::ResetForTests();
    }
    void TearDown() override { RoutineRunner::ResetForTests(); }

    void Frame(RoutineRunner& r) {
        // The clock must advance first, because Step reads the time and frame number from it; the
        // first step therefore sees frame 1.
        clock.BeginFrame();
        r.Step(clock);
    }

    engine::FrameClock clock;
    RoutineRunner runner;
};

TEST_F(RoutineRunnerTest, DelaysWaitInGameTimeOrRealTime) {
    struct Case {
        bool unscaledTime;
        float timeScale;
        std::optional<int> firingFrame;  // none: never within the frames run
    };
    // A 1 s delay takes 1.0 / 0.25 = 4 frames. At scale 0.5 game time gains 0.125 s per frame and
    // needs 8, while real time still needs 4. At scale 0 game time never gets there.
    const Case cases[] = {
        {false, 1.0f, 4},
        {true, 1.0f, 4},
        {false, 0.5f, 8},
        {true, 0.5f, 4},
        {false, 0.0f, std::nullopt},
        {true, 0.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unscaledTime ? "real" : "game") + " time at scale " +
                     std::to_string(c.timeScale));
        engine::FrameClock frames;
        frames.SetFixedStep(0.25f);
        frames.SetTimeScale(c.timeScale);
        RoutineRunner local;
        std::vector<int> firedAt;
        local.RunDelayed(
            1.0f, [&] { firedAt.push_back(static_cast<int>(frames.FrameCount())); },
            c.unscaledTime);
        // 40 frames go well past the latest firing at frame 8, so a delay that fired twice would
        // leave a second entry in `firedAt`.
        for (int frame = 0; frame < 40; ++frame) {
            frames.BeginFrame();
            local.Step(frames);
        }
        if (c.firingFrame) {
            EXPECT_EQ(firedAt, std::vector<int>{*c.firingFrame});
        } else {
            EXPECT_TRUE(firedAt.empty());
            // A delay in stopped time stays pending; it is not dropped.
            EXPECT_EQ(local.RunningCount(), 1u);
        }
    }
}

TEST_F(RoutineRunnerTest, AMultiFrameRoutineTakesOneStepPerFrameUntilDone) {
    std::vector<int64_t> steps;
    RoutineRunner::Handle handle = runner.Run([&](const engine::FrameClock& c) {
        steps.push_back(c.FrameCount());
        // The size is read after the push: 1 and 2 ask for another frame, 3 ends the routine, and
        // the remaining three frames add nothing.
        return steps.size() < 3;
    });
    EXPECT_TRUE(handle.IsRunning());
    for (int i = 0; i < 6; ++i) {
        Frame(runner);
    }
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, RoutinesStartedDuringAStepBeginOnTheNextStep) {
    std::vector<std::string> log;
    runner.Run([&](const engine::FrameClock& c) {
        log.push_back("outer " + std::to_string(c.FrameCount()));
        // Starts a routine while the runner is in the middle of a step. It must not run in that
        // pass, so its first step falls on frame 2.
        runner.Run([&](const engine::FrameClock& inner) {
            log.push_back("inner " + std::to_string(inner.FrameCount()));
            return false;
        });
        return false;
    });
    Frame(runner);
    Frame(runner);
    Frame(runner);
    EXPECT_EQ(log, (std::vector<std::string>{"outer 1", "inner 2"}));
}

TEST_F(RoutineRunnerTest, AStoppedRoutineTakesNoFurtherStep) {
    int firstSteps = 0;
    int secondSteps = 0;
    // Declared ahead of the first routine so that its lambda can refer to it; it is assigned
    // before any frame runs.
    RoutineRunner::Handle second;
    RoutineRunner::Handle first = runner.Run([&](const engine::FrameClock&) {
        ++firstSteps;
        second.Stop();  // in the same frame, before its turn
        return true;
    });
    second = runner.Run([&](const engine::FrameClock&) {
        ++secondSteps;
        return true;
    });
    Frame(runner);
    first.Stop();
    // Stopping a routine that has already been stopped must have no effect.
    first.Stop();
    Frame(runner);
    EXPECT_EQ(firstSteps, 1);
    EXPECT_EQ(secondSteps, 0);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(RoutineRunner::Handle().IsRunning());
}

TEST_F(RoutineRunnerTest, TheSharedRunnerServesUntilTheGameQuits) {
    int calls = 0;
    RoutineRunner::Handle handle = RoutineRunner::Delayed(
        0.5f, [&] { ++calls; }, true);
    RoutineRunner* shared = RoutineRunner::Instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Name(), "VorlLib.RoutineRunner (Singleton)");
    Frame(*shared);
    Frame(*shared);
    // 0.5 s is reached on the second frame; the third shows that the call is not repeated.
    Frame(*shared);
    EXPECT_EQ(calls, 1);

    // Needs 20 frames and gets none, so it is still waiting when the runner shuts down.
    RoutineRunner::Handle pending = RoutineRunner::Delayed(
        5.0f, [&] { ++calls; }, true);
    engine::LogCapture log;
    RoutineRunner::Shutdown();
    EXPECT_FALSE(pending.IsRunning()) << "the quit ends every routine";
    // Starting a routine after the shutdown must not bring the shared runner back: the caller gets
    // a handle that is not running, and a warning is logged.
    EXPECT_FALSE(
        RoutineRunner::StartRoutine([](const engine::FrameClock&) { return true; }).IsRunning());
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "[Singleton] Instance 'VorlLib.RoutineRunner' already destroyed. Returning null."));
}

}  // namespace
