// The HUD and the merge grid write dozens of prices, health and damage texts every frame; their
// texts are short, so making one must not touch the heap. A text that was reserved or grown past
// the string's in-place room keeps that heap capacity, so the capacity tells: replacing the
// global allocator for the whole test program would also blind the sanitizers' checks.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/BigInt.h"

namespace {

using VorlLib::BigInt;

BigInt Raw(int m, int e, int f) {
    BigInt value;
    value.mantissa = m;
    value.exponent = e;
    value.fraction = f;
    return value;
}

// What a string holds without the heap (15 characters in libstdc++).
const std::size_t kInPlace = std::string().capacity();

TEST(BigIntText, ShortTextsStayOffTheHeap) {
    // A reserve of one character past the room is seen.
    std::string reserved;
    reserved.reserve(kInPlace + 1);
    ASSERT_GT(reserved.capacity(), kInPlace);

    // Every shape of text, the longest (past the suffix table at the largest exponent)
    // included, and fields no normalised value has.
    const BigInt values[] = {BigInt::zero,
                             BigInt(999),
                             BigInt(1234),
                             Raw(12, 2, 300000000),
                             Raw(789, 6, 0),
                             Raw(7, 5, 890000000),
                             Raw(123, 629, 0),
                             Raw(1, 630, 230000000),
                             Raw(12, 630, 300000000),
                             BigInt::Largest(),
                             Raw(1500, 0, 0),
                             Raw(INT_MAX, INT_MAX, INT_MAX),
                             Raw(INT_MIN, INT_MIN, INT_MIN),
                             Raw(0, 7, 5)};
    for (const BigInt& value : values) {
        const std::string text = value.ToString();
        EXPECT_LE(text.capacity(), kInPlace) << text;
    }
    EXPECT_EQ(BigInt::Largest().ToString(), "9.99e3000000002");
}

}  // namespace
