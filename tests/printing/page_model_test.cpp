/*
 * Checks the page arithmetic of printing against worked numbers. Millimetres become twips at 56.7
 * a millimetre, with halves rounded to even and an empty result once the twips leave an int. Twips
 * go back to whole millimetres. A picture prints at 20 twips a pixel times a scale, and a preview
 * divides page and picture by one divisor.
 */
#include "printing/page_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace tervolo {
namespace {

TEST(PageModel, MillimetresBecomeTwipsWithHalvesToEven)
{
    // Each product is mm x 56.7, and an exact half goes to the even neighbour: 5 mm is 283.5 and
    // gives 284, while 15 mm is 850.5 and gives 850.
    const struct {
        double mm;
        std::optional<int> twips;
    } cases[] = {
        {5, 284},    // 283.5
        {15, 850},   // 850.5
        {25, 1418},  // 1417.5
        {-15, -850}, // -850.5
        {10.5, 595}, // 595.35
        {10, 567},
        {0, 0},
        {600, 34020}, // past 16 bits
        {1e9, std::nullopt},
        {-1e9, std::nullopt},
        {1e307, std::nullopt}, // twips past a double's range
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mm);
        EXPECT_EQ(millimetresToTwips(c.mm), c.twips);
    }
    // A4 from the page layout: 595 x 842 points, 20 twips each.
    EXPECT_EQ(twipsToMillimetres(11900), 210);
    // 16840 / 56.7 is 297. 33680, past 16 bits, still converts, to 594.
    EXPECT_EQ(twipsToMillimetres(16840), 297);
    EXPECT_EQ(twipsToMillimetres(33680), 594); // A2's height no longer overflows
}

TEST(PageModel, PictureLandsAtTheMarginsAtTwentyTwipsPerPixelTimesTheFactor)
{
    const PageModel defaults;
    // The default top margin in twips is the default top millimetres converted, so the two
    // defaults agree.
    EXPECT_EQ(defaults.MarginTop, *millimetresToTwips(defaults.PageTopMM));
    const struct {
        int left, top;
        QSizeF picture;
        double scale;
        QRectF expected;
    } cases[] = {
        {567, 567, {100, 50}, 1, {567, 567, 2000, 1000}},
        {567, 567, {100, 50}, 1.0 / 3, {567, 567, 2000.0 / 3, 1000.0 / 3}}, // a fit factor
        {567, 567, {100, 50}, 2, {567, 567, 4000, 2000}},
        {-850, -284, {100, 50}, 1, {-850, -284, 2000, 1000}},
        {567, 567, {0, 0}, 1, {567, 567, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(printRectangle(c.left, c.top, c.picture, c.scale), c.expected);
    }
    EXPECT_EQ(printRectangle(defaults, {100, 50}, 1), QRectF(567, 567, 2000, 1000));
}

TEST(PageModel, PreviewsDivideThePageAndThePictureAlike)
{
    const QRectF printed(567, 567, 2000, 1000);
    const struct {
        double divisor;
        QSizeF page;
        QRectF picture;
    } cases[] = {
        {1, {11900, 16840}, printed},
        {3, {11900.0 / 3, 16840.0 / 3}, {189, 189, 2000.0 / 3, 1000.0 / 3}},
        {10, {1190, 1684}, {56.7, 56.7, 200, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.divisor);
        // A divisor of 3 turns the 567-twip corner into 189 and the 2000-twip width into 2000 / 3,
        // the same division the page gets.
        const PreviewPage p = previewPage({11900, 16840}, printed, c.divisor);
        EXPECT_EQ(p.page, c.page);
        EXPECT_EQ(p.picture, c.picture);
    }
}

} // namespace
} // namespace tervolo
