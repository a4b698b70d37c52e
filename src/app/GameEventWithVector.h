#pragma once

#include "app/EventWithData.h"
#include "engine/Vector.h"

namespace VorlApp {

// An authored event asset that carries a position or direction.
class GameEventWithVector {
public:
    void Raise(float x, float y, float z) { Event.Raise(engine::Vector3{x, y, z}); }

    EventWithData<engine::Vector3> Event;
};

}  // namespace VorlApp
