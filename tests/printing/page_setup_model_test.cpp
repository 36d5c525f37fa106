/*
 * Checks the page setup model without widgets. It starts from a PageSetupStart and holds the text
 * of the top and left boxes. It steps those boxes with four steppers and scales the picture in
 * quarter steps. On accept it turns the boxes into a PageSetupChoice or throws an Overflow
 * RuntimeError. The cases pin down how the ranges follow page, zoom and orientation, how a box's
 * leading number is read, and how numbers too big for a 16-bit field, an int or a double are
 * handled.
 */
#include "printing/page_setup_model.h"

#include "libs/runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tervolo {
namespace {

const QSize A4Portrait(11900, 16840); // twips
const QSize Picture800x600(800, 600);

// Builds a start for an 800 x 600 picture at display scale 1; each case picks the page,
// orientation, zoom level and fit ratio.
PageSetupStart startOn(QSize page, PageOrientation orientation, int zoomLevel, double fitRatio = 0)
{
    PageSetupStart start;
    start.pageTwips = page;
    start.orientation = orientation;
    start.picturePixels = Picture800x600;
    start.zoomLevel = zoomLevel;
    start.fitRatio = fitRatio;
    start.displayScale = 1;
    return start;
}

TEST(PageSetup, MarginRangesRunFromMinusThePictureToThePage)
{
    // Each minimum is minus the picture's size in millimetres: 600 x 20 = 12000 twips / 56.7 =
    // 211.6 gives -212 at 100%. Each maximum is the page: 16840 / 56.7 = 297 and 11900 / 56.7 =
    // 210.
    const struct {
        const char *what;
        PageSetupStart start;
        int topMin, topMax, leftMin, leftMax;
    } cases[] = {
        {"100%", startOn(A4Portrait, PageOrientation::Portrait, 1), -212, 297, -282, 210},
        {"25%", startOn(A4Portrait, PageOrientation::Portrait, 5), -53, 297, -71, 210},
        {"400%", startOn(A4Portrait, PageOrientation::Portrait, 6), -847, 297, -1129, 210},
        // The fit level counts with the factor it drew at, not a fixed 3/4.
        {"fit, shrunk by 2", startOn(A4Portrait, PageOrientation::Portrait, 4, 2), -106, 297, -141, 210},
        {"fit, not shrunk", startOn(A4Portrait, PageOrientation::Portrait, 4, 0.8), -212, 297, -282, 210},
        {"nothing shown", startOn(A4Portrait, PageOrientation::Portrait, 0), 0, 297, 0, 210},
        // Opened with the printer in landscape: its page is the wide one.
        {"landscape printer", startOn(A4Portrait.transposed(), PageOrientation::Landscape, 1), -212, 210, -282, 297},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The zoom scales only the minima: 25% gives 3000 / 56.7 to -53 and a fit shrunk by 2
        // gives 6000 / 56.7 to -106, while a fit ratio of 0.8 counts as unshrunk.
        const PageSetupModel model(c.start);
        for (Stepper s : {Stepper::TopFine, Stepper::TopCoarse}) {
            EXPECT_EQ(model.range(s).minimum, c.topMin);
            EXPECT_EQ(model.range(s).maximum, c.topMax);
        }
        for (Stepper s : {Stepper::LeftFine, Stepper::LeftCoarse}) {
            EXPECT_EQ(model.range(s).minimum, c.leftMin);
            EXPECT_EQ(model.range(s).maximum, c.leftMax);
        }
    }
}

TEST(PageSetup, OrientationMovesOnlyTheFineMaxima)
{
    PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
    // Turning the page swaps only the fine maxima. The coarse maxima and both minima keep their
    // opening values, and the saved orientation stays the one opened with.
    model.setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(model.pageTwips(), QSize(16840, 11900));
    EXPECT_EQ(model.range(Stepper::TopFine).maximum, 210);
    EXPECT_EQ(model.range(Stepper::LeftFine).maximum, 297);
    EXPECT_EQ(model.range(Stepper::TopCoarse).maximum, 297);
    EXPECT_EQ(model.range(Stepper::LeftCoarse).maximum, 210);
    EXPECT_EQ(model.range(Stepper::TopFine).minimum, -212);
    EXPECT_EQ(model.savedOrientation(), PageOrientation::Portrait);
    model.setOrientation(PageOrientation::Portrait);
    EXPECT_EQ(model.pageTwips(), A4Portrait);
    EXPECT_EQ(model.range(Stepper::TopFine).maximum, 297);
}

TEST(PageSetup, SteppersCountFromTheNumberInTheBox)
{
    const struct {
        Stepper stepper;
        int direction;
        const char *before;
        const char *after;
        bool changed;
    } cases[] = {
        {Stepper::TopFine, +1, "10", "11", true},
        {Stepper::TopCoarse, +1, "10", "20", true},
        {Stepper::LeftCoarse, -1, "10", "-5", true},
        {Stepper::TopFine, +1, " 7abc", "8", true}, // a typed number counts
        {Stepper::LeftFine, +1, "abc", "1", true},
        {Stepper::TopCoarse, +1, "290", "297", true}, // stops at the page
        {Stepper::LeftCoarse, -1, "-270", "-282", true},
        {Stepper::TopFine, +1, "297", "297", false},
        {Stepper::TopFine, -1, "-212", "-212", false},
        {Stepper::TopFine, -1, "500", "500", false}, // typed outside the range
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        // A fresh model per case keeps both boxes at their opening 10, which the check on the
        // other box relies on.
        PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
        const bool top = c.stepper == Stepper::TopFine || c.stepper == Stepper::TopCoarse;
        const MarginField field = top ? MarginField::Top : MarginField::Left;
        const MarginField other = top ? MarginField::Left : MarginField::Top;
        model.setText(field, QString::fromLatin1(c.before));
        // step counts from the box's leading number and clamps, so 290 + 10 gives 297. It returns
        // false and leaves the text as typed when nothing would move, as at 297 or with 500
        // already past the maximum.
        EXPECT_EQ(model.step(c.stepper, c.direction), c.changed);
        EXPECT_EQ(model.text(field), QString::fromLatin1(c.after));
        EXPECT_EQ(model.text(other), QStringLiteral("10"));
    }
}

TEST(PageSetup, SizeButtonsStepAQuarterWithinTheirOwnRule)
{
    const struct {
        double start;
        const char *clicks; // '-' and '+'
        double scale;
        bool smallerEnabled, largerEnabled;
    } cases[] = {
        {1, "---", 0.25, false, true},  {1, "----", 0.25, false, true},
        {4, "+", 4, true, true}, // a click the range refuses leaves both as they are
        {4, "-", 3.75, true, true},     {4, "-+", 4, true, false},
        {3.5, "++", 4, true, false},    {0.6, "-", 0.35, false, true}, // a fit factor keeps its own steps
        {0.6, "--", 0.35, false, true}, {0.6, "-+", 0.6, true, true},
    };
    // The scale moves by 0.25. A refused step leaves the flags alone, so both buttons start
    // enabled even at 4, and a flag turns off once a step lands where the next would be refused,
    // as 0.6 to 0.35 shows.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.clicks);
        PageSetupStart start = startOn(A4Portrait, PageOrientation::Portrait, 1);
        start.displayScale = c.start;
        PageSetupModel model(start);
        EXPECT_TRUE(model.smallerEnabled());
        EXPECT_TRUE(model.largerEnabled());
        for (const char *click = c.clicks; *click; ++click)
            *click == '-' ? model.smaller() : model.larger();
        EXPECT_NEAR(model.pictureScale(), c.scale, 1e-12);
        EXPECT_EQ(model.smallerEnabled(), c.smallerEnabled);
        EXPECT_EQ(model.largerEnabled(), c.largerEnabled);
    }
}

