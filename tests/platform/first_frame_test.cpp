#include "platform/forms/first_frame.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace tervolo {
namespace {

// A window whose frames never reach the screen in this test: what shows
// there is the server's own fill.
class UndrawnWindow : public QWidget {
public:
    UndrawnWindow()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0x12, 0x9a, 0x56));
        setPalette(colours);
        setGeometry(40, 30, 160, 90);
    }
};

// The fill is the X server's: the window's colour is on the screen before
// the program has drawn anything, while the program's first frame is still
// waiting in its event queue.
TEST(FirstFrame, TheServerFillsTheWindowBeforeTheProgramDraws)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the fill is the X server's; this runs on a virtual display";
    UndrawnWindow window;
    showFilledByWindowSystem(window);
    // Read from the screen itself (the root window) without running the
    // event loop: no frame of the program's has been flushed yet.
    const QImage seen = window.screen()->grabWindow(0, 40, 30, 160, 90).toImage();
    ASSERT_FALSE(seen.isNull());
    int filled = 0;
    for (int y = 0; y < seen.height(); y += 10)
        for (int x = 0; x < seen.width(); x += 10)
            filled += seen.pixelColor(x, y) == QColor(0x12, 0x9a, 0x56);
    EXPECT_EQ(filled, ((seen.width() + 9) / 10) * ((seen.height() + 9) / 10));
}

} // namespace
} // namespace tervolo
