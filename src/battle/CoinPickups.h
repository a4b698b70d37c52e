#pragma once

#include <cstdint>
#include <vector>

#include "core/BigInt.h"
#include "engine/Vector.h"

namespace VorlApp {

// The coins a defeated Bot drops, from where it fell to the gold counter. The gold is the
// player's the moment the Bot drops it (the battle pays it), so a coin still lying when the
// game quits is never lost and a game without a window counts the same gold; the coins are
// what the player sees of that payment. A coin bounces where the Bot fell, is collected by a
// tap near it or on its own after a while, then flies to the counter; the counter holds back
// the gold of the coins that have not arrived yet, so every coin's gold shows up there once,
// when it lands.
class CoinPickups {
public:
    enum class State { Lying, Flying };
    struct Coin {
        int id = 0;
        VorlLib::BigInt gold;
        // Where it lies on the battlefield (its bounce lifts it above).
        engine::Vector3 position;
        State state = State::Lying;
        // Seconds since it dropped, and since it was collected.
        float age = 0.0f;
        float flightAge = 0.0f;
        // Keeps a coin's bounce and spin its own from frame to frame.
        int seed = 0;
    };

    // A coin nobody taps collects itself after this long.
    static constexpr float kAutoCollectSeconds = 1.6f;
    // The flight from the battlefield to the counter.
    static constexpr float kFlightSeconds = 0.65f;
    // The bounces settle within this long.
    static constexpr float kBounceSeconds = 0.9f;
    // More coins than this at once (a boss wave on a fast battle): the oldest fly off at once.
    static constexpr int kMaxCoins = 48;

    // A Bot fell at `where` and its gold was paid. Nothing for no gold.
    void Drop(const VorlLib::BigInt& gold, engine::Vector3 where);
    // A tap on the battlefield at `where`: every lying coin within `radius` (battlefield units,
    // along the ground) takes off. Returns how many did.
    int CollectNear(engine::Vector3 where, float radius);
    // Every lying coin takes off (the battle ended, the screen changes).
    void CollectAll();
    // Advances the coins by `seconds`; coins that reach the counter are gone.
    void Step(float seconds);
    // Forgets every coin (a new game: its gold is already counted).
    void Clear();

    // The gold of the coins not yet at the counter.
    VorlLib::BigInt GoldOnTheWay() const;
    // What the gold counter shows: the player's gold without the coins still on the way (never
    // below zero: gold spent before a coin landed).
    VorlLib::BigInt CounterValue(const VorlLib::BigInt& playerGold) const;
    const std::vector<Coin>& Coins() const { return _coins; }
    // Coins and gold that reached the counter so far.
    int NumArrived() const { return _numArrived; }
    const VorlLib::BigInt& GoldArrived() const { return _goldArrived; }

    // How high a coin bounces (battlefield units) at `age` seconds after its drop.
    static float BounceHeight(float age);
    // 0 at take-off, 1 at the counter.
    static float FlightShare(const Coin& coin);

private:
    void TakeOff(Coin& coin);

    std::vector<Coin> _coins;
    int _nextId = 1;
    int _numArrived = 0;
    VorlLib::BigInt _goldArrived;
};

}  // namespace VorlApp
