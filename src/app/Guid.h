#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Random;
}

namespace VorlApp {

// A random 128-bit identifier: the player's id in the save file. Drawn from
// the injected random source so that a seeded run gives the same id.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    // A version-4 (random) identifier.
    static Guid NewGuid(engine::Random& random);

    // 36 characters: 32 lower-case hexadecimal digits in groups 8-4-4-4-12
    // joined by '-', e.g. "0f8fad5b-d9cb-469f-a165-70867728950e".
    std::string ToString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace VorlApp
