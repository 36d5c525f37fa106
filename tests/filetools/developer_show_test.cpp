/*
 * Checks the timed parts of the developer's information show. Dissolve orders the picture's
 * 2-pixel cells and hands them out in steps, Marquee scrolls the title through a caption of 20
 * characters, and LineSlide moves the lines in one after another. Each is driven only by its own
 * calls, with no window, so every expected value comes from ticking or stepping a fresh object.
 */
#include "filetools/developer_show.h"

#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace tervolo {
namespace {

TEST(Dissolve, EveryCellComesOnceInTheDrawnOrder)
{
    // The order function takes a number source in place of the random generator. Values at both
    // ends of [0, 1), and 1.0 itself, must still give each cell exactly once.
    const std::vector<double> sources{0.0, 0.5, 0.999999999, 1.0};
    for (const double value : sources) {
        std::vector<int> order = Dissolve::order([value] { return value; });
        ASSERT_EQ(order.size(), std::size_t(Dissolve::CellCount)) << value;
        if (value == 0.0) {
            // Always the first place: its cell, then the cell moved into it from the end.
            EXPECT_EQ(order[0], 0);
            EXPECT_EQ(order[1], 37500);
            EXPECT_EQ(order[2], 37499);
            EXPECT_EQ(order.back(), 1);
        }
        std::sort(order.begin(), order.end());
        std::vector<int> all(Dissolve::CellCount);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all) << value;
    }
    // The default order draws real random numbers, so only the absence of repeats is checked.
    std::vector<int> random = Dissolve::order();
    std::sort(random.begin(), random.end());
    EXPECT_TRUE(std::adjacent_find(random.begin(), random.end()) == random.end());
}

TEST(Dissolve, StepsCoverThePictureOnceInCellsOfTwoPixels)
{
    // Cells are numbered row by row, 250 to a 500-pixel row. Cell 251 is therefore row 1, column
    // 1, at (2, 2), and cell 37500 starts a new row at y 300, below the 300 full rows.
    EXPECT_EQ(Dissolve::cellRect(0), QRect(0, 0, 2, 2));
    EXPECT_EQ(Dissolve::cellRect(251), QRect(2, 2, 2, 2));
    EXPECT_EQ(Dissolve::cellRect(37499), QRect(498, 298, 2, 2));
    EXPECT_EQ(Dissolve::cellRect(37500), QRect(0, 300, 2, 2));

    Dissolve dissolve;
    QList<QRect> cells;
    int steps = 0;
    while (!dissolve.finished()) {
        const QList<QRect> step = dissolve.nextStep();
        ASSERT_FALSE(step.isEmpty());
        ASSERT_LE(step.size(), Dissolve::CellsPerStep);
        cells += step;
        ++steps;
    }
    EXPECT_TRUE(dissolve.nextStep().isEmpty());
    // The step count is CellCount divided by CellsPerStep, rounded up, so the last step may hold
    // fewer cells.
    EXPECT_EQ(steps, (Dissolve::CellCount + Dissolve::CellsPerStep - 1) / Dissolve::CellsPerStep);
    // The 500 x 300 pixels of the full rows, each painted once.
    std::vector<int> covered(500 * 300, 0);
    // y stops at 300 because cells past the full rows lie below the counted area; every pixel
    // above that line must be painted exactly once.
    for (const QRect &cell : cells) {
        for (int y = cell.top(); y <= cell.bottom() && y < 300; ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++covered[std::size_t(y * 500 + x)];
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
}

TEST(Marquee, TheCaptionMovesThroughTwentyBlanksAndTheTitle)
{
    // Before any tick the whole 24-character title shows. Each tick then moves a 20-character
    // window one place along 20 blanks followed by the title, and the window shortens at the end,
    // so tick 44 leaves just "N". The cycle repeats every 44 ticks, so tick 45 matches tick 1,
    // tick 46 matches tick 2 and tick 89 matches tick 1.
    const QString blanks(20, QLatin1Char(' '));
    const QList<std::pair<int, QString>> cases{
        {0, QStringLiteral("DEVELOPER'S  INFORMATION")},
        {1, blanks},
        {21, QStringLiteral("DEVELOPER'S  INFORMA")},
        {24, QStringLiteral("ELOPER'S  INFORMATIO")},
        {44, QStringLiteral("N")},
        {45, blanks},
        {46, QString(19, QLatin1Char(' ')) + QLatin1Char('D')},
        {89, blanks},
    };
    for (const auto &[ticks, caption] : cases) {
        Marquee marquee;
        for (int i = 0; i < ticks; ++i)
            marquee.tick();
        EXPECT_EQ(marquee.caption(), caption) << ticks;
    }
}

TEST(LineSlide, LinesComeInOneAfterAnotherAndStopAt4320)
{
    ASSERT_EQ(developerLines().size(), LineSlide::LineCount);
    // Each line starts at -2880 and moves 800 per tick, so it needs nine ticks to reach 4320, and
    // the next line starts on the tenth. After 80 ticks the last line is one step short at 3520,
    // and tick 81 lands it and finishes the slide, while tick is expected to report movement on 80
    // ticks only.
    const QList<std::pair<int, std::vector<int>>> cases{
        {1, {-2080, -2880, -2880, -2880, -2880, -2880, -2880, -2880, -2880}},
        {9, {4320, -2880, -2880, -2880, -2880, -2880, -2880, -2880, -2880}},
        {10, {4320, -2080, -2880, -2880, -2880, -2880, -2880, -2880, -2880}},
        {80, {4320, 4320, 4320, 4320, 4320, 4320, 4320, 4320, 3520}},
        {81, {4320, 4320, 4320, 4320, 4320, 4320, 4320, 4320, 4320}},
        {90, {4320, 4320, 4320, 4320, 4320, 4320, 4320, 4320, 4320}},
    };
    for (const auto &[ticks, lefts] : cases) {
        LineSlide slide;
        int moving = 0;
        for (int i = 0; i < ticks; ++i)
            moving += slide.tick() ? 1 : 0;
        std::vector<int> actual;
        for (int line = 0; line < LineSlide::LineCount; ++line)
            actual.push_back(slide.left(line));
        EXPECT_EQ(actual, lefts) << ticks;
        EXPECT_EQ(slide.finished(), ticks >= 81) << ticks;
        EXPECT_EQ(moving, std::min(ticks, 80)) << ticks;
    }
}

} // namespace
} // namespace tervolo
