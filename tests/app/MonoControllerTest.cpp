/*
 * Checks that MonoController keeps its event subscriptions in step with its enabled state.
 * SubscribeTo records an entry, and the controller adds it to or removes it from the event as it
 * is enabled, disabled, shown, hidden or destroyed. Most tests subscribe one CountingController to
 * the fixture's five events, then compare the subscriber counts with a uniform list and raise the
 * events to count hits. The last test uses events held by shared pointers to check how long the
 * controller keeps them alive.
 */
#include "app/MonoController.h"

#include <gtest/gtest.h>

#include "app/EventConnector.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace {

using VorlApp::Event;
using VorlApp::EventWithData;
using VorlApp::GameEvent;
using VorlApp::MonoController;

class CountingController : public MonoController {
public:
    // One sum for all the handlers. RaiseAll passes the value 1, so each live subscription adds
    // exactly one and a doubled one shows as an extra hit.
    int hits = 0;
    void OnHit() { ++hits; }
    void OnValue(int value) { hits += value; }
    void OnPair(int value, bool) { hits += value; }
    void OnWhich(GameEvent*) { ++hits; }
};

// Every kind of entry a controller can hold, on events owned by the fixture.
class MonoControllerTest : public ::testing::Test {
protected:
    // The events are fixture members while the controllers are locals of the tests, so a
    // controller is gone before the events it subscribed to.
    Event plain;
    GameEvent asset;
    VorlLib::EventConnector connector;
    EventWithData<int> withInt;
    EventWithData<int, bool> withPair;
    // Has no subscribers of its own, so sending it through the connector yields just the
    // connector's one hit.
    GameEvent connected;

    // The actions hold the address of `c`, so the controller must not be moved or copied
    // afterwards. Plain events are passed by reference, the asset and the connector by pointer,
    // which is why only those two can be missing.
    void SubscribeAll(CountingController& c) {
        c.SubscribeTo(plain, Event::Action::Of<&CountingController::OnHit>(&c));
        c.SubscribeTo(&asset, Event::Action::Of<&CountingController::OnHit>(&c));
        c.SubscribeTo(&connector,
                      EventWithData<GameEvent*>::Action::Of<&CountingController::OnWhich>(&c));
        c.SubscribeTo(withInt, EventWithData<int>::Action::Of<&CountingController::OnValue>(&c));
        c.SubscribeTo(withPair,
                      EventWithData<int, bool>::Action::Of<&CountingController::OnPair>(&c));
    }

    std::vector<size_t> Counts() const {
        return {plain.SubscriberCount(), asset.Event.SubscriberCount(),
                connector.Event.SubscriberCount(), withInt.SubscriberCount(),
                withPair.SubscriberCount()};
    }

    // One raise of every event: 1 + 1 + 1 + 1 + 1 hits for one subscription each.
    void RaiseAll() {
        plain.Raise();
        asset.Raise();
        connector.SendEvent(connected);
        withInt.Raise(1);
        withPair.Raise(1, true);
    }

    // The 5 must match the number of events in Counts; a new kind of entry has to be added in
    // SubscribeAll, Counts, RaiseAll and here.
    static std::vector<size_t> All(size_t n) { return std::vector<size_t>(5, n); }
};

TEST_F(MonoControllerTest, EnableCyclesKeepExactlyOneSubscriptionPerEntry) {
    CountingController controller;
    SubscribeAll(controller);
    EXPECT_EQ(controller.EntryCount(), 5u);
    EXPECT_EQ(Counts(), All(1));

    for (int cycle = 0; cycle < 3; ++cycle) {
        controller.SetEnabled(false);
        EXPECT_EQ(Counts(), All(0));
        // Repeating a state must change nothing. A second enable that subscribed again would give
        // a count of 2 here and extra hits after the loop.
        controller.SetEnabled(false);
        controller.SetEnabled(true);
        controller.SetEnabled(true);
        EXPECT_EQ(Counts(), All(1));
    }
    RaiseAll();
    EXPECT_EQ(controller.hits, 5);
}

TEST_F(MonoControllerTest, SubscribingWhileDisabledWaitsForTheEnable) {
    CountingController controller;
    controller.SetEnabled(false);
    // While the controller is disabled the entries are only remembered; the events must not know
    // of them until the enable below.
    SubscribeAll(controller);
    EXPECT_EQ(Counts(), All(0));
    RaiseAll();
    EXPECT_EQ(controller.hits, 0);

    controller.SetEnabled(true);
    EXPECT_EQ(Counts(), All(1)) << "enabling gives one subscription, not two";
    RaiseAll();
    EXPECT_EQ(controller.hits, 5);
}

TEST_F(MonoControllerTest, MissingAssetOrConnectorIsLoggedAndMakesNoEntry) {
    // Opened before the calls so that it captures both messages.
    engine::LogCapture log;
    CountingController controller;
    // The cast gives the null pointer a type and so shows which form of SubscribeTo is meant.
    controller.SubscribeTo(static_cast<GameEvent*>(nullptr),
                           Event::Action::Of<&CountingController::OnHit>(&controller));
    controller.SubscribeTo(
        static_cast<VorlLib::EventConnector*>(nullptr),
        EventWithData<GameEvent*>::Action::Of<&CountingController::OnWhich>(&controller));

    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"MonoController::SubscribeTo > gameEvent is null!",
                                        "MonoController::SubscribeTo > eventConnector is null!"}));
    EXPECT_EQ(controller.EntryCount(), 0u);
    // Cycling with no entries must do nothing; had a null asset been stored, this is where it
    // would be used.
    controller.SetEnabled(false);
    controller.SetEnabled(true);
}

