/*
 * Tests the text widget from two sides: the static functions that turn numbers, pairs and
 * durations into strings, and the state of a widget that shows them. The formatting tables fix
 * rounding, separators, prefixes and units. The widget tests cover the custom format, the skipping
 * of unchanged texts, graying out and the font size classes. Those classes take their sizes from a
 * FontProperties table passed in by pointer.
 */
#include "ui/FancyText.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/FontProperties.h"

namespace VorlApp {
namespace {

using TF = FancyText::TimeFormat;

TEST(FancyText, NumbersRoundThenFormat) {
    // Rounding works on the raw number and the decimals apply afterwards. Percentages are scaled
    // by 100, so 0.125 with one decimal reads "12.5%". The format None ignores the decimals: 3
    // with four of them stays "3", and 0.25 with none stays "0.25". A format value outside the
    // enum gives an empty string.
    struct Case {
        double number;
        NumberFormat format;
        Rounding rounding;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        // Halves go to the even neighbour before formatting; the format itself rounds away.
        {1234.5, NumberFormat::Number, Rounding::Round, 0, "1,234"},
        {1234.5, NumberFormat::Number, Rounding::Ceil, 0, "1,235"},
        {1234.5, NumberFormat::Number, Rounding::None, 0, "1,235"},
        {1234.5, NumberFormat::Number, Rounding::None, 1, "1,234.5"},
        {-2.5, NumberFormat::Number, Rounding::Round, 0, "-2"},
        {0.2, NumberFormat::Number, Rounding::Ceil, 0, "1"},
        {2.0, NumberFormat::Multiplier, Rounding::None, 1, "x 2.0"},
        {0.5, NumberFormat::PlusMultiplier, Rounding::None, 1, "+ 0.5"},
        {0.125, NumberFormat::Percentage, Rounding::None, 1, "12.5%"},
        {0.5, NumberFormat::PlusPercentage, Rounding::None, 0, "+ 50%"},
        {1500000.0, NumberFormat::PerSecond, Rounding::None, 0, "1,500,000 / sec"},
        {3.0, NumberFormat::PlusNumber, Rounding::None, 0, "+ 3"},
        {3.0, NumberFormat::None, Rounding::None, 4, "3"},
        {0.25, NumberFormat::None, Rounding::None, 0, "0.25"},
        {3.0, static_cast<NumberFormat>(42), Rounding::None, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FancyText::FormatNumber(c.number, c.format, c.rounding, c.decimals), c.text)
            << c.number << " format " << static_cast<int>(c.format);
    }
}

TEST(FancyText, BigNumbersAndPairs) {
    VorlLib::BigInt n(1500);
    // The expected texts are built from the number's own ToString, so this test fixes only what is
    // put around it and not how big numbers are abbreviated.
    const std::string t = n.ToString();
    EXPECT_EQ(FancyText::FormatBigNumber(n, NumberFormat::Number), t);
    EXPECT_EQ(FancyText::FormatBigNumber(n, NumberFormat::PlusNumber), "+ " + t);
    // Unlike the plain number format, a big number is not scaled by 100 here, and a space stands
    // before the percent sign.
    EXPECT_EQ(FancyText::FormatBigNumber(n, NumberFormat::Percentage), t + " %");
    EXPECT_EQ(FancyText::FormatBigNumber(n, NumberFormat::Multiplier), "x " + t);
    EXPECT_EQ(FancyText::FormatBigNumber(n, NumberFormat::PerSecond), t + " / sec");

    EXPECT_EQ(FancyText::FormatProgressNumbers(3, 10, NumberFormat::Number, Rounding::None, 0),
              "3 / 10");
    // The format applies to the second number only: 0.5 becomes "50%" while the 3 stays a plain
    // number.
    EXPECT_EQ(FancyText::FormatProgressNumbers(3, 0.5, NumberFormat::Percentage, Rounding::None, 0),
              "3 / 50%");
    // None yields an empty string for a pair, although it prints a single number.
    EXPECT_EQ(FancyText::FormatProgressNumbers(3, 10, NumberFormat::None, Rounding::None, 0), "");
}

// Verbal names the two largest units and cuts off the rest, so 2 days, 5 hours and 59 seconds read
// "2 d 5 h". VerbalShort keeps the largest unit only. A smaller unit of zero stays, as in "1 h 0
// min", and negative durations count as zero. In the clock forms only the fields after the first
// are padded to two digits.
TEST(FancyText, Durations) {
    struct Case {
        double seconds;
        TF format;
        const char* text;
    };
    // The leading clock field has no upper limit: 3 days and 4 hours are 3 * 24 + 4 = 76 hours,
    // and 3723 seconds are 62 full minutes and 3 seconds.
    const Case cases[] = {
        {0, TF::Verbal, "0 sec"},
        {-5, TF::VerbalShort, "0 sec"},
        {59, TF::Verbal, "59 sec"},
        {187, TF::Verbal, "3 min 7 sec"},
        {3600, TF::Verbal, "1 h 0 min"},
        {5 * 3600 + 180, TF::Verbal, "5 h 3 min"},
        {2 * 86400 + 5 * 3600 + 59, TF::Verbal, "2 d 5 h"},
        {2 * 86400 + 5 * 3600, TF::VerbalShort, "2 d"},
        {187, TF::VerbalShort, "3 min"},
        {3723, TF::HoursMinutesSeconds, "1:02:03"},
        {3720, TF::HoursMinutes, "1:02"},
        {123, TF::MinutesSeconds, "2:03"},
        // The clock forms never drop a day or an hour: the leading field takes them.
        {25 * 3600, TF::HoursMinutesSeconds, "25:00:00"},
        {26 * 3600, TF::HoursMinutesSeconds, "26:00:00"},
        {3 * 86400 + 4 * 3600 + 5 * 60 + 6, TF::HoursMinutesSeconds, "76:05:06"},
        {26 * 3600 + 7 * 60, TF::HoursMinutes, "26:07"},
        {75 * 60 + 9, TF::MinutesSeconds, "75:09"},
        {3723, TF::MinutesSeconds, "62:03"},
        {26 * 3600, TF::MinutesSeconds, "1560:00"},
        {59, TF::MinutesSeconds, "0:59"},
        {0, TF::HoursMinutesSeconds, "0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FancyText::FormatTime(c.seconds, c.format), c.text) << c.seconds;
    }
}

TEST(FancyText, FormatStringWrapsTheValueAndUnchangedTextsAreNotRewritten) {
    FancyText text;
    text.SetCustomFormat("Level {0}");
    text.SetNumber(7, NumberFormat::Number, Rounding::None, 0);
    EXPECT_EQ(text.text, "Level 7");
    // Setting the same number again gives the same string, so the counter stays at 1. It counts
    // real changes of the text, not calls.
    text.SetNumber(7, NumberFormat::Number, Rounding::None, 0);
    EXPECT_EQ(text.TextChanges(), 1);
    // SetText goes through the custom format as well; the caller passes the value without "Level".
    text.SetText("8");
    EXPECT_EQ(text.text, "Level 8");
    EXPECT_EQ(text.TextChanges(), 2);

    // A colour other than the default, so the check after graying out proves that the previous
    // colour was kept and brought back.
    text.style.color = engine::Color::FromHex(0x112233FF);
    text.SetGrayedOut(true);
    EXPECT_EQ(text.style.color, text.TextColorGrayedOut);
    text.SetGrayedOut(false);
    EXPECT_EQ(text.style.color, engine::Color::FromHex(0x112233FF));
}

TEST(FancyText, SizeClassesTakeTheirSizeFromTheSharedTableAndShrinkToHalfAtMost) {
    using Size = FancyText::Size;
    // A fresh table's sizes (the shipped one differs; the rule is the same).
    const FontProperties fonts;
    struct Case {
        Size size;
        float fontSize;
    };
    const Case cases[] = {
        {Size::XS, 20},
        {Size::S, 24},
        {Size::M, 32},
        {Size::L, 40},
        {Size::XL, 48},
        {Size::XXL, 60},
        // A stored value no class has reads as the body size.
        {static_cast<Size>(9), 32},
    };
    for (const Case& c : cases) {
        FancyText text;
        // The class size becomes the upper bound and half of it the lower one: XS gives 10 to 20,
        // XXL gives 30 to 60. Automatic sizing is switched on along with them.
        text.SetTextSize(c.size, &fonts);
        EXPECT_FLOAT_EQ(text.style.fontSize, c.fontSize) << static_cast<int>(c.size);
        EXPECT_TRUE(text.style.autoSize) << static_cast<int>(c.size);
        EXPECT_FLOAT_EQ(text.style.minSize, c.fontSize / 2) << static_cast<int>(c.size);
        EXPECT_FLOAT_EQ(text.style.maxSize, c.fontSize) << static_cast<int>(c.size);
    }
}

TEST(FancyText, AnAskedSizeFindsItsNearestClass) {
    using Size = FancyText::Size;
    const FontProperties fonts;  // 20, 24, 32, 40, 48, 60
    struct Case {
        float asked;
        Size size;
    };
    // A size exactly between two classes goes to the larger one: 22 lies midway between 20 and 24
    // and gives S, 28 between 24 and 32 gives M, 54 between 48 and 60 gives XXL. Sizes beyond
    // either end of the table take the class at that end.
    const Case cases[] = {
        {1, Size::XS}, {21, Size::XS}, {22, Size::S},  {27, Size::S},   {28, Size::M},
        {35, Size::M}, {36, Size::L},  {44, Size::XL}, {54, Size::XXL}, {500, Size::XXL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fonts.Nearest(c.asked), c.size) << c.asked;
    }
}

TEST(FancyText, ACustomSizeIsLeftAloneAndAnUnchangedClassIsNotReapplied) {
    const FontProperties fonts;
    FancyText text;
    text.style.fontSize = 17;
    // Custom takes nothing from the table: the 17 set by hand survives and automatic sizing stays
    // off.
    text.SetTextSize(FancyText::Size::Custom, &fonts);
    EXPECT_FLOAT_EQ(text.style.fontSize, 17);
    EXPECT_FALSE(text.style.autoSize);

    text.SetTextSize(FancyText::Size::L, &fonts);
    // The widget's own later choice of bounds survives the same class set again.
    text.style.minSize = 30;
    // Applying L afresh would put the lower bound back to 40 / 2 = 20. The 30 remains because the
    // class has not changed.
    text.SetTextSize(FancyText::Size::L, &fonts);
    EXPECT_FLOAT_EQ(text.style.minSize, 30);
    // A different class does overwrite the bounds, the 30 set by hand included.
    text.SetTextSize(FancyText::Size::S, &fonts);
    EXPECT_FLOAT_EQ(text.style.maxSize, 24);
    EXPECT_FLOAT_EQ(text.style.minSize, 12);
}

}  // namespace
}  // namespace VorlApp
