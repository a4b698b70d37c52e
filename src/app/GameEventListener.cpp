#include "app/GameEventListener.h"

namespace VorlApp {

GameEventListener::GameEventListener(GameEvent* gameEvent) : Event(gameEvent) {
    if (IsEnabled()) {
        Join();
    }
}

GameEventListener::~GameEventListener() {
    Leave();
}

void GameEventListener::InvokeResponse() {
    // A response may edit the list; it runs the callbacks it had when the
    // event fired.
    const std::vector<std::function<void()>> response = Response;
    for (const auto& callback : response) {
        if (callback) {
            callback();
        }
    }
}

void GameEventListener::OnRaised() {
    // Made enabled, the listener joins its asset at once; put on a hidden
    // object afterwards it hears no OnDisable, and must stay silent until the
    // object is shown (OnEnable joins it again).
    if (Owner() != nullptr && !IsActiveAndEnabled()) {
        Leave();
        return;
    }
    InvokeResponse();
}

void GameEventListener::OnEnable() {
    Join();
}

void GameEventListener::OnDisable() {
    Leave();
}

void GameEventListener::Join() {
    Leave();
    if (Event == nullptr) {
        return;
    }
    _joined = Event;
    _joined->Event.Add(VorlApp::Event::Action::Of<&GameEventListener::OnRaised>(this));
}

void GameEventListener::Leave() {
    if (_joined == nullptr) {
        return;
    }
    _joined->Event.Remove(VorlApp::Event::Action::Of<&GameEventListener::OnRaised>(this));
    _joined = nullptr;
}

}  // namespace VorlApp
