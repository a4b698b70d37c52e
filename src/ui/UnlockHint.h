#pragma once

#include <string>

namespace VorlApp {

// What a locked thing waits for, in the one wording the whole game uses: "Unlocks at stage 3",
// "Unlocks at level 5". Talent rows, page buttons and any later lock say it the same way.
class UnlockHint {
public:
    enum class By { Stage, PlayerLevel };

    static std::string Text(By by, int number);
};

}  // namespace VorlApp
