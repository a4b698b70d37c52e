#pragma once

#include <memory>
#include <vector>

#include "app/Event.h"
#include "app/EventWithData.h"
#include "app/GameEvent.h"
#include "engine/Component.h"

namespace VorlLib {
class EventConnector;
}

namespace VorlApp {

// Base of the game's scene controllers. It owns the controller's event
// subscriptions and makes them follow the component's enabled state: while
// enabled every entry is subscribed exactly once, while disabled none is, and
// when the controller goes away every subscription goes with it.
//
// Controllers that override OnEnable or OnDisable must call the base version.
class MonoController : public engine::Component {
public:
    // One subscription: an event and the callback put into it.
    struct EntryBase {
        virtual ~EntryBase() = default;
        virtual void Subscribe() = 0;
        virtual void Unsubscribe() = 0;
    };

    // Entries keep their event alive when it is shared: a progress reset
    // replaces the shared records (and their events) while controllers of
    // the permanent scenes still hold subscriptions in the old ones.
    struct SimpleEntry : EntryBase {
        SimpleEntry(VorlApp::Event& event, VorlApp::Event::Action action)
            : Event(event), Action(std::move(action)), KeepAlive(event.KeepAlive()) {}
        void Subscribe() override { Event.Add(Action); }
        void Unsubscribe() override { Event.Remove(Action); }

        VorlApp::Event& Event;
        VorlApp::Event::Action Action;
        std::shared_ptr<const void> KeepAlive;
    };

    template <typename... T>
    struct DataEntry : EntryBase {
        DataEntry(EventWithData<T...>& event, typename EventWithData<T...>::Action action)
            : Event(event), Action(std::move(action)), KeepAlive(event.KeepAlive()) {}
        void Subscribe() override { Event.Add(Action); }
        void Unsubscribe() override { Event.Remove(Action); }

        EventWithData<T...>& Event;
        typename EventWithData<T...>::Action Action;
        std::shared_ptr<const void> KeepAlive;
    };

    MonoController() = default;
    ~MonoController() override;

    void SubscribeTo(VorlApp::Event& event, VorlApp::Event::Action action);
    // Logs "MonoController::SubscribeTo > gameEvent is null!" and makes no
    // entry when the asset is missing.
    void SubscribeTo(GameEvent* gameEvent, VorlApp::Event::Action action);
    // Logs "MonoController::SubscribeTo > eventConnector is null!" and makes
    // no entry when the connector is missing.
    void SubscribeTo(VorlLib::EventConnector* eventConnector,
                     EventWithData<GameEvent*>::Action action);

    template <typename... T>
    void SubscribeTo(EventWithData<T...>& event, typename EventWithData<T...>::Action action) {
        Append(std::make_unique<DataEntry<T...>>(event, std::move(action)));
    }

    std::size_t EntryCount() const { return _baseEvents.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A disabled controller only records the entry: subscribing it now as
    // well would leave it subscribed twice once the controller is enabled.
    void Append(std::unique_ptr<EntryBase> entry);
    // Subscribes or unsubscribes every entry when this changes their state.
    void SetSubscribed(bool subscribed);

    std::vector<std::unique_ptr<EntryBase>> _baseEvents;
    // Whether the entries are subscribed right now: on a scene object while
    // the controller is active and enabled there, on its own while its flag
    // is set.
    bool _subscribed = false;
};

}  // namespace VorlApp
