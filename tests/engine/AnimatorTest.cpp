/*
 * Drives animators over small hand-built state machines and checks when they change state, which
 * events and hooks fire, and in what order. A test builds a controller, adds transitions, events
 * or behaviours to it, creates an animator from it, and then alternates parameter changes with
 * time steps. Because a single step may cross events, exit points and whole loops, many
 * expectations also check how the step's time is split between the old state and the new one. The
 * last test runs the animator as a scene component under the frame loop, where event listeners
 * report back to the game.
 */
#include "engine/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/FrameRunner.h"
#include "engine/Log.h"

namespace {

using Lines = std::vector<std::string>;

// Records the hooks of the state it sits on as "State.Hook".
class Recorder : public engine::AnimatorStateBehaviour {
public:
    // Keeps a pointer to the caller's list, so that list must outlive every animator using the
    // recorder.
    explicit Recorder(Lines& lines) : _lines(&lines) {}
    // The copy shares the list pointer, so hooks of cloned recorders still end up in the test's
    // own list. It also takes recordUpdates as it stands at that moment; a later change to the
    // original does not reach it.
    std::unique_ptr<engine::AnimatorStateBehaviour> Clone() const override {
        return std::make_unique<Recorder>(*this);
    }
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        _lines->push_back(std::string(s.name) + ".Enter");
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        _lines->push_back(std::string(s.name) + ".Exit");
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& s) override {
        if (recordUpdates) {
            _lines->push_back(std::string(s.name) + ".Update");
        }
    }
    // Off by default so that enter and exit can be recorded without a line for each step.
    bool recordUpdates = false;

private:
    Lines* _lines;
};

// Has one parameter of each kind and two looping states of one second, so normalized time equals
// seconds played. There are no transitions yet; a test adds its own before it creates the
// animator. Playback begins in Idle unless the default state is changed.
std::shared_ptr<engine::AnimatorController> TwoStates() {
    auto c = std::make_shared<engine::AnimatorController>("test");
    c->AddBool("Flag");
    c->AddInt("Count");
    c->AddFloat("Level");
    c->AddTrigger("Go");
    c->AddState("Idle", 1.0f, true);
    c->AddState("Next", 1.0f, true);
    return c;
}

// During a timed transition this is still the state being left; the destination is read through
// GetNextStateInfo.
std::string Current(const engine::Animator& a) {
    return std::string(a.GetCurrentStateInfo().name);
}

TEST(Animator, TransitionConditionsOnEveryParameterKind) {
    // The condition is put on the transition before the animator exists, and set then changes the
    // live parameters. The rows with equal values, 2 against Greater 2 and 0.5 against Less 0.5,
    // pin both comparisons as strict. A condition on a missing parameter or one of the wrong type
    // does not hold, so its transition stays shut.
    struct Case {
        const char* label;
        std::function<void(engine::AnimatorTransition&)> condition;
        std::function<void(engine::Animator&)> set;
        bool taken;
    } cases[] = {
        {"bool true", [](auto& t) { t.If("Flag"); }, [](auto& a) { a.SetBool("Flag", true); },
         true},
        {"bool unset", [](auto& t) { t.If("Flag"); }, [](auto&) {}, false},
        {"bool not", [](auto& t) { t.IfNot("Flag"); }, [](auto&) {}, true},
        {"int equals", [](auto& t) { t.Equals("Count", 3); },
         [](auto& a) { a.SetInteger("Count", 3); }, true},
        {"int equals other", [](auto& t) { t.Equals("Count", 3); },
         [](auto& a) { a.SetInteger("Count", 4); }, false},
        {"int not equal", [](auto& t) { t.NotEqual("Count", 3); },
         [](auto& a) { a.SetInteger("Count", 4); }, true},
        {"int greater", [](auto& t) { t.Greater("Count", 2); },
         [](auto& a) { a.SetInteger("Count", 2); }, false},
        {"float greater", [](auto& t) { t.Greater("Level", 0.5f); },
         [](auto& a) { a.SetFloat("Level", 0.75f); }, true},
        {"float less", [](auto& t) { t.Less("Level", 0.5f); },
         [](auto& a) { a.SetFloat("Level", 0.5f); }, false},
        {"trigger", [](auto& t) { t.If("Go"); }, [](auto& a) { a.SetTrigger("Go"); }, true},
        {"all must hold", [](auto& t) { t.If("Flag").Equals("Count", 1); },
         [](auto& a) { a.SetBool("Flag", true); }, false},
        {"missing parameter", [](auto& t) { t.If("Nope"); }, [](auto&) {}, false},
        {"test of the wrong type", [](auto& t) { t.Greater("Flag", 0.0f); },
         [](auto& a) { a.SetBool("Flag", true); }, false},
    };
    for (const Case& c : cases) {
        // A new controller per row keeps one row's transition from being available in the next.
        auto controller = TwoStates();
        c.condition(controller->AddTransition("Idle", "Next"));
        engine::Animator animator(controller);
        c.set(animator);
        // With no exit time the transition may be taken in the very first step, so one update
        // decides the row.
        animator.Update(0.1f);
        EXPECT_EQ(Current(animator), c.taken ? "Next" : "Idle") << c.label;
    }
}

