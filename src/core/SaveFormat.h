#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Player.h"

namespace VorlApp {

// The save file's text: the JSON form of `Player`, indented, keys in declaration order.
struct SaveFormat {
    // How a text read back.
    enum class Status {
        Loaded,     // a JSON object; `player` holds what it said (version may differ)
        Malformed,  // not JSON, or not an object: nothing was read
    };

    struct ReadResult {
        Status status = Status::Malformed;
        // Why the text could not be read (Malformed).
        std::string error;
        // One line per repaired value, naming its key path.
        std::vector<std::string> warnings;
        // Whether the document has a "version" key at all: a JSON object without one is not
        // known to be a save of this game (the record's version then keeps its default).
        bool versionPresent = false;
    };

    // Never contains NaN or infinity: such a float is written as its field's default.
    static std::string Write(const Player& player);
    // The same text made by building the JSON tree and dumping it: the reference the direct
    // writer is held to, and its baseline for speed.
    static std::string WriteThroughTree(const Player& player);
    // Room reserved for the text up front: a late-game save fits without growing.
    static constexpr size_t kTypicalBytes = 96u << 10;

    // Reads `text` over a fresh player: present keys replace defaults, missing keys keep them,
    // unknown keys are ignored, lists are replaced whole. A value of the wrong type keeps its
    // default, numbers outside their range are clamped, and the rest still loads. A `version`
    // that is not an integer counts as another version (0), so such a file is never adopted.
    static ReadResult Read(std::string_view text, Player& player);
};

}  // namespace VorlApp
