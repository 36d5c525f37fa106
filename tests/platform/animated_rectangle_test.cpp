#include "platform/forms/animated_rectangle.h"

#include "support/one_colour_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace tervolo {
namespace {

qint64 areaOf(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &part : region)
        area += qint64(part.width()) * part.height();
    return area;
}

TEST(FlyingFrameShape, IsTheOutlineAndTheCaptionBandAlone)
{
    struct Case {
        QSize size;
        qint64 area;
        std::vector<QPoint> uncovered;
    };
    const Case cases[] = {
        // 2 + 2 columns and 7 + 2 rows drawn, the 36 x 21 inside not.
        {{40, 30}, 40 * 30 - 36 * 21, {{2, 7}, {37, 7}, {2, 27}, {37, 27}, {20, 15}}},
        {{5, 10}, 5 * 10 - 1, {{2, 7}}},
        // Too narrow or too low to have an inside: covered whole.
        {{4, 30}, 4 * 30, {}},
        {{40, 9}, 40 * 9, {}},
        {{1, 1}, 1, {}},
        {{0, 0}, 0, {}},
        {{0, 20}, 0, {}},
    };
    for (const Case &c : cases) {
        const QRegion shape = flyingFrameShape(c.size);
        EXPECT_EQ(areaOf(shape), c.area) << c.size.width() << "x" << c.size.height();
        if (!shape.isEmpty()) {
            EXPECT_EQ(shape.boundingRect(), QRect(QPoint(0, 0), c.size)) << c.size.width() << "x" << c.size.height();
        }
        // A window's shape changes with every step: it stays a handful of
        // rectangles, however large the rectangle.
        EXPECT_LE(shape.rectCount(), 4) << c.size.width() << "x" << c.size.height();
        for (const QPoint &point : c.uncovered)
            EXPECT_FALSE(shape.contains(point))
                << c.size.width() << "x" << c.size.height() << " at " << point.x() << "," << point.y();
    }
}

// A window of one colour of its own, drawn by the program.
class Underneath : public QWidget {
public:
    static inline const QColor Colour{0x12, 0x9a, 0x56};

    explicit Underneath(const QRect &at) { test::fillWithOneColour(*this, at, Colour); }
};

// Whether the screen shows the flying rectangle's outline and caption band
// at `at`, in `seen` (a grab whose top-left corner is the screen's `origin`).
bool outlineShows(const QImage &seen, const QPoint &origin, const QRect &at, const QColor &caption)
{
    const QRect local = at.translated(-origin);
    const QPoint sides[] = {{local.center().x(), local.top() + 3},
                            {local.left(), local.center().y()},
                            {local.left() + 1, local.center().y()},
                            {local.right(), local.center().y()},
                            {local.center().x(), local.bottom()}};
    for (const QPoint &point : sides)
        if (!seen.rect().contains(point) || seen.pixelColor(point) != caption)
            return false;
    return true;
}

// On an X display without a compositing manager, the rectangle that flies
// over a window leaves the window's pixels under its inside in sight: it
// shows its outline and caption band and nothing else. The test owns the
// flight's clock and holds the rectangle halfway while it reads the screen.
TEST(RectangleFlight, TheWindowUnderItsInsideStaysInSight)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "what shows is the X server's; this runs on a virtual display";
    qint64 now = 0;
    setRectangleFlightClock([&now] { return now; });
    setRectangleAnimationTime(220);

    const QRect from(60, 40, 520, 380);
    Underneath window(from);
    window.show();
    QScreen *screen = window.screen();
    const auto grab = [&] { return screen->grabWindow(0, from.x(), from.y(), from.width(), from.height()).toImage(); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return grab().pixelColor(from.width() / 2, from.height() / 2) == Underneath::Colour; }, 10000));
    const QImage before = grab();

    const QRect to(300, 240, 160, 90);
    bool landed = false;
    animateRectangle(from, to, [&landed] { landed = true; });
    now = rectangleAnimationTime() / 2;
    const QRect halfway = flyingFramePlace(from, to, now, rectangleAnimationTime());
    ASSERT_NE(halfway, from);
    ASSERT_NE(halfway, to);
    const QColor caption = QApplication::palette().color(QPalette::Highlight);
    ASSERT_NE(caption, Underneath::Colour);
    QImage seen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            seen = grab();
            return outlineShows(seen, from.topLeft(), halfway, caption);
        },
        10000))
        << "the outline never showed halfway";

    const QRect inside = halfway.adjusted(FlyingFrameEdge, FlyingFrameBand, -FlyingFrameEdge, -FlyingFrameEdge)
                             .translated(-from.topLeft());
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += seen.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(changed, 0) << "of " << inside.width() * inside.height() << " pixels inside the rectangle";
    EXPECT_FALSE(landed);

    now = rectangleAnimationTime();
    EXPECT_TRUE(QTest::qWaitFor([&landed] { return landed; }, 10000));
    setRectangleFlightClock({});
}

// Every flight lands once: at its end, or where it is when its window closes
// early, as every window of the program does when the program ends, so that
// whoever waits for the landing goes on.
TEST(RectangleFlight, LandsOnceAlsoWhenItsWindowClosesEarly)
{
    qint64 now = 0;
    setRectangleFlightClock([&now] { return now; });
    setRectangleAnimationTime(220);
    for (const bool closedEarly : {false, true}) {
        SCOPED_TRACE(closedEarly ? "closed early" : "flown to its end");
        now = 0;
        int landings = 0;
        animateRectangle(QRect(0, 0, 300, 200), QRect(100, 100, 80, 40), [&landings] { ++landings; });
        EXPECT_EQ(landings, 0);
        if (closedEarly) {
            QApplication::closeAllWindows();
            EXPECT_EQ(landings, 1);
        }
        now = rectangleAnimationTime();
        EXPECT_TRUE(QTest::qWaitFor([&landings] { return landings > 0; }));
        // The window is gone once it has landed, and its steps with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_EQ(landings, 1);
    }
    setRectangleFlightClock({});
}

} // namespace
} // namespace tervolo
