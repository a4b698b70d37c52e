/*
 * Tracks dropped coins from the battlefield to the gold counter. Drop adds a lying coin; a nearby
 * tap, CollectAll, the coin limit or its age turns it into a flying one through TakeOff. Step
 * advances the ages, adds landed coins to the arrival totals and removes them. The gold was paid
 * beforehand, so these coins only decide how much of it CounterValue still holds back.
 */
#include "battle/CoinPickups.h"

#include <algorithm>
#include <cmath>

namespace VorlApp {

void CoinPickups::Drop(const VorlLib::BigInt& gold, engine::Vector3 where) {
    if (!(gold > VorlLib::BigInt(0))) {
        return;
    }
    // New coins are appended and removal keeps their order, so the first lying coin is the oldest.
    // It stays in the list until it lands, so the size can exceed kMaxCoins for a while.
    if (static_cast<int>(_coins.size()) >= kMaxCoins) {
        for (Coin& coin : _coins) {
            if (coin.state == State::Lying) {
                TakeOff(coin);
                break;
            }
        }
    }
    Coin coin;
    coin.id = _nextId++;
    coin.gold = gold;
    coin.position = {std::isfinite(where.x) ? where.x : 0.0f, 0.0f,
                     std::isfinite(where.z) ? where.z : 0.0f};
    // Not drawn from the battle's random source: the coins must never change the fight.
    coin.seed = static_cast<int>((static_cast<uint32_t>(coin.id) * 2654435761u) >> 8);
    _coins.push_back(coin);
}

int CoinPickups::CollectNear(engine::Vector3 where, float radius) {
    int collected = 0;
    for (Coin& coin : _coins) {
        if (coin.state != State::Lying) {
            continue;
        }
        // Only the distance along x counts; a coin exactly at the radius is collected.
        const float dx = coin.position.x - where.x;
        if (std::fabs(dx) <= radius) {
            TakeOff(coin);
            ++collected;
        }
    }
    return collected;
}

void CoinPickups::CollectAll() {
    for (Coin& coin : _coins) {
        if (coin.state == State::Lying) {
            TakeOff(coin);
        }
    }
}

void CoinPickups::TakeOff(Coin& coin) {
    coin.state = State::Flying;
    coin.flightAge = 0.0f;
}

void CoinPickups::Step(float seconds) {
    // A negative or non-finite step counts as zero, so ages never run backwards.
    const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    for (Coin& coin : _coins) {
        // A coin aged 1.5 stepped by 0.3 reaches 1.8 and takes off with 0.2 seconds already flown.
        // A long enough step can launch and land it in one call.
        coin.age += dt;
        if (coin.state == State::Lying) {
            if (coin.age >= kAutoCollectSeconds) {
                TakeOff(coin);
                // The time beyond the delay is already flight.
                coin.flightAge = coin.age - kAutoCollectSeconds;
            }
        } else {
            coin.flightAge += dt;
        }
    }
    // This test must match the one in the removal below, so that each landed coin is counted
    // exactly once.
    for (const Coin& coin : _coins) {
        if (coin.state == State::Flying && coin.flightAge >= kFlightSeconds) {
            ++_numArrived;
            _goldArrived += coin.gold;
        }
    }
    std::erase_if(_coins, [](const Coin& coin) {
        return coin.state == State::Flying && coin.flightAge >= kFlightSeconds;
    });
}

// The arrival totals and the next id are kept.
void CoinPickups::Clear() {
    _coins.clear();
}

VorlLib::BigInt CoinPickups::GoldOnTheWay() const {
    VorlLib::BigInt sum;
    for (const Coin& coin : _coins) {
        sum += coin.gold;
    }
    return sum;
}

// With 100 gold and 30 on the way the counter shows 70; with 20 gold and 30 on the way it shows 0.
VorlLib::BigInt CoinPickups::CounterValue(const VorlLib::BigInt& playerGold) const {
    const VorlLib::BigInt onTheWay = GoldOnTheWay();
    if (!(playerGold > onTheWay)) {
        return VorlLib::BigInt(0);
    }
    return playerGold - onTheWay;
}

float CoinPickups::BounceHeight(float age) {
    if (!(age > 0.0f) || age >= kBounceSeconds) {
        return 0.0f;
    }
    // Three hops, each lower: the coin is thrown up where the Bot fell and settles.
    const float t = age / kBounceSeconds;
    const float hops = 3.0f;
    const float phase = t * hops;
    const float hop = phase - std::floor(phase);
    const float height = 1.6f * std::pow(0.4f, std::floor(phase));
    // 4h(1-h) is a parabola peaking at 1 in mid-hop, so the three hops peak at 1.6, 0.64 and
    // 0.256. At age 0.15 the phase is 0.5 and the height 1.6.
    return height * 4.0f * hop * (1.0f - hop);
}

float CoinPickups::FlightShare(const Coin& coin) {
    if (coin.state != State::Flying) {
        return 0.0f;
    }
    return std::clamp(coin.flightAge / kFlightSeconds, 0.0f, 1.0f);
}

}  // namespace VorlApp
