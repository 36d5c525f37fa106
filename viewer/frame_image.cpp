/*
 * Draws a thin border widget, keeping its exact fractional rectangle apart from its whole-pixel
 * geometry, and forwards mouse presses and releases as signals.
 */
#include "viewer/frame_image.h"

#include "libs/runtime/numbers.h"

#include <QMouseEvent>
#include <QPainter>

namespace tervolo {

FrameImage::FrameImage(QWidget *parent) : QWidget(parent), m_border(128, 128, 128)
{
    // Qt does not fill the frame's background before painting, so paintEvent draws the border line
    // alone.
    setAttribute(Qt::WA_NoSystemBackground);
}

void FrameImage::setFrameRect(const QRectF &rect)
{
    m_rect = rect;
    setGeometry(int(wholeNumber(rect.x())), int(wholeNumber(rect.y())), int(wholeNumber(rect.width())),
                int(wholeNumber(rect.height())));
}

void FrameImage::setFrameSize(double width, double height)
{
    setFrameRect(QRectF(m_rect.topLeft(), QSizeF(width, height)));
}

void FrameImage::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void FrameImage::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mouseDown(event->button(), event->buttons(), event->modifiers(), event->position());
}

void FrameImage::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position());
}

void FrameImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_border);
    // Shrinking by one keeps the right and bottom lines inside: a 100 by 50 widget gets lines at x
    // 0 and 99, y 0 and 49.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tervolo
