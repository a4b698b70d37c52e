/*
 * Builds the whole suffix table at compile time and answers lookups from it after a range check.
 * The lettered suffixes are views into one constant character array, so that array has to exist
 * before the table that points into it, and a lookup copies no text.
 */
#include "core/BigIntegerFormat.h"

namespace VorlLib {

namespace {

constexpr int kLetters = 25;  // 'a' .. 'y': Z and z never appear
constexpr int kFirstLettered = 5;
constexpr int kLettered = kLetters * kLetters;

// Storage of the lettered suffixes, three characters each (" Aa").
struct LetterTable {
    std::array<char, kLettered * 3> text{};
};

constexpr LetterTable MakeLetterTable() {
    LetterTable table;
    for (int i = 0; i < kLettered; ++i) {
        table.text[i * 3] = ' ';
        // The first letter changes every 25 entries: i = 27 gives " Bc", which MakeFormat puts at
        // exponent 5 + 27 = 32.
        table.text[i * 3 + 1] = static_cast<char>('A' + i / kLetters);
        table.text[i * 3 + 2] = static_cast<char>('a' + i % kLetters);
    }
    return table;
}

constexpr LetterTable kLetterTable = MakeLetterTable();

constexpr std::array<std::string_view, BigIntegerFormat::s_count> MakeFormat() {
    std::array<std::string_view, BigIntegerFormat::s_count> format{};
    format[1] = " k";
    format[2] = " M";
    format[3] = " B";
    format[4] = " T";
    for (int i = 0; i < kLettered; ++i) {
        format[kFirstLettered + i] = std::string_view(kLetterTable.text.data() + i * 3, 3);
    }
    return format;
}

static_assert(kFirstLettered + kLettered == BigIntegerFormat::s_firstUnnamed);

}  // namespace

constinit const std::array<std::string_view, BigIntegerFormat::s_count> BigIntegerFormat::Format =
    MakeFormat();

std::string_view BigIntegerFormat::Suffix(int64_t exponent) noexcept {
    // Checked in 64 bits before the cast, so a huge exponent cannot wrap into a valid index.
    if (exponent < 0 || exponent >= static_cast<int64_t>(s_count)) {
        return {};
    }
    return Format[static_cast<size_t>(exponent)];
}

}  // namespace VorlLib
