#include "app/MonoController.h"

#include "app/EventConnector.h"
#include "engine/Log.h"

namespace VorlApp {

MonoController::~MonoController() {
    // No event may keep a callback into a controller that is gone.
    if (IsEnabled()) {
        for (const auto& entry : _baseEvents) {
            entry->Unsubscribe();
        }
    }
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
    for (const auto& entry : _baseEvents) {
        entry->Subscribe();
    }
}

void MonoController::OnDisable() {
    for (const auto& entry : _baseEvents) {
        entry->Unsubscribe();
    }
}

void MonoController::Append(std::unique_ptr<EntryBase> entry) {
    if (IsEnabled()) {
        entry->Subscribe();
    }
    _baseEvents.push_back(std::move(entry));
}

}  // namespace VorlApp