TEST_F(MonoControllerTest, AGoneControllerLeavesNoCallbackBehind) {
    // Covers both ends: an enabled controller must unsubscribe as it is destroyed, and a disabled
    // one has already done so and has nothing left to remove.
    for (bool enabledAtEnd : {true, false}) {
        {
            CountingController controller;
            SubscribeAll(controller);
            controller.SetEnabled(enabledAtEnd);
        }
        EXPECT_EQ(Counts(), All(0)) << "enabled at the end: " << enabledAtEnd;
        // A callback left behind would call into the destroyed controller here.
        RaiseAll();
    }
}

TEST_F(MonoControllerTest, ControllersOnTheSameEventAreIndependent) {
    CountingController a;
    CountingController b;
    a.SubscribeTo(plain, Event::Action::Of<&CountingController::OnHit>(&a));
    b.SubscribeTo(plain, Event::Action::Of<&CountingController::OnHit>(&b));
    // Both actions name the same method and differ only in target, so disabling `a` must not take
    // out the subscription of `b`.
    a.SetEnabled(false);
    plain.Raise();
    EXPECT_EQ(a.hits, 0);
    EXPECT_EQ(b.hits, 1);
}

// On a scene object the controller listens while it is active and enabled in
// the scene, not merely while its own flag is set: a controller on a hidden
// object (a popup waiting to be shown) that subscribes must be heard once,
// not twice, when the object is shown.
TEST_F(MonoControllerTest, OnASceneObjectSubscriptionsFollowTheObjectsActiveState) {
    struct Case {
        const char* name;
        bool activeWhenAdded;
        bool activeWhenSubscribing;
    };
    const Case cases[] = {
        {"added and subscribing while shown", true, true},
        {"hidden after waking, subscribing while hidden", true, false},
        {"added hidden, not yet awake, subscribing while hidden", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager scenes;
        engine::SceneObject* object = scenes.CreateObject("Popup");
        // Hiding the object before the component is added gives the third row, where the
        // controller has not woken; hiding it afterwards gives the second.
        object->SetActive(c.activeWhenAdded);
        auto* controller = object->AddComponent<CountingController>();
        object->SetActive(c.activeWhenSubscribing);
        SubscribeAll(*controller);
        EXPECT_EQ(Counts(), All(c.activeWhenSubscribing ? 1 : 0));

        // In the first row the object is already shown and this changes nothing. In the other two
        // it is the first enable after subscribing, and the count must go from 0 to 1, not 2.
        object->SetActive(true);
        EXPECT_EQ(Counts(), All(1));
        RaiseAll();
        EXPECT_EQ(controller->hits, 5);

        object->SetActive(false);
        EXPECT_EQ(Counts(), All(0));
        object->SetActive(true);
        EXPECT_EQ(Counts(), All(1));

        object->Destroy();
        // A frame is run before counting so that the requested destruction can take place.
        scenes.Frame(engine::FrameClock{});
        EXPECT_EQ(Counts(), All(0)) << "a destroyed controller leaves nothing behind";
    }
}

// A progress reset replaces the shared records while a controller of a
// permanent scene is still subscribed to their events: the controller keeps
// the old events alive until it is gone, so its later unsubscribe is safe.
TEST_F(MonoControllerTest, SubscriptionsKeepASharedEventAliveAsLongAsTheController) {
    // Weak pointers watch the events without keeping them alive, so expiry shows when the last
    // owner let go.
    std::weak_ptr<Event> plainGone;
    std::weak_ptr<EventWithData<int>> withIntGone;
    {
        CountingController controller;
        {
            // These owners end with the inner scope. SubscribeTo receives only a reference, yet
            // the controller must hold a share of the event; the fixture's events, which no shared
            // pointer owns, go through the same call.
            auto shared = std::make_shared<Event>();
            auto sharedInt = std::make_shared<EventWithData<int>>();
            plainGone = shared;
            withIntGone = sharedInt;
            controller.SubscribeTo(*shared,
                                   Event::Action::Of<&CountingController::OnHit>(&controller));
            controller.SubscribeTo(
                *sharedInt,
                EventWithData<int>::Action::Of<&CountingController::OnValue>(&controller));
        }
        ASSERT_FALSE(plainGone.expired());
        ASSERT_FALSE(withIntGone.expired());
        // Unsubscribes and subscribes again after the test's own owners are gone, so the events
        // must still exist at this point.
        controller.SetEnabled(false);
        controller.SetEnabled(true);
        // The temporary from lock() lasts until the end of the statement and so holds the event
        // during the raise.
        plainGone.lock()->Raise();
        EXPECT_EQ(controller.hits, 1);
    }
    // Once the controller is gone both events expire, so it was their last owner and did not leak
    // its share.
    EXPECT_TRUE(plainGone.expired());
    EXPECT_TRUE(withIntGone.expired());
}

}  // namespace
