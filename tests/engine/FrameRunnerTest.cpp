#include "engine/FrameRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Animator.h"
#include "engine/Random.h"

namespace {

// A little game: a spawner that, driven by a seeded random source, makes
// units from a template; each unit's animator reports its attack events.
class Attacker : public engine::Component {
public:
    explicit Attacker(std::ostringstream& out) : _out(&out) {}
    Attacker(const Attacker& other) = default;
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<Attacker>(*this);
    }

protected:
    void Awake() override {
        auto* animator = Owner()->GetComponent<engine::Animator>();
        std::ostringstream* out = _out;
        engine::SceneManager* scenes = Owner()->Manager();
        animator->AddEventListener([out, scenes](const engine::AnimationEvent& e) {
            *out << scenes->FrameCount() << ':' << e.functionName << ' ';
        });
    }

private:
    std::ostringstream* _out;
};

class Spawner : public engine::Component {
public:
    Spawner(const engine::SceneObject& unit, uint64_t seed) : _unit(&unit), _random(seed) {}
    void Update(const engine::FrameClock& clock) override {
        (void)clock;
        if (_random.Value() < 0.1f) {
            Owner()->Manager()->Instantiate(*_unit, Owner());
        }
    }

private:
    const engine::SceneObject* _unit;
    engine::Random _random;
};

std::string RunGame(uint64_t seed, int frames) {
    std::ostringstream out;
    auto controller = std::make_shared<engine::AnimatorController>("attack");
    controller->AddState("Attack", 0.4f, true).Event(0.5f, "Hit");
    auto unit = engine::SceneObject::CreateTemplate("Unit");
    unit->AddComponent<engine::Animator>(controller);
    unit->AddComponent<Attacker>(out);

    engine::FrameRunner runner(1.0f / 30.0f);
    runner.Scenes().Registry().Register("Battle", [&](engine::Scene& scene) {
        scene.CreateObject("Spawner")->AddComponent<Spawner>(*unit, seed);
    });
    runner.Scenes().LoadSceneAsync("Battle");
    runner.Run(frames);
    out << "| wall " << runner.Wall().NowTicks() << " units "
        << runner.Scenes().FindObjectsOfType<engine::Animator>().size();
    return out.str();
}

TEST(FrameRunner, SameSeedReplaysTheSameRunExactly) {
    const std::string first = RunGame(7, 300);
    EXPECT_EQ(first, RunGame(7, 300));
    EXPECT_NE(first, RunGame(8, 300));
    EXPECT_NE(first.find(":Hit"), std::string::npos);
}

TEST(FrameRunner, WallClockFollowsTheUnscaledFrameTime) {
    engine::FrameRunner runner(0.02f, engine::TicksFromUnixSeconds(1000));
    runner.Clock().SetTimeScale(0.0f);  // a paused battle: real time still passes
    runner.Run(50);
    // 50 frames of 0.02 s (as a float) are one second, to well under a tick
    // per frame.
    const int64_t oneSecondOn = engine::TicksFromUnixSeconds(1001);
    EXPECT_NEAR(static_cast<double>(runner.Wall().NowTicks()), static_cast<double>(oneSecondOn),
                50.0);
    EXPECT_EQ(runner.Clock().FrameCount(), 50);
    const int64_t stopped = runner.Wall().NowTicks();
    runner.SetWallClockFollowsFrames(false);
    runner.Run(50);
    EXPECT_EQ(runner.Wall().NowTicks(), stopped);
}

