/*
 * Tests the manager that picks a quality level by timing frames. Raising StartCalibration requests
 * a benchmark, and Step then drives a state machine that cools down, reads frame times and either
 * keeps the level or drops one and measures again. Scripted frame times replace the real clock, so
 * each outcome follows from the numbers. The measured level and an override are kept apart:
 * GetQuality prefers the override, except while a benchmark runs.
 */
#include "presentation/QualityManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace VorlApp {
namespace {

using Quality = State::QualitySettings::Quality;
using QState = QualityManager::State;

// Hands out the frame times a test scripts, one per reading; 0 once the script is used up.
class ScriptedStopwatch final : public engine::Stopwatch {
public:
    // The queue belongs to the caller and must outlive the stopwatch, which lets a test add times
    // after handing the stopwatch over.
    explicit ScriptedStopwatch(std::deque<double>* times) : _times(times) {}
    void Restart() override {}
    // Although const, each reading takes one time from the shared queue, so reading twice in a
    // frame would use up the script too early.
    double ElapsedMilliseconds() const override {
        if (_times->empty()) {
            return 0.0;
        }
        const double t = _times->front();
        _times->pop_front();
        return t;
    }

private:
    std::deque<double>* _times;
};

// Nine frames whose middle three average `middle` ms, with hitches and fast frames around them
// that must not decide the level.
std::vector<double> NineFrames(double middle) {
    // For 22 the middle three are 21, 22 and 23, mean 22, while the plain mean of all nine would
    // be 972 / 9 = 108.
    return {1.0, 2.0, 3.0, middle - 1.0, middle, middle + 1.0, 200.0, 300.0, 400.0};
}

// The manager is declared last so that it is destroyed before the settings, times and choice it
// points to. The pointers also lead into this object, so a Bench must not be copied or moved.
struct Bench {
    State::QualitySettings settings;
    std::deque<double> times;
    // The player's saved choice: automatic.
    int32_t choice = -1;
    QualityManager manager;

    Bench() {
        manager.Initialize(
            std::make_unique<ScriptedStopwatch>(&times), [this] { return &settings; },
            [this] { return &choice; });
    }
    void Script(const std::vector<double>& frames) {
        for (double t : frames) {
            times.push_back(t);
        }
    }
    // Runs frames of 1/60 s until the manager is idle again (bounded).
    int RunToIdle() {
        int frames = 0;
        // The manager is still idle right after a request, so one Step must run before the state
        // is tested. The bound makes a stuck manager fail the test rather than hang it.
        do {
            manager.Step(1.0f / 60.0f);
            ++frames;
        } while (manager.CurrentState() != QState::State_Idle && frames < 5000);
        return frames;
    }
};

struct LevelCase {
    const char* name;
    std::vector<double> middles;  // one benchmark round per entry
    Quality expected;
    int rounds;
};

TEST(QualityManagerTest, EachLevelIsReachedFromTheMiddleFrameTimes) {
    // At High, 20 ms still passes and 22 ms does not; at Middle, 22 and 24 pass and 30 does not.
    // With 30 ms the level drops twice, and the third round is measured at Low, where there is
    // nothing lower to drop to.
    const LevelCase cases[] = {
        {"fast machine stays High", {10.0}, Quality::High, 1},
        {"exactly 20 ms stays High", {20.0}, Quality::High, 1},
        {"22 ms drops to Middle and stays there", {22.0, 22.0}, Quality::Middle, 2},
        {"30 ms drops to Middle, then to Low", {30.0, 30.0, 30.0}, Quality::Low, 3},
        {"slow at High, fast enough at Middle", {40.0, 24.0}, Quality::Middle, 2},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        for (double m : c.middles) {
            b.Script(NineFrames(m));
        }
        b.settings.StartCalibration->Raise();
        // The flag is set by the request itself, before any Step has run.
        EXPECT_TRUE(b.settings.isCalibrationRunning);
        b.manager.Step(1.0f / 60.0f);
        EXPECT_EQ(b.manager.CurrentState(), QState::State_RunBenchmark_InitialCooldown);
        // A benchmark begins at High, although the settings start at Ultra.
        EXPECT_EQ(b.settings.quality, Quality::High);
        b.RunToIdle();
        EXPECT_EQ(b.settings.quality, c.expected);
        EXPECT_FALSE(b.settings.isCalibrationRunning);
        EXPECT_EQ(static_cast<int>(b.manager.MeasuredMeans().size()), c.rounds);
        EXPECT_FALSE(b.settings.calibrationDebugDisplay.empty());
    }
}

TEST(QualityManagerTest, UltraIsOnlyTheLevelBeforeTheFirstBenchmark) {
    Bench b;
    EXPECT_EQ(b.settings.GetQuality(), Quality::Ultra);
    // These frames are far under the High limit, yet the result is High: a benchmark does not lead
    // back to Ultra.
    b.Script(NineFrames(1.0 + 1.0));
    b.settings.StartCalibration->Raise();
    b.RunToIdle();
    EXPECT_EQ(b.settings.quality, Quality::High);
}

TEST(QualityManagerTest, TheCooldownWaitsAQuarterSecondBeforeMeasuring) {
    Bench b;
    b.Script(NineFrames(10.0));
    b.settings.StartCalibration->Raise();
    // This step only leaves the idle state; its 0.1 s does not count towards the wait.
    b.manager.Step(0.1f);  // idle -> cooldown
    // Three frames of 0.1 s in the state: 0.3 s, read on the frame after.
    for (int i = 0; i < 3; ++i) {
        b.manager.Step(0.1f);
        EXPECT_EQ(b.manager.CurrentState(), QState::State_RunBenchmark_InitialCooldown) << i;
    }
    // The third step still compared 0.2 s with the 0.25 s needed. This one finds 0.3 s and moves
    // on.
    b.manager.Step(0.1f);
    EXPECT_EQ(b.manager.CurrentState(), QState::State_RunBenchmark_Start);
}

TEST(QualityManagerTest, AnOverrideIsPutAsideWhileMeasuringAndRestoredAfter) {
    Bench b;
    b.settings.qualityOverride = Quality::Low;
    b.Script(NineFrames(22.0));
    // After the drop at 22 ms, the second round at 10 ms would be good enough for High, but the
    // level does not climb back within a benchmark.
    b.Script(NineFrames(10.0));
    EXPECT_EQ(b.settings.GetQuality(), Quality::Low);
    b.settings.StartCalibration->Raise();
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.settings.GetQuality(), Quality::High);
    b.RunToIdle();
    EXPECT_EQ(b.settings.quality, Quality::Middle);
    EXPECT_EQ(b.settings.GetQuality(), Quality::Low);
}