TEST(PageSetup, OkReadsTheNumberAtTheStartOfEachBox)
{
    const struct {
        const char *top, *left;
        int topMM, leftMM, marginTop, marginLeft;
    } cases[] = {
        {" 7abc", "abc", 7, 0, 397, 0},
        {"10.5", "-15", 10, -15, 595, -850},
        {"20.5", "  25mm", 20, 25, 1162, 1418},
    };
    // The millimetres stored are 10 for 10.5 and 20 for 20.5, while the twips come from the full
    // number: 20.5 x 56.7 = 1162.35 gives 1162, and -15 gives -850.5, which goes to the even -850.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
        model.setText(MarginField::Top, QString::fromLatin1(c.top));
        model.setText(MarginField::Left, QString::fromLatin1(c.left));
        // One larger step takes the display scale from 1 to 1.25, which the choice carries.
        model.larger();
        const PageSetupChoice choice = model.accept();
        EXPECT_EQ(choice.page.PageTopMM, c.topMM);
        EXPECT_EQ(choice.page.PageLeftMM, c.leftMM);
        EXPECT_EQ(choice.page.MarginTop, c.marginTop);
        EXPECT_EQ(choice.page.MarginLeft, c.marginLeft);
        EXPECT_EQ(choice.displayScale, 1.25);
        EXPECT_EQ(model.topMarginTwips(), c.marginTop);
        EXPECT_EQ(model.leftMarginTwips(), c.marginLeft);
    }
}