// Both transitions use the same trigger and neither has an exit time, so a trigger that was not
// cleared on use would carry the machine on from Next to Last.
TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    auto controller = TwoStates();
    controller->AddState("Last", 1.0f, true);
    controller->AddTransition("Idle", "Next").If("Go");
    controller->AddTransition("Next", "Last").If("Go");
    engine::Animator animator(controller);

    // A trigger no transition can use yet stays set.
    animator.Play("Last");
    animator.SetTrigger("Go");
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsTriggerSet("Go"));

    // Play does not clear triggers: the one set while in Last is what moves Idle to Next here.
    animator.Play("Idle");
    animator.Update(0.1f);
    // One trigger moves one step: Next -> Last would need a second one.
    EXPECT_EQ(Current(animator), "Next");
    EXPECT_FALSE(animator.IsTriggerSet("Go"));
    animator.Update(0.1f);
    EXPECT_EQ(Current(animator), "Next");
    animator.SetTrigger("Go");
    // Taken back before any update has seen it, so Next stays current.
    animator.ResetTrigger("Go");
    animator.Update(0.1f);
    EXPECT_EQ(Current(animator), "Next");
}

TEST(Animator, ExitTimeSwitchesAtTheExactPointAndTheRestPlaysInTheDestination) {
    auto controller = TwoStates();
    controller->AddTransition("Idle", "Next").ExitTime(0.75f);
    engine::Animator animator(controller);
    // Seven steps reach about 0.7, just short of the exit point.
    for (int i = 0; i < 7; ++i) {
        animator.Update(0.1f);
    }
    EXPECT_EQ(Current(animator), "Idle");
    animator.Update(0.1f);  // crosses 0.75 at 0.05 s into the step
    EXPECT_EQ(Current(animator), "Next");
    // The step runs from 0.7 to 0.8 and leaves Idle at 0.75, so the remaining 0.05 s is played in
    // Next. Starting Next at 0 would lose that time.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.05f, 1e-5f);
}

// Normalized time keeps counting across loops, so an exit time of 0.5 recurs at 0.5, 1.5, 2.5 and
// so on. The conditions matter at the crossing itself; raising the flag between two such points
// does not open the transition.
TEST(Animator, ExitTimeBelowOneInALoopWaitsForTheNextLoopOnceConditionsHold) {
    auto controller = TwoStates();
    controller->AddTransition("Idle", "Next").ExitTime(0.5f).If("Flag");
    engine::Animator animator(controller);
    animator.Update(0.75f);  // passed 0.5 with the flag down
    animator.SetBool("Flag", true);
    animator.Update(0.5f);  // 0.75 -> 1.25: no exit point on the way
    EXPECT_EQ(Current(animator), "Idle");
    animator.Update(0.5f);  // 1.25 -> 1.75 crosses 1.5
    EXPECT_EQ(Current(animator), "Next");
    // The last step passes 1.5 and ends at 1.75, leaving 0.25 for Next.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
}

