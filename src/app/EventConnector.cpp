/*
 * Tells the connector's subscribers which asset fired before the asset's own.
 */
#include "app/EventConnector.h"

namespace VorlLib {

void EventConnector::SendEvent(VorlApp::GameEvent& gameEvent) {
    Event.Raise(&gameEvent);
    gameEvent.Raise();
}

}  // namespace VorlLib
