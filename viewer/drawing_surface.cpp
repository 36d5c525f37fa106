#include "viewer/drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace tervolo {

DrawingSurface::DrawingSurface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas = QImage(1, 1, QImage::Format_RGB32);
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
    QPainter painter(this);
    painter.drawImage(event->rect(), m_canvas, event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent *event)
{
    const QSize wanted = event->size().expandedTo(QSize(1, 1));
    if (wanted != m_canvas.size()) {
        QImage grown(wanted, QImage::Format_RGB32);
        grown.fill(m_back);
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_canvas);
        painter.end();
        m_canvas = std::move(grown);
    }
    Q_EMIT resized();
}

} // namespace tervolo