// Events and exit points within one step are handled in time order, and a listener may change
// parameters in the middle of an update. Were the exit point judged first, the animator would
// leave Idle and stand at 0.15 in Next.
TEST(Animator, EventBeforeTheExitPointCanCloseItWithinTheSameStep) {
    auto controller = TwoStates();
    controller->EditState("Idle")->Event(0.5f, "Block");
    controller->AddTransition("Idle", "Next").ExitTime(0.75f).IfNot("Flag");
    engine::Animator animator(controller);
    animator.AddEventListener(
        [&](const engine::AnimationEvent&) { animator.SetBool("Flag", true); });
    animator.Update(0.9f);  // the event at 0.5 comes before the exit point 0.75
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.9f, 1e-5f);
}

TEST(Animator, ExitTimeAtOrAboveOneStaysOpenOnceReached) {
    auto controller = TwoStates();
    controller->AddState("Once", 0.5f, false);
    // Needed because playback would otherwise begin in Idle, which comes first in the controller.
    controller->SetDefaultState("Once");
    controller->AddTransition("Once", "Next").ExitTime(1.0f).If("Flag");
    engine::Animator animator(controller);
    animator.Update(1.0f);
    EXPECT_EQ(Current(animator), "Once");
    // One second in a half-second state gives 2.0: a state that does not loop still counts on past
    // its end instead of stopping at 1.
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 2.0f);
    animator.SetBool("Flag", true);
    animator.Update(0.1f);
    EXPECT_EQ(Current(animator), "Next");
    // The exit point was passed in an earlier step, so the transition is taken at the start of
    // this one and the full 0.1 s goes to Next.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-5f);
}

// Events sit at the very start, inside and at the very end of the loop, because the two edges are
// where a crossing is most easily missed or counted twice.
TEST(Animator, EventsFireExactlyOncePerCrossingWhateverTheStepSize) {
    auto controller = std::make_shared<engine::AnimatorController>("events");
    controller->AddState("Walk", 2.0f, true)
        .Event(0.0f, "Start")
        .Event(0.25f, "StepLeft")
        .Event(0.75f, "StepRight")
        .Event(1.0f, "End");
    // Ranges from steps much shorter than the gap between events to 7.3 s, which is 3.65 loops of
    // the two-second state in one update.
    const float stepSizes[] = {0.001f, 1.0f / 60.0f, 0.1f, 0.25f, 0.3f, 0.7f, 2.0f, 2.5f, 7.3f};
    for (float step : stepSizes) {
        engine::Animator animator(controller);
        std::map<std::string, int> counts;
        animator.AddEventListener(
            [&](const engine::AnimationEvent& e) { ++counts[e.functionName]; });
        double played = 0.0;
        while (played < 20.5) {
            animator.Update(step);
            played += step;
        }
        // The expected counts follow the animator's own time and not the played sum, so rounding
        // gathered over many small steps cannot put the two on different sides of an event.
        const double t = animator.GetCurrentStateInfo().normalizedTime;
        // Counts the crossings at, at + 1, at + 2 and so on up to and including t. With steps of
        // 2.0 playback ends at t = 11: Start gives 11 + 1 = 12 and End gives 10 + 1 = 11.
        auto expected = [t](double at) { return static_cast<int>(std::floor(t - at)) + 1; };
        EXPECT_EQ(counts["Start"], expected(0.0)) << step;
        EXPECT_EQ(counts["StepLeft"], expected(0.25)) << step;
        EXPECT_EQ(counts["StepRight"], expected(0.75)) << step;
        EXPECT_EQ(counts["End"], expected(1.0)) << step;
    }
}

