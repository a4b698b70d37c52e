#include "app/MonoController.h"

#include "app/EventConnector.h"
#include "engine/Log.h"

namespace VorlApp {

MonoController::~MonoController() {
    // No event may keep a callback into a controller that is gone.
    SetSubscribed(false);
}

void MonoController::SubscribeTo(VorlApp::Event& event, VorlApp::Event::Action action) {
    Append(std::make_unique<SimpleEntry>(event, std::move(action)));
}

void MonoController::SubscribeTo(GameEvent* gameEvent, VorlApp::Event::Action action) {
    if (gameEvent == nullptr) {
        engine::LogError("MonoController::SubscribeTo > gameEvent is null!");
        return;
    }
    SubscribeTo(gameEvent->Event, std::move(action));
}

void MonoController::SubscribeTo(VorlLib::EventConnector* eventConnector,
                                 EventWithData<GameEvent*>::Action action) {
    if (eventConnector == nullptr) {
        engine::LogError("MonoController::SubscribeTo > eventConnector is null!");
        return;
    }
    SubscribeTo(eventConnector->Event, std::move(action));
}

void MonoController::OnEnable() {
    SetSubscribed(true);
}

void MonoController::OnDisable() {
    SetSubscribed(false);
}

void MonoController::SetSubscribed(bool subscribed) {
    if (subscribed == _subscribed) {
        return;
    }
    _subscribed = subscribed;
    for (const auto& entry : _baseEvents) {
        if (subscribed) {
            entry->Subscribe();
        } else {
            entry->Unsubscribe();
        }
    }
}

void MonoController::Append(std::unique_ptr<EntryBase> entry) {
    EntryBase& added = *entry;
    _baseEvents.push_back(std::move(entry));
    if (_subscribed) {
        added.Subscribe();
    } else if (Owner() == nullptr && IsEnabled()) {
        // A controller on no scene object hears no OnEnable for the flag it
        // starts with; its entries begin with the first one. On an object the
        // scene says when it begins (OnEnable): a hidden or not yet awake
        // controller only records the entry.
        SetSubscribed(true);
    }
}

}  // namespace VorlApp
