#include "modes/transition_effect.h"

#include <gtest/gtest.h>

#include <functional>

namespace tervolo {
namespace {

const QColor Background(10, 20, 30);

// Every pixel differs from its neighbours and from the background, so a
// misplaced or missing row shows.
QImage patterned(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 251, y % 241, (x + 2 * y) % 239 + 16));
    return image;
}

QImage blankCanvas(QSize screen)
{
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(Background);
    return canvas;
}

// The canvas that should result: background, and the picture's pixels inside
// `shown` (picture coordinates) placed with the picture's corner at `at`.
QImage expectedCanvas(QSize screen, const QImage &picture, QPoint at, const QRect &shown)
{
    QImage canvas = blankCanvas(screen);
    const QRect part = shown.intersected(picture.rect());
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (canvas.rect().contains(at.x() + x, at.y() + y))
                canvas.setPixel(at.x() + x, at.y() + y, picture.pixel(x, y));
    return canvas;
}

// Runs the effect to its end; `afterTick` sees the position that the tick used.
int runToEnd(TransitionEffect &effect, QImage &canvas,
             const std::function<void(qint64 position, bool finished)> &afterTick = {})
{
    int ticks = 0;
    while (effect.isRunning()) {
        const qint64 position = effect.position();
        const auto result = effect.tick(canvas);
        ++ticks;
        if (afterTick)
            afterTick(position, result.finished);
        if (ticks > 100000)
            break;
    }
    return ticks;
}

TEST(TransitionEffect, ModesOutsideTheKnownOnesAreBoxOut)
{
    const struct {
        int mode;
        Transition transition;
        bool holdsSlideShow;
    } cases[] = {
        {0, Transition::None, false},       {1, Transition::WipeDown, true},     {2, Transition::WipeRight, true},
        {3, Transition::FlyFromTop, false}, {4, Transition::FlyFromLeft, false}, {5, Transition::BoxOut, true},
        {7, Transition::BoxOut, true},      {-1, Transition::BoxOut, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(transitionForMode(c.mode), c.transition);
        EXPECT_EQ(transitionHoldsSlideShow(c.transition), c.holdsSlideShow);
    }
}

TEST(TransitionEffect, EachEffectEndsWithThePictureAloneAtItsOwnRestPosition)
{
    const struct {
        int mode;
        QSize screen;
        QSize picture;
        QPoint rest;
        int ticks; // with 4 fly steps per tick
    } cases[] = {
        // An odd W - w: None rounds 349.5 to even, the fly stops at 349,
        // wipes and Box out take 400 - 50.
        {0, {800, 600}, {101, 60}, {350, 270}, 1},
        {4, {800, 600}, {101, 60}, {349, 270}, 113}, // 349 + 101 + 1 steps
        {2, {800, 600}, {101, 60}, {350, 270}, 52},
        {5, {800, 600}, {101, 60}, {350, 270}, 22},
        {0, {800, 600}, {103, 60}, {348, 270}, 1},
        {4, {800, 600}, {103, 60}, {348, 270}, 113}, // 348 + 103 + 1 steps
        {2, {800, 600}, {103, 60}, {349, 270}, 53},
        {5, {800, 600}, {103, 60}, {349, 270}, 22},
        // The same along y; 7 acts as Box out.
        {3, {200, 151}, {40, 50}, {80, 50}, 26},
        {1, {200, 151}, {40, 50}, {80, 50}, 27},
        {7, {200, 151}, {40, 50}, {80, 50}, 12},
        {1, {200, 150}, {40, 100}, {80, 25}, 52},  // AniPos 0, 2, ..., 102
        {5, {400, 300}, {300, 200}, {50, 50}, 62}, // AniPos 0, 5, ..., 305
        // Larger than the screen: centred and cut; the fly ends off the top.
        {3, {100, 80}, {120, 101}, {-10, -11}, 23},
        {0, {100, 80}, {120, 101}, {-10, -10}, 1}, // -10.5 goes to the even -10
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", picture " << c.picture.width() << "x"
                                        << c.picture.height());
        const QImage picture = patterned(c.picture);
        EXPECT_EQ(transitionRestPosition(transitionForMode(c.mode), c.screen, c.picture), c.rest);
        TransitionEffect effect;
        QImage canvas = blankCanvas(c.screen);
        effect.start(c.mode, picture, c.screen, Background);
        EXPECT_EQ(runToEnd(effect, canvas), c.ticks);
        EXPECT_TRUE(canvas == expectedCanvas(c.screen, picture, c.rest, picture.rect()));
    }
}