TEST(Animator, OneStepCrossingSeveralLoopsFiresInTimeOrderAndNonLoopingOnlyOnce) {
    auto controller = std::make_shared<engine::AnimatorController>("events");
    // Half is added before Top on purpose, so the order of firing has to come from the times and
    // not from the order of adding.
    controller->AddState("Loop", 1.0f, true).Event(0.5f, "Half").Event(0.0f, "Top");
    controller->AddState("Once", 1.0f, false).Event(0.5f, "Half").Event(1.0f, "Done");
    Lines fired;
    engine::Animator animator(controller);
    animator.AddEventListener(
        [&](const engine::AnimationEvent& e) { fired.push_back(e.functionName); });
    animator.Update(2.5f);
    // From 0 to 2.5 the step meets 0, 0.5, 1, 1.5, 2 and 2.5. Both ends count: the first Top lies
    // on the start and the last Half on the end.
    EXPECT_EQ(fired, (Lines{"Top", "Half", "Top", "Half", "Top", "Half"}));
    fired.clear();
    animator.Play("Once");
    animator.Update(3.0f);
    // Already past its end, so a second long step must not fire Half or Done again.
    animator.Update(3.0f);
    EXPECT_EQ(fired, (Lines{"Half", "Done"}));
    // A state that does not move fires nothing, not even its start.
    fired.clear();
    animator.Play("Loop");
    animator.SetSpeed(0.0f);
    animator.Update(1.0f);
    EXPECT_TRUE(fired.empty());
}

TEST(Animator, EnterAndExitOrderForInstantAndTimedTransitions) {
    Lines lines;
    auto controller = TwoStates();
    auto recorder = std::make_shared<Recorder>(lines);
    // Set before the animator is created, since the animators play with clones that carry the flag
    // along.
    recorder->recordUpdates = true;
    for (const char* name : {"Idle", "Next"}) {
        // Both states share one recorder; the state name passed to the hooks tells the lines
        // apart.
        controller->EditState(name)->Behaviour(recorder);
    }
    controller->AddTransition("Idle", "Next").If("Go");
    controller->AddTransition("Next", "Idle").If("Go").Duration(0.25f);
    engine::Animator animator(controller);

    animator.Update(0.1f);
    animator.SetTrigger("Go");
    animator.Update(0.1f);
    // An instant transition exits the old state before it enters the new one, and in that step
    // only the new state is updated.
    EXPECT_EQ(lines,
              (Lines{"Idle.Enter", "Idle.Update", "Idle.Exit", "Next.Enter", "Next.Update"}));
    lines.clear();

    animator.SetTrigger("Go");
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(Current(animator), "Next");
    // While the transition runs, Next remains the current state and Idle is the one coming in.
    EXPECT_EQ(animator.GetNextStateInfo().name, "Idle");
    animator.Update(0.1f);
    animator.Update(0.1f);  // 0.3 s > 0.25 s: done
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(Current(animator), "Idle");
    // The destination has been playing since the transition began, so all three steps count and
    // not just the time after the 0.25 s.
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
    // A timed transition enters its destination first and exits its source at the end. In the two
    // steps between, both are updated, source before destination; the third step ends the
    // transition and updates Idle alone.
    EXPECT_EQ(lines, (Lines{"Idle.Enter", "Next.Update", "Idle.Update", "Next.Update",
                            "Idle.Update", "Next.Exit", "Idle.Update"}));
}

