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
    _joined->Event.Add(VorlApp::Event::Action::Of<&GameEventListener::InvokeResponse>(this));
}

void GameEventListener::Leave() {
    if (_joined == nullptr) {
        return;
    }
    _joined->Event.Remove(VorlApp::Event::Action::Of<&GameEventListener::InvokeResponse>(this));
    _joined = nullptr;
}

}  // namespace VorlApp
