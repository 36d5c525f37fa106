#include "viewer/drawing_surface.h"

#include "libs/imaging/large_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

namespace tervolo {
namespace {

// The surface is as large as the window: its memory is had the way a
// decoded photo's is.
QImage canvasOf(QSize size)
{
    QImage canvas = imaging::allocateImage(size, QImage::Format_RGB32);
    return canvas.isNull() ? QImage(size, QImage::Format_RGB32) : canvas;
}

} // namespace

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas = canvasOf(QSize(1, 1));
    m_canvas.fill(m_back);
}

void DrawingSurface::setBackColor(const QColor &color) { m_back = color; }

void DrawingSurface::Cls()
{
    m_canvas.fill(m_back);
    update();
}

void DrawingSurface::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void DrawingSurface::paintEvent(QPaintEvent *event)
{
    // What is exposed of the surface, without what the bars and the list
    // cover: the bounding rectangle would copy the whole window.
    QPainter painter(this);
    for (const QRect &rect : event->region())
        painter.drawImage(rect.topLeft(), m_canvas, rect);
    // A window that the window system has not put on the screen yet is
    // painted into its buffer only.
    if (const QWindow *shown = window()->windowHandle(); shown && shown->isExposed())
        Q_EMIT painted();
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    const QSize wanted = event->size().expandedTo(QSize(1, 1));
    if (wanted != m_canvas.size()) {
        QImage grown = canvasOf(wanted);
        grown.fill(m_back);
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
        painter.end();
        m_canvas = std::move(grown);
    }
    Q_EMIT resized();
}

} // namespace tervolo