TEST(FrameRunner, RunForAndRunUntilCountFrames) {
    struct Case {
        float frame;
        double seconds;
        int frames;
    } cases[] = {{1.0f / 60.0f, 1.0, 60}, {1.0f / 60.0f, 0.5, 30}, {0.1f, 0.25, 3},
                 {0.1f, 0.0, 0},          {0.1f, -1.0, 0},         {1.0f / 30.0f, 10.0, 300}};
    for (const Case& c : cases) {
        engine::FrameRunner runner(c.frame);
        EXPECT_EQ(runner.RunFor(c.seconds), c.frames) << c.frame << " " << c.seconds;
        EXPECT_EQ(runner.Clock().FrameCount(), c.frames);
    }

    engine::FrameRunner runner;
    EXPECT_TRUE(runner.RunUntil([] { return true; }, 10));
    EXPECT_EQ(runner.FramesRun(), 0);
    EXPECT_TRUE(runner.RunUntil([&] { return runner.FramesRun() == 4; }, 10));
    EXPECT_EQ(runner.FramesRun(), 4);
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 10));
    EXPECT_EQ(runner.FramesRun(), 14);
}

// The window's frames on an injected real clock: whatever the display's rate or the machine's
// speed, ten real seconds are ten seconds of game time (600 fixed frames at 60 per second).
TEST(FrameRunner, RealTimeFramesFollowTheRealClockAtAnyRenderRate) {
    struct Case {
        const char* name;
        double renderSeconds;  // real time between two pictures
        double jitter;         // every other picture this much later, the next one earlier
    } cases[] = {
        {"60 Hz display", 1.0 / 60.0, 0.0},
        {"60 Hz display with a ragged present", 1.0 / 60.0, 0.004},
        {"120 Hz display", 1.0 / 120.0, 0.0},
        {"144 Hz display", 1.0 / 144.0, 0.0},
        {"slow machine, 36 pictures a second", 1.0 / 36.0, 0.0},
        {"very slow machine, 8 pictures a second", 1.0 / 8.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FrameRunner runner(1.0f / 60.0f);
        double now = 1000.0;
        EXPECT_EQ(runner.RunRealTime(now), 0);  // the first reading starts the count
        int pictures = 0;
        int most = 0;
        while (now < 1010.0 - 1e-9) {
            now += c.renderSeconds + (pictures % 2 == 0 ? c.jitter : -c.jitter);
            most = std::max(most, runner.RunRealTime(now));
            ++pictures;
        }
        // Whole frames only: at most the one not yet due is left over.
        EXPECT_NEAR(static_cast<double>(runner.FramesRun()), 600.0, 1.0);
        EXPECT_NEAR(runner.Clock().UnscaledTime(), 10.0, 1.0 / 60.0 + 1e-3);
        EXPECT_LT(runner.RealTimeReserve(), 1.0 / 60.0);
        // A slow machine catches up with several frames per picture, a fast display idles.
        if (c.jitter == 0.0) {
            EXPECT_EQ(most, static_cast<int>(std::ceil(c.renderSeconds * 60.0 - 1e-6)));
        }
    }
}

TEST(FrameRunner, RealTimeCatchUpIsCutAndBuildsNoDebt) {
    engine::FrameRunner runner(1.0f / 60.0f);
    runner.RunRealTime(50.0);
    // A five-second stall (a debugger, a dragged window) catches up a quarter of a second only.
    EXPECT_EQ(runner.RunRealTime(55.0), 15);
    // The rest is dropped, not paid out later: the next pictures run one frame each.
    double now = 55.0;
    for (int i = 0; i < 30; ++i) {
        now += 1.0 / 60.0;
        EXPECT_EQ(runner.RunRealTime(now), 1) << i;
    }
    // A clock read backwards or a broken reading runs nothing and does not unsettle the count.
    EXPECT_EQ(runner.RunRealTime(now - 3.0), 0);
    EXPECT_EQ(runner.RunRealTime(NAN), 0);
    EXPECT_EQ(runner.RunRealTime(now - 3.0 + 1.0 / 60.0), 1);
    // The frames themselves stay fixed: replays stay exact.
    EXPECT_FLOAT_EQ(runner.Clock().UnscaledDeltaTime(), 1.0f / 60.0f);
    // Nothing runs after the game quit.
    runner.Quit();
    EXPECT_EQ(runner.RunRealTime(now + 1.0), 0);
}

}  // namespace