// The controller may be shared by several animators, so state kept in a behaviour must belong to
// one animator; the differing addresses show that.
TEST(Animator, EachAnimatorPlaysWithItsOwnBehaviourCopies) {
    Lines lines;
    auto controller = TwoStates();
    controller->EditState("Idle")->Behaviour(std::make_shared<Recorder>(lines));
    engine::Animator a(controller);
    engine::Animator b(controller);
    EXPECT_NE(a.GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(a.GetBehaviour<Recorder>(), b.GetBehaviour<Recorder>());
}

TEST(Animator, MissingParameterIsReportedOncePerName) {
    engine::LogCapture log;
    engine::Animator animator(TwoStates());
    for (int i = 0; i < 3; ++i) {
        // Called three times to show that repeated use of a missing name, as in code run every
        // frame, adds a single warning.
        animator.SetBool("IsLoading", true);
    }
    animator.SetInteger("Flag", 1);  // a bool, not an int
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (Lines{"Animator > no bool parameter 'IsLoading'.",
                     "Animator > no int parameter 'Flag'."}));
    // The rejected integer 1 must not have been written into the bool of the same name.
    EXPECT_FALSE(animator.GetBool("Flag"));
    EXPECT_EQ(animator.ParameterId("IsLoading"), -1);
    // An id of the wrong kind is ignored quietly.
    animator.SetFloat(animator.ParameterId("Flag"), 2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

// The state's speed parameter and the animator's own speed multiply. At first 0.25 s * 2 gives
// 0.5; with the animator at half speed the next 0.25 s adds 0.25 * 2 * 0.5 = 0.25, making 0.75.
TEST(Animator, SpeedParameterScalesTheStatesTime) {
    auto controller = TwoStates();
    controller->AddFloat("Speed", 1.0f);
    controller->EditState("Idle")->speedParameter = "Speed";
    engine::Animator animator(controller);
    animator.SetFloat("Speed", 2.0f);
    animator.Update(0.25f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.5f);
    animator.SetSpeed(0.5f);
    animator.Update(0.25f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0.75f);
}

// The loading cover's machine: shown while "IsLoading", with an event when it
// fully covers the game and one when it has fully gone. Stepped by the frame
// loop on unscaled time, so it runs while the battle is paused.
TEST(Animator, LoadingCoverHandshakeOnTheFrameLoop) {
    auto controller = std::make_shared<engine::AnimatorController>("LoadingScreen");
    controller->AddBool("IsLoading");
    controller->AddState("Hidden", 1.0f, true);
    controller->AddState("Showing", 0.25f).Event(1.0f, "AnimationEvent_ScreenCovered");
    controller->AddState("Covered", 1.0f, true);
    controller->AddState("Hiding", 0.25f).Event(1.0f, "AnimationEvent_LoadingScreenHidden");
    controller->AddTransition("Hidden", "Showing").If("IsLoading");
    // The exit point coincides with the covering event at 1.0. The event still fires, and the move
    // to Covered follows in the same frame, which the check of the current state after RunUntil
    // relies on.
    controller->AddTransition("Showing", "Covered").ExitTime(1.0f);
    controller->AddTransition("Covered", "Hiding").IfNot("IsLoading");
    controller->AddTransition("Hiding", "Hidden").ExitTime(1.0f);

    engine::FrameRunner runner(0.05f);
    // A time scale of 0 stops scaled time, so any progress below comes from the unscaled update
    // mode.
    runner.Clock().SetTimeScale(0.0f);
    engine::SceneObject* cover = runner.Scenes().CreateObject("Cover");
    auto* animator = cover->AddComponent<engine::Animator>(controller);
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    bool covered = false;
    int hiddenEvents = 0;
    animator->AddEventListener([&](const engine::AnimationEvent& e) {
        if (e.functionName == "AnimationEvent_ScreenCovered") {
            covered = true;
        } else if (e.functionName == "AnimationEvent_LoadingScreenHidden") {
            covered = false;
            ++hiddenEvents;
        }
    });

    runner.Run(3);
    animator->SetBool("IsLoading", true);
    // The limit of 100 frames turns a missing event into a failed check instead of an endless
    // loop.
    EXPECT_TRUE(runner.RunUntil([&] { return covered; }, 100));
    // 0.25 s of showing at 0.05 s a frame.
    EXPECT_EQ(runner.FramesRun(), 3 + 5);
    EXPECT_EQ(Current(*animator), "Covered");
    animator->SetBool("IsLoading", false);
    EXPECT_TRUE(runner.RunUntil([&] { return !covered; }, 100));
    // Hiding is as long as Showing, so another 0.25 / 0.05 = 5 frames pass; the change out of
    // Covered costs no frame of its own.
    EXPECT_EQ(runner.FramesRun(), 3 + 5 + 5);
    // Runs on past the end to show that the cover rests in Hidden and does not report a second
    // time.
    runner.Run(10);
    EXPECT_EQ(Current(*animator), "Hidden");
    EXPECT_EQ(hiddenEvents, 1);
}

}  // namespace
