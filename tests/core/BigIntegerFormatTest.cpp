/*
 * Checks the table of 681 suffixes that is indexed by exponent, and the lookups that guard it.
 * Exponents 5 to 629 have a space and two letters, later entries are empty, and Suffix also
 * accepts exponents outside the table.
 */
#include "core/BigIntegerFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

using VorlLib::BigIntegerFormat;

TEST(BigIntegerFormat, NamesEachExponentUpTo629) {
    struct Case {
        int exponent;
        const char* suffix;
    };
    // Each first letter covers 25 exponents, so 29 ends the A group with Ay and 30 starts Ba.
    const Case cases[] = {{0, ""},      {1, " k"},    {2, " M"},   {3, " B"},
                          {4, " T"},    {5, " Aa"},   {6, " Ab"},  {29, " Ay"},
                          {30, " Ba"},  {31, " Bb"},  {55, " Ca"}, {604, " Xy"},
                          {605, " Ya"}, {629, " Yy"}, {630, ""},   {680, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(BigIntegerFormat::Format[c.exponent], c.suffix) << c.exponent;
        EXPECT_EQ(BigIntegerFormat::Suffix(c.exponent), c.suffix) << c.exponent;
    }
    EXPECT_EQ(BigIntegerFormat::Format.size(), 681u);
}

TEST(BigIntegerFormat, LetteredSuffixesAreDistinctAndAvoidZ) {
    std::set<std::string> seen;
    for (int e = 5; e < 630; ++e) {
        std::string suffix(BigIntegerFormat::Format[e]);
        ASSERT_EQ(suffix.size(), 3u) << e;
        EXPECT_EQ(suffix[0], ' ');
        EXPECT_TRUE(suffix[1] >= 'A' && suffix[1] <= 'Y') << suffix;
        EXPECT_TRUE(suffix[2] >= 'a' && suffix[2] <= 'y') << suffix;
        // Works back from letters to exponent: Bb gives 5 + 25 * 1 + 1 = 31.
        EXPECT_EQ(5 + 25 * (suffix[1] - 'A') + (suffix[2] - 'a'), e);
        seen.insert(suffix);
    }
    EXPECT_EQ(seen.size(), 625u);
}

TEST(BigIntegerFormat, ExponentsOutsideTheTableHaveNoSuffix) {
    for (int64_t e : {int64_t{-1}, int64_t{681}, int64_t{1} << 40, INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(BigIntegerFormat::Suffix(e), "") << e;
        EXPECT_FALSE(BigIntegerFormat::HasSuffix(e)) << e;
    }
    // Exponent 0 counts as having a suffix although its text is empty, so HasSuffix cannot be
    // replaced by a test for empty text.
    EXPECT_TRUE(BigIntegerFormat::HasSuffix(0));
    EXPECT_TRUE(BigIntegerFormat::HasSuffix(629));
    EXPECT_FALSE(BigIntegerFormat::HasSuffix(630));
}

}  // namespace
