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
void prepareBuffer(QBackingStore &store)
{
#ifdef MADV_POPULATE_WRITE
    const auto *buffer = dynamic_cast<const QImage *>(store.paintDevice());
    if (!buffer || buffer->isNull())
        return;
    // Only whole pages inside the buffer; older kernels refuse the call, and
    // the frame then takes its pages one by one as before.
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    auto *bytes = const_cast<uchar *>(buffer->constBits());
    const std::size_t size = std::size_t(buffer->sizeInBytes());
    const std::size_t skipped = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
    if (size >= skipped + page)
        ::madvise(bytes + skipped, (size - skipped) / page * page, MADV_POPULATE_WRITE);
#else
    (void)store;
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
    // The buffer's shared memory is asked of the server and waited for; made
    // now, that answer does not queue behind the fill below.
    const auto id = xcb_window_t(window.winId());
    if (QBackingStore *store = window.backingStore()) {
        store->resize(window.size());
        prepareBuffer(*store);
    }
    window.show();
    // Opaque in a visual with alpha; the bits above a 24-bit visual's depth
    // are not looked at. The background is taken back after the fill: Qt's
    // windows keep none, so that a resize shows no background before the
    // new frame.
    const uint32_t pixel = window.palette().color(QPalette::Window).rgba();
    const uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0);
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(connection);
}

} // namespace tervolo
