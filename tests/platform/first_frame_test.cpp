#include "platform/forms/first_frame.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tervolo {
namespace {

// A window whose frames never reach the screen in this test: what shows
// there is the fill put before the first frame.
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

// The window's colour is on the screen before the program has drawn
// anything, while the program's first frame is still waiting in its event
// queue: the server has taken in the buffer and written the screen under the
// window already, which the first frame's put then finds done.
TEST(FirstFrame, TheServerFillsTheWindowBeforeTheProgramDraws)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the fill is put through the X server; this runs on a virtual display";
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

struct Pages {
    int inMemory = -1;
    int whole = 0;
};

// Of the pages wholly inside the window's buffer, those in memory.
Pages pagesOf(const QImage &buffer)
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    auto *bytes = const_cast<uchar *>(buffer.constBits());
    const std::size_t size = std::size_t(buffer.sizeInBytes());
    const std::size_t skipped = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
    std::vector<unsigned char> resident(size > skipped ? (size - skipped) / page : 0);
    Pages pages;
    pages.whole = int(resident.size());
    if (resident.empty() || ::mincore(bytes + skipped, resident.size() * page, resident.data()) != 0)
        return pages;
    pages.inMemory = 0;
    for (const unsigned char flags : resident)
        pages.inMemory += flags & 1;
    return pages;
}

// The window's fresh buffer is made whole before the window maps, so that
// the first frame does not stop at each of its pages.
TEST(FirstFrame, TheBufferIsMadeBeforeTheFrameIsDrawnIntoIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the buffer is the X server's shared memory; this runs on a virtual display";
    UndrawnWindow window;
    window.resize(640, 480);
    showFilledByWindowSystem(window);
    const auto *buffer = dynamic_cast<const QImage *>(window.backingStore()->paintDevice());
    ASSERT_NE(buffer, nullptr);
    const Pages pages = pagesOf(*buffer);
    EXPECT_GT(pages.whole, 256);
    EXPECT_EQ(pages.inMemory, pages.whole);
}

} // namespace
} // namespace tervolo