// The margins are kept in 16-bit fields: 32767 twips is about 577.9 mm.
TEST(PageSetup, OkRefusesAMarginItsFieldCannotHoldInsteadOfStoringHalf)
{
    const struct {
        const char *top, *left;
        std::optional<int> marginTop, marginLeft; // nothing: Overflow
    } cases[] = {
        {"577.9", "-577.92", 32767, -32768}, // 32766.93 and -32768.06, the last that fit
        {"577.92", "10", std::nullopt, 567}, // 32768.06
        {"10", "-577.93", 567, std::nullopt}, {"600", "10", std::nullopt, 567},  {"99999", "10", std::nullopt, 567},
        {"10", "32767", 567, std::nullopt}, // fits as millimetres, not as twips
        {"10", "1e9", 567, std::nullopt},     {"-1e9", "10", std::nullopt, 567}, {"5e7", "5", std::nullopt, 284},
    };
    // 577.9 x 56.7 = 32766.93 rounds to 32767 and fits, while 577.92 gives 32768.06, one past. A
    // typed 32767 is 1857889 twips and is refused too.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.top) + " / " + c.left);
        PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
        model.setText(MarginField::Top, QString::fromLatin1(c.top));
        model.setText(MarginField::Left, QString::fromLatin1(c.left));
        const bool fits = c.marginTop && c.marginLeft;
        // accept either returns both margins or throws ErrOverflow, so a box that is too large on
        // either side leaves no choice at all.
        try {
            const PageSetupChoice choice = model.accept();
            EXPECT_TRUE(fits) << "accepted";
            EXPECT_EQ(choice.page.MarginTop, c.marginTop);
            EXPECT_EQ(choice.page.MarginLeft, c.marginLeft);
        } catch (const RuntimeError &e) {
            EXPECT_FALSE(fits) << "refused";
            EXPECT_EQ(e.number(), ErrOverflow);
        }
    }
    // The page preview still draws a margin too large for OK, 32-bit
    // numbers beyond their range at the far end.
    PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
    model.setText(MarginField::Top, QStringLiteral("1e9"));
    model.setText(MarginField::Left, QStringLiteral("600"));
    // For drawing, topMarginTwips clamps to the int range instead of refusing: 1e9 mm becomes
    // 2147483647, and 600 mm stays 34020 though it is past 16 bits.
    EXPECT_EQ(model.topMarginTwips(), 2147483647);
    EXPECT_EQ(model.leftMarginTwips(), 34020);
    model.setText(MarginField::Top, QStringLiteral("-1e9"));
    EXPECT_EQ(model.topMarginTwips(), -2147483647 - 1);
}

// A number typed beyond a double's range is as far past the limits as it
// looks, not 0: OK refuses it, the page draws it at the far end and the
// steppers leave it alone; one too small to tell from 0 is 0.
TEST(PageSetup, ANumberPastADoublesRangeIsAnOverflowNotZero)
{
    constexpr int Far = 2147483647;
    constexpr int FarBack = -2147483647 - 1;
    const struct {
        const char *typed;
        std::optional<int> marginTop; // what OK stores; nothing: Overflow
        int drawnTwips;
        const char *afterStepUp; // the box after the fine stepper's Up
    } cases[] = {
        {"1e400", std::nullopt, Far, "1e400"},
        {"-1e400", std::nullopt, FarBack, "-1e400"},
        {" 1E400mm", std::nullopt, Far, " 1E400mm"},
        {"0.0001e400", std::nullopt, Far, "0.0001e400"},
        {"1e308", std::nullopt, Far, "1e308"}, // a double, but not in twips
        {"-1e308", std::nullopt, FarBack, "-1e308"},
        {"1e-400", 0, 0, "1"},
        {"5e-1", 28, 28, "1"}, // 0.5 mm: 28.35 twips, the millimetres 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        PageSetupModel model(startOn(A4Portrait, PageOrientation::Portrait, 1));
        // A number beyond a double, or whose twips pass one as 1e308 x 56.7 does, draws at an end
        // of the int range and is refused by OK, while 1e-400 reads as 0.
        model.setText(MarginField::Top, QString::fromLatin1(c.typed));
        EXPECT_EQ(model.topMarginTwips(), c.drawnTwips);
        try {
            EXPECT_EQ(model.accept().page.MarginTop, c.marginTop);
            EXPECT_TRUE(c.marginTop.has_value()) << "accepted";
        } catch (const RuntimeError &e) {
            EXPECT_FALSE(c.marginTop.has_value()) << "refused";
            EXPECT_EQ(e.number(), ErrOverflow);
            EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
        }
        // Up leaves a far number as typed, while 1e-400 and 0.5 both step to 1, since each counts
        // as 0 mm.
        model.step(Stepper::TopFine, +1);
        EXPECT_EQ(model.text(MarginField::Top), QString::fromLatin1(c.afterStepUp));
    }
}

TEST(PageSetup, PreviewShowsTheValuesBeingEdited)
{
    // The boxes open with 15 and 25 from the start's page, and four larger steps take the scale
    // from 1 to 2.
    PageSetupStart start = startOn(A4Portrait, PageOrientation::Portrait, 1);
    start.picturePixels = {100, 50};
    start.page = {15, 25, 850, 1418};
    PageSetupModel model(start);
    EXPECT_EQ(model.text(MarginField::Top), QStringLiteral("15"));
    EXPECT_EQ(model.text(MarginField::Left), QStringLiteral("25"));
    model.larger();
    model.larger();
    model.larger();
    model.larger();
    model.setText(MarginField::Top, QStringLiteral("10.5"));
    // The rectangle uses the unaccepted 10.5 mm top, 595 twips, and the left's 1418 twips; 100 x
    // 50 pixels at 20 twips times 2 give 4000 x 2000.
    EXPECT_EQ(model.pictureRect(), QRectF(1418, 595, 4000, 2000));
}

} // namespace
} // namespace tervolo