// A wipe uncovers the band from its leading edge to 2 x AniPos, Box out the
// square of half side AniPos around the centres of view and picture; each
// keeps ticking until its position has passed the picture's size.
TEST(TransitionEffect, TimedEffectsUncoverTheirShapeTickByTick)
{
    const struct {
        int mode;
        QSize picture;
        QSize screen;
        int step;
        qint64 completeAt, lastTick;
        QRect (*shown)(qint64 position);
    } cases[] = {
        {1,
         {30, 100},
         {160, 140},
         2,
         50,
         102,
         [](qint64 p) { return QRect(0, 0, 30, int(std::min<qint64>(2 * p, 100))); }},
        {2,
         {100, 30},
         {160, 140},
         2,
         50,
         102,
         [](qint64 p) { return QRect(0, 0, int(std::min<qint64>(2 * p, 100)), 30); }},
        {5,
         {300, 200},
         {400, 300},
         5,
         150,
         305,
         [](qint64 p) { return QRect(150 - int(p), 100 - int(p), 2 * int(p), 2 * int(p)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const QImage picture = patterned(c.picture);
        const QPoint rest = transitionRestPosition(transitionForMode(c.mode), c.screen, c.picture);
        TransitionEffect effect;
        QImage canvas = blankCanvas(c.screen);
        effect.start(c.mode, picture, c.screen, Background);
        qint64 expectedPosition = 0;
        qint64 completeAt = -1;
        runToEnd(effect, canvas, [&](qint64 position, bool finished) {
            EXPECT_EQ(position, expectedPosition);
            expectedPosition += c.step;
            const QRect shown = c.shown(position);
            EXPECT_TRUE(canvas == expectedCanvas(c.screen, picture, rest, shown)) << position;
            if (completeAt < 0 && shown.contains(picture.rect()))
                completeAt = position;
            EXPECT_EQ(finished, position == c.lastTick);
        });
        EXPECT_EQ(completeAt, c.completeAt);
    }
}

// Several one-pixel steps go into one tick; each must clear the row or column
// it leaves, or the picture drags a trail behind it.
TEST(TransitionEffect, FliesLeaveNoTrailWhateverTheStepsPerTick)
{
    const QSize screen(120, 90);
    const QImage picture = patterned({30, 20});
    for (int steps : {1, 3, 7}) {
        for (int mode : {3, 4}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", steps " << steps);
            const bool down = mode == 3;
            const QPoint rest = transitionRestPosition(transitionForMode(mode), screen, picture.size());
            TransitionEffect effect(steps);
            QImage canvas = blankCanvas(screen);
            effect.start(mode, picture, screen, Background);
            EXPECT_EQ(effect.position(), down ? -20 : -30);
            runToEnd(effect, canvas, [&](qint64, bool) {
                const int edge = int(effect.position()) - 1; // the place of the tick's last step
                const QPoint at = down ? QPoint(rest.x(), edge) : QPoint(edge, rest.y());
                EXPECT_TRUE(canvas == expectedCanvas(screen, picture, at, picture.rect())) << edge;
            });
            EXPECT_EQ(effect.position() - 1, down ? rest.y() : rest.x());
        }
    }
}

// However large the picture or the screen, every effect shows something by
// its second tick and keeps its own pace to the end: a wipe's position moves
// 2 pixels per tick, Box out's 5 (its square 10), a fly's its steps per tick.
// A picture larger than the screen counts only the part on the screen: a
// wipe starts at the first row (column) on the screen, Box out ends once its
// square has passed the screen's larger side.
TEST(TransitionEffect, EveryEffectKeepsItsOwnPaceWhateverTheSize)
{
    const struct {
        const char *what;
        int mode;
        QSize screen;
        QSize picture;
        int step;     // the position's move per tick
        int complete; // the tick after which the picture stands complete
        int ticks;    // the tick after which the effect ends
    } cases[] = {
        // 300 rows on the screen: complete at position 150, ends past 300.
        {"wipe down, larger than the screen", 1, {400, 300}, {2000, 1500}, 2, 76, 152},
        {"wipe right, larger than the screen", 2, {400, 300}, {2000, 1500}, 2, 101, 202},
        // From -1500 to the rest at -600: 901 steps, 4 a tick.
        {"fly from top, larger than the screen", 3, {400, 300}, {2000, 1500}, 4, 226, 226},
        {"fly from left, larger than the screen", 4, {400, 300}, {2000, 1500}, 4, 301, 301},
        // The square covers the screen at half side 200 and ends past 400.
        {"box out, larger than the screen", 5, {400, 300}, {2000, 1500}, 5, 41, 82},
        {"wipe down over 900 rows", 1, {20, 1000}, {10, 900}, 2, 226, 452},
        {"wipe right over 900 columns", 2, {1000, 20}, {900, 10}, 2, 226, 452},
        {"fly from left over 951 columns", 4, {1000, 20}, {900, 10}, 4, 238, 238},
        {"box out over 2100 columns", 5, {2200, 20}, {2100, 10}, 5, 211, 422},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = patterned(c.picture);
        const QPoint rest = transitionRestPosition(transitionForMode(c.mode), c.screen, c.picture);
        const QImage blank = blankCanvas(c.screen);
        const QImage final = expectedCanvas(c.screen, picture, rest, picture.rect());
        TransitionEffect effect;
        QImage canvas = blank;
        effect.start(c.mode, picture, c.screen, Background);
        EXPECT_EQ(effect.step(), c.step);
        int tick = 0, firstShown = -1, complete = -1;
        runToEnd(effect, canvas, [&](qint64, bool) {
            ++tick;
            if (firstShown < 0 && canvas != blank)
                firstShown = tick;
            if (complete < 0 && canvas == final)
                complete = tick;
        });
        EXPECT_GE(firstShown, 1);
        EXPECT_LE(firstShown, 2);
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(tick, c.ticks);
        EXPECT_TRUE(canvas == final);
    }

    // The band of a wipe down starts at the screen's top with the picture's
    // first row on the screen.
    const QSize screen(400, 300);
    const QImage picture = patterned({2000, 1500});
    const QPoint rest = transitionRestPosition(Transition::WipeDown, screen, picture.size());
    TransitionEffect effect;
    QImage canvas = blankCanvas(screen);
    effect.start(1, picture, screen, Background);
    effect.tick(canvas);
    effect.tick(canvas);
    EXPECT_TRUE(canvas == expectedCanvas(screen, picture, rest, QRect(0, -rest.y(), 2000, 4)));
}

// The view runs the ticks that the clock says are due, so a timer that comes
// late, because painting a screenful takes longer than a tick, does not slow
// the effect down; a long stall does not make it jump to its end.
TEST(TransitionEffect, TheTicksKeepTheClocksPaceWhenTheTimerComesLate)
{
    for (int timerMs : {5, 7, 12, 30}) {
        SCOPED_TRACE(timerMs);
        qint64 now = 123456;
        TransitionPace pace([&now] { return now; });
        pace.restart();
        for (qint64 elapsed = 0; elapsed <= 1000; elapsed += timerMs) {
            now = 123456 + elapsed;
            const qint64 before = pace.ticksRun();
            const int due = pace.takeDue();
            EXPECT_EQ(due, pace.ticksRun() - before);
            EXPECT_EQ(pace.ticksRun(), elapsed / TransitionEffect::TickIntervalMs + 1) << elapsed;
        }
        now += 60000;
        EXPECT_EQ(pace.takeDue(), 200 / TransitionEffect::TickIntervalMs) << "a stall";
        pace.restart();
        EXPECT_EQ(pace.takeDue(), 1) << "a new effect starts from its first tick";
    }
    EXPECT_EQ(transitionTicksDue(0, 0), 1);
    EXPECT_EQ(transitionTicksDue(3, 1), 1) << "a tick each timeout at the least";
    EXPECT_EQ(transitionTicksDue(60000, 1), 200 / TransitionEffect::TickIntervalMs);
}

TEST(TransitionEffect, ANewPictureCancelsTheRunningEffect)
{
    const QSize screen(100, 100);
    const QImage first = patterned({60, 60});
    QImage second = patterned({20, 10});
    second.invertPixels();
    TransitionEffect effect;
    QImage canvas = blankCanvas(screen);
    effect.start(1, first, screen, Background);
    for (int i = 0; i < 5; ++i)
        effect.tick(canvas);
    ASSERT_TRUE(effect.isRunning());

    canvas.fill(Background); // the view clears itself before every picture
    effect.start(0, second, screen, Background);
    EXPECT_EQ(runToEnd(effect, canvas), 1);
    EXPECT_TRUE(canvas == expectedCanvas(screen, second, {40, 45}, second.rect()));

    // Once cancelled, or with nothing to show, a tick paints nothing.
    effect.start(5, first, screen, Background);
    effect.cancel();
    const QImage before = canvas;
    const auto result = effect.tick(canvas);
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.changed.isEmpty());
    EXPECT_TRUE(canvas == before);
    effect.start(0, QImage(), screen, Background);
    EXPECT_FALSE(effect.isRunning());
}

TEST(TransitionEffect, TransparentPartsOfThePictureShowTheBackground)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    for (int mode : {0, 1, 4}) {
        SCOPED_TRACE(mode);
        TransitionEffect effect;
        QImage canvas(8, 6, QImage::Format_RGB32);
        canvas.fill(Qt::white); // whatever was there before must not show through
        effect.start(mode, picture, canvas.size(), Background);
        runToEnd(effect, canvas);
        EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::red));
        EXPECT_EQ(canvas.pixelColor(3, 3), Background);
    }
}

} // namespace
} // namespace tervolo
