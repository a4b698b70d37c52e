// The HUD and the merge grid write dozens of prices, health and damage texts every frame; their
// texts are short, so making one must not touch the heap. The counter replaces the global
// allocator of the test program and counts every allocation.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../../bench/battle/AllocationCounter.h"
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

long Allocations() {
    return bench_support::g_allocations.load(std::memory_order_relaxed);
}

TEST(BigIntText, ShortTextsStayOffTheHeap) {
    // The counter sees a string too long to be held inside itself.
    const long beforeLong = Allocations();
    std::string longText(40, 'x');
    // Keeps the optimiser from leaving out the unused allocation.
    asm volatile("" : : "r"(longText.data()) : "memory");
    EXPECT_EQ(Allocations() - beforeLong, 1);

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
        const long before = Allocations();
        const std::string text = value.ToString();
        EXPECT_EQ(Allocations() - before, 0) << text;
    }
    EXPECT_EQ(BigInt::Largest().ToString(), "9.99e3000000002");
}

}  // namespace
