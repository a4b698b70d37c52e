/*
 * Exercises Event and EventWithData by subscribing small actions, raising, and comparing what was
 * called with an expected list. Most cases share the fixture's `calls` vector, into which the
 * Recorder methods and the token lambdas append, so one list shows order, repetition and data
 * together. Actions are rebuilt for each Add and Remove, which makes the removals depend on action
 * equality rather than on a kept object. The last test leaves the fixture aside and works on one
 * Event from four threads, raising it only after they have been joined.
 */
#include "app/Event.h"

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/EventWithData.h"

namespace {

using VorlApp::Event;
using VorlApp::EventWithData;

// Subscribers that write down who was called, so order and count are visible.
struct Recorder {
    // Borrowed, not owned: the vector must outlive the recorder. Sharing one vector between
    // recorders is what gives a single order across different targets.
    std::vector<std::string>* calls;
    std::string name;

    void A() { calls->push_back(name + ".A"); }
    void B() { calls->push_back(name + ".B"); }
    void Count(const int& value) { calls->push_back(name + ".Count " + std::to_string(value)); }
    void Pair(int number, bool flag) {
        calls->push_back(name + ".Pair " + std::to_string(number) + (flag ? " yes" : " no"));
    }
};

class EventTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    Recorder first{&calls, "first"};
    Recorder second{&calls, "second"};

    // Builds a new Action on each call, so `Remove(A(first))` can match an earlier `Add(A(first))`
    // only by comparing target and method.
    Event::Action A(Recorder& r) { return Event::Action::Of<&Recorder::A>(&r); }
    Event::Action B(Recorder& r) { return Event::Action::Of<&Recorder::B>(&r); }
};

TEST_F(EventTest, RaiseWithoutSubscribersDoesNothing) {
    Event event;
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise();
    // Removing an action that was never added must be harmless and must not push the count below
    // zero.
    event.Remove(A(first));
    EXPECT_EQ(event.SubscriberCount(), 0u);

    EventWithData<int> withData;
    withData.Raise(5);
    EXPECT_FALSE(withData.HasSubscribers());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, SubscribersRunInOrderAndTwiceWhenAddedTwice) {
    Event event;
    event.Add(A(first));
    event.Add(B(second));
    event.Add(A(first));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.A", "second.B", "first.A"}));

    calls.clear();
    // With first.A, second.B, first.A subscribed, taking out the last match leaves first.A,
    // second.B. Taking out the earliest would leave second.B, first.A, which the order check tells
    // apart.
    event.Remove(A(first));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.A", "second.B"}))
        << "one removal leaves one subscription, and it takes out the last one";

    calls.clear();
    // The first call takes out the one remaining first.A; the second finds no match and must leave
    // second.B alone.
    event.Remove(A(first));
    event.Remove(A(first));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second.B"}));
}

TEST_F(EventTest, OnlyTheSameTargetAndMethodIsEqual) {
    // Each row starts from the same two subscriptions, first.A and the token lambda. `left` lists
    // what still runs once `removed` has been taken out.
    struct Case {
        const char* what;
        Event::Action removed;
        std::vector<std::string> left;
    };
    // Only the addresses of these two variables matter, as identities for the token actions; their
    // values are not read.
    int token = 0;
    int otherToken = 0;
    // The token rows carry empty lambdas that differ from the subscribed one, so a match there can
    // come only from the token's address.
    Case cases[] = {
        {"same target, other method", B(first), {"first.A", "token"}},
        {"same method, other target", A(second), {"first.A", "token"}},
        {"the subscribed method", A(first), {"token"}},
        {"a different token", Event::Action::WithToken(&otherToken, [] {}), {"first.A", "token"}},
        {"the same token, any function", Event::Action::WithToken(&token, [] {}), {"first.A"}},
        {"an empty action", Event::Action(), {"first.A", "token"}},
    };
    for (Case& c : cases) {
        calls.clear();
        // A new event per row keeps the removal in one row from affecting the next.
        Event event;
        event.Add(A(first));
        event.Add(Event::Action::WithToken(&token, [this] { calls.push_back("token"); }));
        event.Remove(c.removed);
        event.Raise();
        EXPECT_EQ(calls, c.left) << c.what;
    }
}

// A free function has no target to carry a counter, so the count is global and the test resets it
// before use.
int g_freeCalls = 0;
void FreeFunction() {
    ++g_freeCalls;
}
void OtherFreeFunction() {}

