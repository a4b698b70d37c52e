#include "engine/FrameRunner.h"

#include <gtest/gtest.h>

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

}  // namespace
