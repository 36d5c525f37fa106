#include "platform/forms/first_frame.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace tervolo {
namespace {

// Every page of a window's fresh buffer stops the first frame with a fault
// when the frame is drawn into it (ten microseconds or more each in a
// virtual machine, where the host maps the page too). The kernel is asked to
// make them all at once instead, before the window maps: one call, a
// fraction of those stops. Nothing in the buffer changes.
void prepareBuffer(QImage &buffer)
{
#ifdef MADV_POPULATE_WRITE
    // Only whole pages inside the buffer; older kernels refuse the call, and
    // the frame then takes its pages one by one as before.
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    uchar *bytes = buffer.bits();
    const std::size_t size = std::size_t(buffer.sizeInBytes());
    const std::size_t skipped = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
    if (size >= skipped + page)
        ::madvise(bytes + skipped, (size - skipped) / page * page, MADV_POPULATE_WRITE);
#else
    (void)buffer;
#endif
}

} // namespace

void showFilledByWindowSystem(QWidget &window)
{
    // The interface is there whenever Qt can speak X11; the connection only
    // when the program does.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        window.show();
        return;
    }
    // The window and its buffer's shared memory are asked of the server and
    // waited for; made now, those answers do not queue behind the fill.
    window.winId();
    QBackingStore *store = window.backingStore();
    if (store)
        store->resize(window.size());
    auto *buffer = store ? dynamic_cast<QImage *>(store->paintDevice()) : nullptr;
    const bool filled = buffer && !buffer->isNull();
    if (filled) {
        prepareBuffer(*buffer);
        buffer->fill(window.palette().color(QPalette::Window));
    }
    window.show();
    if (filled) {
        // Put on the screen the way the frames are: the server reads the
        // buffer through its own mapping of it, and writes the screen under
        // the window, while the program gets its first frame ready. Qt waits
        // for this put to be taken in before it draws into the buffer again.
        store->flush(QRect(QPoint(0, 0), window.size()), window.windowHandle());
        xcb_flush(connection);
    }
}

} // namespace tervolo
