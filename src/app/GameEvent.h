#pragma once

#include "app/Event.h"

namespace VorlApp {

// An authored event asset: one instance is one named event shared by every
// scene that refers to it. Its `Event` exists as long as the asset.
class GameEvent {
public:
    void Raise() { Event.Raise(); }

    VorlApp::Event Event;
};

}  // namespace VorlApp
