#include "viewer/drawing_surface.h"

#include "libs/imaging/large_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWindow>

namespace tervolo {
namespace {

constexpr QImage::Format CanvasFormat = QImage::Format_RGB32;

// The surface is as large as the window: its memory is had the way a
// decoded photo's is.
QImage canvasOf(QSize size)
{
    QImage canvas = imaging::allocateImage(size, CanvasFormat);
    return canvas.isNull() ? QImage(size, CanvasFormat) : canvas;
}

} // namespace

void DrawingSurface::prepareCanvas(QSize size) { imaging::prepareImage(size, CanvasFormat); }

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent), m_kept(1, 1), m_wanted(1, 1)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas = canvasOf(m_wanted);
    m_canvas.fill(m_back);
}

void DrawingSurface::setBackColor(const QColor &color)
{
    // What waits for a settle is filled with the colour of its own time.
    settle();
    m_back = color;
}

void DrawingSurface::Cls()
{
    m_kept = QSize(0, 0);
    update();
}

QImage &DrawingSurface::canvas()
{
    settle();
    return m_canvas;
}

const QImage &DrawingSurface::canvas() const
{
    settle();
    return m_canvas;
}

void DrawingSurface::settle() const
{
    if (m_kept == m_canvas.size() && m_wanted == m_canvas.size())
        return;
    if (m_wanted == m_canvas.size() && m_kept.isEmpty()) {
        m_canvas.fill(m_back);
    } else if (m_wanted == m_canvas.size()) {
        QPainter painter(&m_canvas);
        for (const QRect &lost : QRegion(m_canvas.rect()).subtracted(QRect(QPoint(0, 0), m_kept)))
            painter.fillRect(lost, m_back);
    } else {
        QImage grown = canvasOf(m_wanted);
        // Memory made ahead for a surface of another size is not kept on.
        imaging::dropPreparedImage();
        grown.fill(m_back);
        if (!m_kept.isEmpty())
            QPainter(&grown).drawImage(QPoint(0, 0), m_canvas, QRect(QPoint(0, 0), m_kept));
        m_canvas = std::move(grown);
    }
    m_kept = m_canvas.size();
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
    const QImage &pixels = canvas();
    for (const QRect &rect : event->region())
        painter.drawImage(rect.topLeft(), pixels, rect);
    // A window that the window system has not put on the screen yet is
    // painted into its buffer only.
    if (const QWindow *shown = window()->windowHandle(); shown && shown->isExposed())
        Q_EMIT painted();
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    m_wanted = event->size().expandedTo(QSize(1, 1));
    m_kept = m_kept.boundedTo(m_wanted);
    Q_EMIT resized();
}

} // namespace tervolo
