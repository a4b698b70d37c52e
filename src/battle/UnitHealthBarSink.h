#pragma once

namespace VorlApp {

class Unit;

// The battle's side of the health bars that follow its units. The battle says when a unit
// enters the fight and when it leaves it; the HUD, which draws the bars, implements it and
// hands itself to the battle through its context. The battle never knows how a bar looks.
class UnitHealthBarSink {
public:
    virtual ~UnitHealthBarSink() = default;
    // `unit` became active in the fight: it gets a bar that follows it.
    virtual void Add(Unit& unit) = 0;
    // `unit` left the fight: its bar goes back to the pool.
    virtual void RemoveBar(const Unit& unit) = 0;
};

}  // namespace VorlApp
