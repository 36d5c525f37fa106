/*
 * Tests a box that bounces around a screen area in twips and the magnified view it shows. Each
 * tick() moves MagnifierMotion's box by its step. An axis turns when the box comes within ten
 * twips of that edge, and an axis with no room for the box is held at the margin. The box is
 * reported both in twips and in whole pixels. magnifiedView samples a snapshot under the box,
 * enlarged by 4/3, at the points magnifierSource gives.
 */
#include "modes/magnifier_motion.h"

#include <gtest/gtest.h>

namespace tervolo {
namespace {

// At 15 twips a pixel this is an 800 x 600 screen.
const QRect Screen800x600(0, 0, 12000, 9000); // twips
// 3375 x 2295 twips, or 225 x 153 pixels.
const QSize BoxSize = MagnifierMotion::StartBox.size();

TEST(MagnifierMotion, MovesTenTwipsAndTurnsWithinTheMarginOfEachEdge)
{
    const struct {
        const char *what;
        QRect area;
        QPoint from;
        QPoint step;
        QPoint to;
        QPoint stepAfter;
    } cases[] = {
        {"first tick", Screen800x600, {240, 120}, {10, 10}, {250, 130}, {10, 10}},
        // 8620 + 3375 = 11995 passes 12000 - 10.
        {"right edge", Screen800x600, {8610, 400}, {10, 10}, {8620, 410}, {-10, 10}},
        {"short of the right edge", Screen800x600, {8605, 400}, {10, 10}, {8615, 410}, {10, 10}},
        {"left edge", Screen800x600, {15, 400}, {-10, -10}, {5, 390}, {10, -10}},
        {"top edge", Screen800x600, {400, 12}, {10, -10}, {410, 2}, {10, 10}},
        // 6710 + 2295 = 9005 passes 9000 - 10.
        {"bottom edge", Screen800x600, {400, 6700}, {10, 10}, {410, 6710}, {10, -10}},
        {"corner", Screen800x600, {8610, 6700}, {10, 10}, {8620, 6710}, {-10, -10}},
        {"area off the origin", {1000, 2000, 12000, 9000}, {1005, 2005}, {-10, -10}, {995, 1995}, {10, 10}},
        // On an axis where the box does not fit between the margins it is
        // held at the first margin instead of drifting off.
        {"larger than the screen", {0, 0, 3000, 2000}, {240, 120}, {10, 10}, {10, 10}, {0, 0}},
        {"wider only", {0, 0, 3000, 9000}, {240, 120}, {10, 10}, {10, 130}, {0, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One tick from a fresh motion: the position reached uses the old step, and a turn shows
        // only in the step after.
        MagnifierMotion motion(c.area, QRect(c.from, BoxSize), c.step);
        motion.tick();
        EXPECT_EQ(motion.box().topLeft(), c.to);
        EXPECT_EQ(motion.box().size(), BoxSize);
        EXPECT_EQ(motion.step(), c.stepAfter);
    }
}

TEST(MagnifierMotion, StaysOnTheScreenForAnyLengthOfTime)
{
    const struct {
        QRect area;
        QPoint start;
        bool fitsX, fitsY;
    } cases[] = {
        {Screen800x600, {240, 120}, true, true},       {{-500, 300, 5000, 4000}, {240, 400}, true, true},
        {{0, 0, 3395, 2315}, {10, 10}, true, true}, // just room for the box between the margins
        {{0, 0, 3000, 9000}, {240, 120}, false, true}, {{0, 0, 2000, 1000}, {240, 120}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height());
        MagnifierMotion motion(c.area, QRect(c.start, BoxSize));
        // Twenty thousand ticks of ten twips cross each area many times, so every edge is bounced
        // off repeatedly.
        for (int i = 0; i < 20000; ++i) {
            motion.tick();
            const QRect b = motion.box();
            if (c.fitsX) {
                ASSERT_GE(b.left(), c.area.left()) << i;
                ASSERT_LE(b.left() + b.width(), c.area.left() + c.area.width()) << i;
            } else {
                ASSERT_EQ(b.left(), c.area.left() + 10) << i;
            }
            if (c.fitsY) {
                ASSERT_GE(b.top(), c.area.top()) << i;
                ASSERT_LE(b.top() + b.height(), c.area.top() + c.area.height()) << i;
            } else {
                ASSERT_EQ(b.top(), c.area.top() + 10) << i;
            }
        }
    }
}

TEST(MagnifierMotion, BoxPixelsKeepTheFractionInTwips)
{
    MagnifierMotion motion(Screen800x600);
    EXPECT_EQ(motion.boxPixels(), QRect(16, 8, 225, 153));
    motion.tick(); // 250 and 130 twips: two thirds of a pixel on
    EXPECT_EQ(motion.boxPixels(), QRect(17, 9, 225, 153));
    for (int i = 0; i < 2; ++i)
        motion.tick();
    // 270 and 150 twips are exactly 18 and 10 pixels, so the earlier fractions were kept in twips,
    // not rounded away.
    EXPECT_EQ(motion.box().topLeft(), QPoint(270, 150));
    EXPECT_EQ(motion.boxPixels().topLeft(), QPoint(18, 10));
}

// Red is the snapshot's x, green its y, so each box pixel names the
// snapshot pixel it came from.
QImage gradient()
{
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

TEST(MagnifierView, ShowsTheSnapshotUnderTheBoxEnlargedFromItsOffset)
{
    // The source is the box's corner plus a fixed (450, 375) twips plus three quarters of the
    // offset: 240 + 450 = 690, and 690 + 3375 × 3/4 = 3221.25.
    EXPECT_EQ(magnifierSource({0, 0}, {240, 120, 3375, 2295}), QPointF(690, 495));
    EXPECT_EQ(magnifierSource({3375, 2295}, {240, 120, 3375, 2295}), QPointF(3221.25, 2216.25));

    const QImage snapshot = gradient();
    const struct {
        QRect box;
        QPoint pixel;  // in the box
        QPoint source; // on the snapshot
    } cases[] = {
        {MagnifierMotion::StartBox, {0, 0}, {46, 33}},
        {MagnifierMotion::StartBox, {4, 4}, {49, 36}},
        {MagnifierMotion::StartBox, {224, 152}, {214, 147}},
        {{250, 130, 3375, 2295}, {0, 0}, {47, 34}},
        {{0, 0, 1500, 1500}, {0, 0}, {30, 25}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x() << "," << c.box.y() << " pixel " << c.pixel.x() << ","
                                        << c.pixel.y());
        const QImage view = magnifiedView(snapshot, c.box);
        // One view pixel per 15 twips of box: the 1500-twip square gives 100 x 100.
        ASSERT_EQ(view.size(), QSize(c.box.width() / 15, c.box.height() / 15));
        EXPECT_EQ(view.pixel(c.pixel), qRgb(c.source.x(), c.source.y(), 0));
    }

    // Enlarged by 4/3: every four box pixels cover three snapshot pixels.
    const QImage view = magnifiedView(snapshot, MagnifierMotion::StartBox);
    // Four view pixels are 60 box twips, 45 snapshot twips, three snapshot pixels.
    for (int y = 0; y + 4 < view.height(); ++y)
        for (int x = 0; x + 4 < view.width(); ++x) {
            ASSERT_EQ(qRed(view.pixel(x + 4, y)), qRed(view.pixel(x, y)) + 3) << x << "," << y;
            ASSERT_EQ(qGreen(view.pixel(x, y + 4)), qGreen(view.pixel(x, y)) + 3) << x << "," << y;
        }
}

TEST(MagnifierView, WhatLiesOffTheSnapshotIsBlack)
{
    // The corner reads (3000 + 450) / 15 = 230 and (3000 + 375) / 15 = 225.
    const QImage view = magnifiedView(gradient(), {3000, 3000, 3375, 2295});
    EXPECT_EQ(view.pixel(0, 0), qRgb(230, 225, 0));
    // The far pixel's source lies at 3450 + 2520 = 5970 twips, beyond the 3840 twips of the
    // 256-pixel snapshot.
    EXPECT_EQ(view.pixel(224, 152), qRgb(0, 0, 0));
}

} // namespace
} // namespace tervolo