TEST(QualityManagerTest, ThePlayersChoiceForcesTheLevelAndSurvivesABenchmark) {
    struct Case {
        int32_t choice;
        std::optional<Quality> forced;
    };
    // The numbers 0 to 3 name the levels from Low to Ultra. Numbers outside that range, such as 7
    // and -5, count as automatic, just like -1.
    const Case cases[] = {{-1, std::nullopt}, {0, Quality::Low},   {1, Quality::Middle},
                          {2, Quality::High}, {3, Quality::Ultra}, {7, std::nullopt},
                          {-5, std::nullopt}};
    for (const Case& c : cases) {
        Bench b;
        b.choice = c.choice;
        b.manager.Step(1.0f / 60.0f);
        EXPECT_EQ(b.settings.qualityOverride, c.forced) << c.choice;
        b.Script(NineFrames(30.0));
        b.Script(NineFrames(30.0));
        b.Script(NineFrames(30.0));
        b.settings.StartCalibration->Raise();
        b.RunToIdle();
        EXPECT_EQ(b.settings.quality, Quality::Low) << "the machine is still measured";
        // Without a forced level the measured one shows through, which is Low here.
        EXPECT_EQ(b.settings.GetQuality(), c.forced.value_or(Quality::Low)) << c.choice;
    }
}

TEST(QualityManagerTest, AChoiceMadeWhileMeasuringAppliesOnceTheBenchmarkEnds) {
    Bench b;
    b.Script(NineFrames(10.0));
    b.settings.StartCalibration->Raise();
    b.manager.Step(1.0f / 60.0f);
    b.choice = 0;
    // The manager sees the new choice on this step, but holds it back until the measuring is over.
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.settings.GetQuality(), Quality::High) << "measuring runs at the measured level";
    b.RunToIdle();
    EXPECT_EQ(b.settings.GetQuality(), Quality::Low);
    // Back to automatic: the measured level again.
    b.choice = -1;
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.settings.GetQuality(), Quality::High);
}

