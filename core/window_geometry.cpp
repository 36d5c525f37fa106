/*
 * Converts twips to whole pixels for rectangles, sizes and points. Also centres a window on the
 * work area of its own screen or, failing that, the primary screen.
 */
#include "core/window_geometry.h"

#include "libs/runtime/numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tervolo {
namespace {

int px(double twips) { return int(wholeNumber(twipsToPixels(twips))); }

} // namespace

QRect twipsRect(double left, double top, double width, double height)
{
    return {px(left), px(top), px(width), px(height)};
}

QSize twipsSize(double width, double height) { return {px(width), px(height)}; }

QPoint twipsPoint(double x, double y) { return {px(x), px(y)}; }

void centerOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window is centred, not just its
    // client area.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace tervolo
