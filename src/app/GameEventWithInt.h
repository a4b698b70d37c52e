#pragma once

#include "app/EventWithData.h"

namespace VorlLib {

// An authored event asset that carries a whole number to its subscribers.
class GameEventWithInt {
public:
    void Raise(int value) { Event.Raise(value); }

    VorlApp::EventWithData<int> Event;
};

}  // namespace VorlLib
