#pragma once

namespace VorlApp {

// How a number is shown (the number text's format): stored values, declared in this order.
enum class NumberFormat : int {
    None = 0,
    Number = 1,
    PlusNumber = 2,
    Percentage = 3,
    PlusPercentage = 4,
    Multiplier = 5,
    PlusMultiplier = 7,
    PerSecond = 6,
};

// How a shown number is rounded.
enum class Rounding : int { None = 0, Round = 1, Floor = 2, Ceil = 3 };

}  // namespace VorlApp