TEST(QualityManagerTest, ALevelForcedByTheDebugToolsStaysUntilThePlayerChoosesAgain) {
    Bench b;
    b.choice = 1;
    b.manager.Step(1.0f / 60.0f);
    b.settings.qualityOverride = Quality::Ultra;
    // The choice is still 1, and an unchanged choice is not applied again; otherwise this step
    // would overwrite the debug level with Middle.
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.settings.GetQuality(), Quality::Ultra);
    b.choice = 0;
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.settings.GetQuality(), Quality::Low);
}

TEST(QualityManagerTest, ARequestDuringABenchmarkRunsAnotherOne) {
    Bench b;
    b.Script(NineFrames(10.0));
    b.settings.StartCalibration->Raise();
    b.manager.Step(1.0f / 60.0f);
    b.settings.StartCalibration->Raise();
    b.RunToIdle();
    // The first run has ended, but the second request is still waiting, so the flag stays up
    // although the state is idle.
    EXPECT_TRUE(b.settings.isCalibrationRunning);
    for (int round = 0; round < 3; ++round) {
        // Slow frames are added only for the second run. Its result, Low, proves that it measured
        // afresh, since the first run would have left High.
        b.Script(NineFrames(30.0));
    }
    b.manager.Step(1.0f / 60.0f);
    EXPECT_EQ(b.manager.CurrentState(), QState::State_RunBenchmark_InitialCooldown);
    b.RunToIdle();
    EXPECT_FALSE(b.settings.isCalibrationRunning);
    EXPECT_EQ(b.settings.quality, Quality::Low);
}

TEST(QualityManagerTest, ABenchmarkThatCannotFinishStopsAndKeepsThePreviousLevel) {
    struct StopCase {
        const char* name;
        float frameSeconds;
        Quality before;
    };
    // With a clock that stands still the cooldown never gathers its 0.25 s, so the limit has to
    // count frames and not seconds.
    const StopCase cases[] = {
        {"frame times of 0 at 60 fps, first start", 1.0f / 60.0f, Quality::Ultra},
        {"frame times of 0 and a clock that stands still", 0.0f, Quality::Middle},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps the warning of the first out of the count of the second.
        engine::LogCapture log;
        Bench b;
        b.settings.quality = c.before;
        b.times.push_back(15.0);  // one usable frame, then only zeros
        b.settings.StartCalibration->Raise();
        int frames = 0;
        do {
            b.manager.Step(c.frameSeconds);
            ++frames;
        } while (b.manager.CurrentState() != QState::State_Idle && frames < 100000);
        EXPECT_LE(frames, QualityManager::kMaxBenchmarkFrames + 2);
        // The benchmark may already have switched the level to High, so stopping has to put the
        // earlier one back.
        EXPECT_EQ(b.settings.quality, c.before);
        EXPECT_FALSE(b.settings.isCalibrationRunning);
        // An assert, because the next check reads the first text.
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_NE(log.Texts(engine::LogLevel::Warning)[0].find("could not finish"),
                  std::string::npos);
    }
}

TEST(QualityManagerTest, WithoutMeasuringTheChoiceAppliesAndARequestChangesNothing) {
    State::QualitySettings settings;
    int32_t choice = 1;
    QualityManager manager;
    manager.InitializeWithoutMeasuring([&] { return &settings; }, [&] { return &choice; });
    settings.StartCalibration->Raise();
    manager.Step(1.0f / 60.0f);
    manager.Step(1.0f / 60.0f);
    EXPECT_FALSE(settings.isCalibrationRunning);
    EXPECT_EQ(manager.CurrentState(), QState::State_Idle);
    // The measured level is untouched; the Middle below comes only from the override that choice 1
    // sets.
    EXPECT_EQ(settings.quality, Quality::Ultra);
    EXPECT_EQ(settings.GetQuality(), Quality::Middle);
}

TEST(QualityManagerTest, NoSettingsYetMeansNothingHappens) {
    std::deque<double> times;
    QualityManager manager;
    manager.Initialize(std::make_unique<ScriptedStopwatch>(&times),
                       []() -> State::QualitySettings* { return nullptr; });
    // The settings are fetched through a function that may return null, so Step has to cope with
    // that and stay idle.
    manager.Step(1.0f);
    EXPECT_EQ(manager.CurrentState(), QState::State_Idle);
}

}  // namespace
}  // namespace VorlApp
