#include "platform/forms/first_frame.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <xcb/xcb.h>

namespace tervolo {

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
    if (QBackingStore *store = window.backingStore())
        store->resize(window.size());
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
