/*
 * Checks the event assets, the connector that announces them and the listener that answers them.
 * Raising an asset reaches the subscribers of its `Event` member, with a value where the asset
 * carries one, and the Sink turns each call into a string. The listener tests follow one
 * subscription through enabling, disabling, a change of asset and destruction, first on listeners
 * used alone and then on one inside a scene, where the object's active state takes the place of
 * SetEnabled.
 */
#include "app/GameEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EventConnector.h"
#include "app/GameEventListener.h"
#include "app/GameEventWithInt.h"
#include "app/GameEventWithVector.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace {

using VorlApp::GameEvent;
using VorlApp::GameEventListener;

struct Sink {
    std::vector<std::string> calls;
    void Fired() { calls.push_back("fired"); }
    void Value(int value) { calls.push_back("value " + std::to_string(value)); }
    void At(const engine::Vector3& v) {
        // The casts keep the text short, "-2" rather than "-2.000000". They drop fractions, so the
        // test passes whole numbers.
        calls.push_back("at " + std::to_string(static_cast<int>(v.x)) + "," +
                        std::to_string(static_cast<int>(v.y)) + "," +
                        std::to_string(static_cast<int>(v.z)));
    }
    // Compares addresses only, so the test must set `first` before anything is sent through the
    // connector.
    void Which(GameEvent* e) { calls.push_back(e == first ? "which first" : "which other"); }
    GameEvent* first = nullptr;
};

TEST(GameEvents, AssetsRaiseTheirEventWithTheirValue) {
    Sink sink;
    GameEvent plain;
    VorlLib::GameEventWithInt withInt;
    VorlApp::GameEventWithVector withVector;
    plain.Event.Add(VorlApp::Event::Action::Of<&Sink::Fired>(&sink));
    withInt.Event.Add(VorlApp::EventWithData<int>::Action::Of<&Sink::Value>(&sink));
    withVector.Event.Add(VorlApp::EventWithData<engine::Vector3>::Action::Of<&Sink::At>(&sink));

    plain.Raise();
    withInt.Raise(42);
    // The three floats must arrive at the subscriber as one vector.
    withVector.Raise(1.0f, -2.0f, 3.0f);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"fired", "value 42", "at 1,-2,3"}));
}

TEST(GameEvents, ConnectorTellsWhichAssetFiredBeforeTheAssetFires) {
    Sink sink;
    GameEvent first;
    GameEvent other;
    sink.first = &first;
    VorlLib::EventConnector connector;
    connector.Event.Add(VorlApp::EventWithData<GameEvent*>::Action::Of<&Sink::Which>(&sink));
    first.Event.Add(VorlApp::Event::Action::Of<&Sink::Fired>(&sink));

    // The connector's own event comes first, carrying the asset's address, and then the asset's
    // event. `other` has no subscriber of its own, so sending it adds just "which other".
    connector.SendEvent(first);
    connector.SendEvent(other);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"which first", "fired", "which other"}));
}

TEST(GameEventListener, RespondsOnlyWhileEnabled) {
    GameEvent asset;
    int responses = 0;
    GameEventListener listener(&asset);
    // The two callbacks add 1 and 10, so a total of 11 shows that both ran once and that the unset
    // entry between them did not end the loop.
    listener.Response.push_back([&] { ++responses; });
    listener.Response.push_back({});  // an unset callback is skipped
    listener.Response.push_back([&] { responses += 10; });

    asset.Raise();
    EXPECT_EQ(responses, 11);

    listener.SetEnabled(false);
    asset.Raise();
    EXPECT_EQ(responses, 11);
    EXPECT_FALSE(asset.Event.HasSubscribers());

    listener.SetEnabled(true);
    // The repeated enable must not subscribe again: one more raise gives 11 + 11 = 22, while a
    // double subscription would give 33.
    listener.SetEnabled(true);
    asset.Raise();
    EXPECT_EQ(responses, 22) << "re-enabling subscribes once";
}

TEST(GameEventListener, LeavesTheAssetItJoinedAndListensToNoneWithoutOne) {
    GameEvent first;
    GameEvent second;
    {
        GameEventListener listener(&first);
        listener.Event = &second;  // takes effect at the next enable
        // The field already names `second`, but the subscription is still on `first`. Disabling
        // must leave the asset that was joined, not the one the field holds now.
        listener.SetEnabled(false);
        EXPECT_FALSE(first.Event.HasSubscribers());
        listener.SetEnabled(true);
        EXPECT_EQ(second.Event.SubscriberCount(), 1u);

        // With no asset and no responses, enabling, disabling and invoking must all pass without
        // effect.
        GameEventListener without;
        without.SetEnabled(false);
        without.SetEnabled(true);
        without.InvokeResponse();
    }
    EXPECT_FALSE(second.Event.HasSubscribers()) << "a destroyed listener leaves no callback";
}

// A listener in a scene answers while its object is shown, once per raise,
// also when it was put on an object that was hidden from the start.
TEST(GameEventListener, OnASceneObjectRespondsOnlyWhileItsObjectIsShown) {
    for (bool shownAtFirst : {true, false}) {
        SCOPED_TRACE(shownAtFirst ? "added shown" : "added hidden");
        GameEvent asset;  // assets outlive the scenes that refer to them
        // Declared after the asset, so the scene and its listener are destroyed first and the
        // listener can still unsubscribe from a live asset.
        engine::SceneManager scenes;
        engine::SceneObject* object = scenes.CreateObject("Banner");
        // Set before the component is added, so that the second pass covers a listener whose
        // object has not yet been shown.
        object->SetActive(shownAtFirst);
        auto* listener = object->AddComponent<GameEventListener>(&asset);
        int responses = 0;
        listener->Response.push_back([&] { ++responses; });

        asset.Raise();
        EXPECT_EQ(responses, shownAtFirst ? 1 : 0);
        object->SetActive(false);
        asset.Raise();
        EXPECT_EQ(responses, shownAtFirst ? 1 : 0);
        object->SetActive(true);
        asset.Raise();
        // The raise while hidden adds nothing, so the count is one higher than before: 1 + 1 when
        // added shown, 0 + 1 when added hidden.
        EXPECT_EQ(responses, shownAtFirst ? 2 : 1) << "once per raise";
        EXPECT_EQ(asset.Event.SubscriberCount(), 1u);
    }
}

}  // namespace
