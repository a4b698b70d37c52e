#include "app/Guid.h"

#include "engine/Random.h"

namespace VorlApp {

Guid Guid::NewGuid(engine::Random& random) {
    Guid guid;
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = random.NextBits();
        for (int i = 0; i < 8; ++i) {
            guid.bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        }
    }
    // The version nibble says "random", the variant bits say "standard layout",
    // so other tools read the id as what it is.
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace VorlApp
