/*
 * Walks a cursor over an argument list and runs texts through two number parsers. The cursor needs
 * a successful `Next` before its current argument is read, and `TakeValue` moves past the
 * following argument only when that can be a value.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ValuesNeverStartWithTwoDashes) {
    std::vector<std::string> args{"--data-dir", "--seed", "3", "--csv"};
    engine::ArgumentCursor cursor(args);
    // Leftover text, so that the empty string below proves a failed `TakeValue` clears its output.
    std::string value = "stale";
    ASSERT_TRUE(cursor.Next());
    EXPECT_FALSE(cursor.TakeValue(value));  // "--seed" is the next option, not a folder
    EXPECT_EQ(value, "");
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(cursor.Current(), "--seed");
    EXPECT_TRUE(cursor.TakeValue(value));
    EXPECT_EQ(value, "3");
    ASSERT_TRUE(cursor.Next());
    EXPECT_FALSE(cursor.TakeValue(value));  // nothing after the last option
    EXPECT_FALSE(cursor.Next());
}

TEST(CommandLine, NumbersMustBeWholeTexts) {
    struct Case {
        std::string text;
        bool whole;
        bool finite;
    } cases[] = {{"42", true, true},
                 {"-1", false, true},
                 {"1x", false, false},
                 {"", false, false},
                 {" 7", false, false},
                 {"2.5", false, true},
                 {"inf", false, false},
                 {"99999999999999999999999", false, true},
                 // Plain decimals only: hexadecimal, exponents and signs are typing errors.
                 {"0x10", false, false},
                 {"1e3", false, false},
                 {"+3", false, false},
                 {".5", false, true},
                 {"-", false, false},
                 {".", false, false},
                 {"1.2.3", false, false},
                 {"nan", false, false}};
    // Both parsers see each text, as their answers differ: the long row of digits is too large for
    // `uint64_t` but still a finite double.
    for (const Case& c : cases) {
        uint64_t whole = 0;
        double number = 0.0;
        EXPECT_EQ(engine::ParseWholeNumber(c.text, whole), c.whole) << c.text;
        EXPECT_EQ(engine::ParseFiniteNumber(c.text, number), c.finite) << c.text;
    }
    int small = 5;
    EXPECT_FALSE(engine::ParseWholeNumber("3000000000", small));  // beyond int
    // A failed parse leaves the output as it was, unlike `TakeValue`, which empties it.
    EXPECT_EQ(small, 5);
}

}  // namespace
