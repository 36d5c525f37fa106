#include "core/loading_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// Counts the drawings of a widget.
class Paints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// The load holds every event back and advances the bar eighteen times in a
// few milliseconds; the bar is drawn once a frame (each drawing waits for the
// window system), and its last step is still there to be drawn.
TEST(LoadingWindow, TheBarIsDrawnOnceAFrame)
{
    qint64 now = 1000;
    Form13 window;
    window.setFrameClock([&now] { return now; });
    window.show();
    window.waitUntilDrawn();
    Paints paints;
    window.ProgressBar1()->installEventFilter(&paints);

    const struct {
        qint64 elapsed; // ms since the last drawing, at each step
        int drawings;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {40, 1}};
    qint64 drawnAt = now;
    int step = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsed);
        paints.count = 0;
        now = drawnAt + c.elapsed;
        window.setProgress(++step);
        window.setProgress(++step);
        window.setProgress(++step);
        EXPECT_EQ(paints.count, c.drawings);
        if (c.drawings > 0)
            drawnAt = now;
    }
    EXPECT_EQ(window.ProgressBar1()->value(), step);
}

// The window is drawn once before the load, whether its expose came while it
// was waited for or before: each further drawing waits for the window system
// to take in the one before.
TEST(LoadingWindow, IsDrawnOnceBeforeTheLoad)
{
    for (const bool exposedBeforeTheWait : {false, true}) {
        SCOPED_TRACE(exposedBeforeTheWait);
        Form13 window;
        Paints paints;
        window.installEventFilter(&paints);
        window.show();
        if (exposedBeforeTheWait)
            QCoreApplication::processEvents();
        window.waitUntilDrawn();
        EXPECT_EQ(paints.count, 1);
    }
}

} // namespace
} // namespace tervolo