TEST_F(EventTest, FreeFunctionsAreTheirOwnIdentity) {
    g_freeCalls = 0;
    Event event;
    event.Add(Event::Action::Of<&FreeFunction>());
    event.Add(Event::Action());  // adding nothing subscribes nothing
    // Neither free function has a target, so the function itself must tell them apart; otherwise
    // this removal would take out FreeFunction and the count would stay 0.
    event.Remove(Event::Action::Of<&OtherFreeFunction>());
    event.Raise();
    EXPECT_EQ(g_freeCalls, 1);
    event.Remove(Event::Action::Of<&FreeFunction>());
    EXPECT_FALSE(event.HasSubscribers());
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event event;
    Recorder late{&calls, "late"};
    bool changed = false;
    // A subscriber that, on the first raise, takes out `second` and adds `late`.
    int token = 0;
    // A raise works through the subscribers as they stood when it began. In the first raise
    // second.B still runs although it was just removed, and late.A waits; the second raise gives
    // changer, late.A. The `changed` flag limits the edit to one raise, so `late` is not added
    // again.
    event.Add(Event::Action::WithToken(&token, [&] {
        calls.push_back("changer");
        if (!changed) {
            changed = true;
            event.Remove(B(second));
            event.Add(A(late));
        }
    }));
    event.Add(B(second));

    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "second.B"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "late.A"}));
}

TEST_F(EventTest, DataReachesEverySubscriber) {
    EventWithData<int> counted;
    // Count takes its argument by const reference while Pair below takes its arguments by value;
    // both forms must bind to an action.
    counted.Add(EventWithData<int>::Action::Of<&Recorder::Count>(&first));
    counted.Add(EventWithData<int>::Action::Of<&Recorder::Count>(&second));
    counted.Raise(7);

    EventWithData<int, bool> paired;
    paired.Add(EventWithData<int, bool>::Action::Of<&Recorder::Pair>(&first));
    paired.Raise(3, true);
    paired.Remove(EventWithData<int, bool>::Action::Of<&Recorder::Pair>(&first));
    // Raised after the removal, so no "first.Pair 4 no" may appear in the list.
    paired.Raise(4, false);

    EXPECT_EQ(calls,
              (std::vector<std::string>{"first.Count 7", "second.Count 7", "first.Pair 3 yes"}));
}

TEST_F(EventTest, AnExceptionFromASubscriberStopsTheRaiseAndReachesTheRaiser) {
    Event event;
    int token = 0;
    event.Add(A(first));
    event.Add(Event::Action::WithToken(&token, [] { throw std::runtime_error("subscriber"); }));
    event.Add(B(second));
    // The exception must pass through Raise unchanged, and second.B, which comes after the
    // thrower, must not be reached.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.A"}));
}

// Writers on several threads at once: no add or removal may be lost.
TEST(EventConcurrency, ConcurrentWritersLoseNoSubscription) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 1000;
    struct Subscriber {
        // Points to the slot of the thread that adds this subscriber. The plain increment needs no
        // lock because Raise is called only on the main thread, after the workers are joined.
        int* calls;
        void Hit() { ++*calls; }
    };
    Event event;
    std::vector<int> calls(kThreads, 0);
    std::vector<std::vector<Subscriber>> subscribers(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // All subscribers are in place before the first action is made. The actions hold element
        // addresses, so growing these vectors later would leave them dangling.
        subscribers[t].assign(kPerThread, Subscriber{&calls[t]});
    }
    auto action = [&](int thread, int i) {
        return Event::Action::Of<&Subscriber::Hit>(&subscribers[thread][i]);
    };
    auto runAll = [&](auto work) {
        // Holds the workers back until all four have arrived, so their writes overlap instead of
        // running one thread after another. The count must equal the number of threads, or the
        // wait would not end as intended.
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // `t` is copied because the loop goes on changing it; the rest can be captured by
            // reference since the threads are joined before runAll returns.
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                work(t);
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    };

    runAll([&](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            event.Add(action(t, i));
        }
    });
    ASSERT_EQ(event.SubscriberCount(), static_cast<size_t>(kThreads * kPerThread));

    // Every thread takes out its even-numbered subscribers while another adds
    // and removes a scratch one, so removals race with adds.
    runAll([&](int t) {
        // Even indices 0 to 998 give 500 removals per thread. Those divisible by 10, 100 per
        // thread, are added and removed once more, which leaves the net count unchanged: 4 * 500 =
        // 2000 remain.
        for (int i = 0; i < kPerThread; i += 2) {
            event.Remove(action(t, i));
            if (i % 10 == 0) {
                event.Add(action(t, i));
                event.Remove(action(t, i));
            }
        }
    });
    ASSERT_EQ(event.SubscriberCount(), static_cast<size_t>(kThreads * kPerThread / 2));
    event.Raise();
    // The total alone would not show whose subscriptions survived. 500 hits in each slot shows
    // that each thread kept its own odd-numbered half and that each of those ran once.
    EXPECT_EQ(calls, std::vector<int>(kThreads, kPerThread / 2));
}

}  // namespace
