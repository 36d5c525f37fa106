/*
 * Checks the runtime number helpers. prefixParse reads the leading number of a text and yields 0
 * when there is none or it overflows, while prefixParseWithOverflow keeps the infinity.
 * wholeNumber rounds halves to the even neighbour, and numberText writes a blank where a plus sign
 * would go. The twips and colour conversions are checked as well.
 */
#include "libs/runtime/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tervolo {
namespace {

struct ParseCase {
    const char *text;
    double parsed;
    qint64 whole;
};

TEST(Numbers, PrefixParseThenMakeWhole)
{
    // Leading blanks and tabs are skipped, and reading stops at the first character that cannot
    // continue a number. So "7x" gives 7, "1,5" gives 1, a bare "3.5e" keeps 3.5, and "1e999"
    // overflows to 0. The whole numbers round halves to even: 2.5 to 2, -2.5 to -2, and 0.5 to 0.
    const ParseCase cases[] = {
        {" 1", 1, 1},      {"1.4", 1.4, 1}, {"1.5", 1.5, 2},  {"2.5", 2.5, 2},     {"0.5", 0.5, 0},
        {"abc", 0, 0},     {"1e1", 10, 10}, {"  7x", 7, 7},   {"-1", -1, -1},      {"", 0, 0},
        {"-", 0, 0},       {".5", 0.5, 0},  {"3.5e", 3.5, 4}, {"1e+2z", 100, 100}, {"-2.5", -2.5, -2},
        {"12 34", 12, 12}, {"1,5", 1, 1},   {"\t9", 9, 9},    {"+8", 8, 8},        {"1e999", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const double parsed = prefixParse(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(parsed, c.parsed);
        EXPECT_EQ(wholeNumber(parsed), c.whole);
    }
}

// Only a number too large for a double becomes an infinity; one too small
// is 0, whatever the digits before its exponent.
TEST(Numbers, PrefixParseWithOverflowKeepsTooLargeApartFromTooSmall)
{
    constexpr double Inf = std::numeric_limits<double>::infinity();
    // "0.0001e313" is 1e309, above the largest double, so it is an infinity. "123456e-330" is
    // about 1.2e-325, below the smallest subnormal, so it is 0. A zero mantissa such as
    // "0.000e999" stays 0.
    const std::pair<const char *, double> cases[] = {
        {"1e400", Inf},     {"-1e400", -Inf},
        {"+1E400x", Inf},   {"0.0001e313", Inf},
        {"00012e308", Inf}, {"1e99999999999999999999", Inf},
        {"1e308", 1e308},   {"1e-400", 0},
        {"123456e-330", 0}, {"1e-99999999999999999999", 0},
        {"0.000e999", 0},   {"abc", 0},
        {"12.5e1", 125},
    };
    for (const auto &[text, parsed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(prefixParseWithOverflow(QString::fromLatin1(text)), parsed);
        // prefixParse gives the same results except that each infinity becomes 0.
        EXPECT_EQ(prefixParse(QString::fromLatin1(text)), std::isinf(parsed) ? 0 : parsed);
    }
}

TEST(Numbers, HalvesGoToTheEvenNeighbour)
{
    // -0 compares equal to 0, so the -0.5 case passes whichever zero comes back. 2.4999 and 2.5001
    // show that only exact halves go to the even side.
    const std::pair<double, double> cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},    {-0.5, -0},
        {-1.5, -2}, {-2.5, -2}, {25.5, 26}, {2.4999, 2}, {2.5001, 3},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
    // A NaN makes the whole number 0.
    EXPECT_EQ(wholeNumber(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Numbers, NumberTextHasABlankInPlaceOfThePlusSign)
{
    EXPECT_EQ(numberText(5), QStringLiteral(" 5"));
    EXPECT_EQ(numberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(numberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(numberText(39062), QStringLiteral(" 39062"));
    // Reading the text back gives the same value.
    for (qint64 v : {-32768LL, -1LL, 0LL, 1LL, 32767LL})
        EXPECT_EQ(wholeNumber(prefixParse(numberText(v))), v);
}

TEST(Numbers, TwipsAndColours)
{
    // 360 pixels become 5400 twips, which is 15 twips per pixel, and 4050 / 15 gives 270 back.
    EXPECT_EQ(pixelsToTwips(360), 5400);
    EXPECT_EQ(twipsToPixels(4050), 270);
    // Red sits in the low byte of a colour number, so 255 is red, 0xFF0000 is blue, and 0x808000
    // is 128 green with 128 blue.
    EXPECT_EQ(colorFromNumber(255), QColor(255, 0, 0));
    EXPECT_EQ(colorFromNumber(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorFromNumber(0x808000), QColor(0, 128, 128));
    // colorNumber is the inverse: (0x12, 0x34, 0x56) becomes 0x563412.
    EXPECT_EQ(colorNumber(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(colorNumber(colorFromNumber(0xC0C0C0)), 0xC0C0C0u);
}

} // namespace
} // namespace tervolo
