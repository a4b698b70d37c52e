#pragma once

#include "app/EventWithData.h"
#include "app/GameEvent.h"
#include "engine/Component.h"

namespace VorlLib {

// A scene component that fires event assets and tells its own subscribers
// which of them fired, for scene code that listens to several assets at once.
class EventConnector : public engine::Component {
public:
    // Raises this connector's `Event` with `gameEvent`, then `gameEvent` itself.
    void SendEvent(VorlApp::GameEvent& gameEvent);

    VorlApp::EventWithData<VorlApp::GameEvent*> Event;
};

}  // namespace VorlLib
