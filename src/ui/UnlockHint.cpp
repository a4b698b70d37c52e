/*
 * Joins a fixed phrase, chosen by the kind of lock, with the number.
 */
#include "ui/UnlockHint.h"

namespace VorlApp {

std::string UnlockHint::Text(By by, int number) {
    return std::string(by == By::Stage ? "Unlocks at stage " : "Unlocks at level ") +
           std::to_string(number);
}

}  // namespace VorlApp
