/*
 * Provides the two widgets of a thumbnail box: a sunken frame that paints its picture unscaled at
 * the contents' corner, and a label that draws its name shortened in the middle to fit.
 */
#include "modes/thumbnail_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace tervolo {

ThumbnailBoxWidget::ThumbnailBoxWidget(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    setPalette(colours);
}

void ThumbnailBoxWidget::setPicture(const QImage &picture)
{
    // A matching cache key means the same image data, so the repaint is skipped.
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    update();
}

void ThumbnailBoxWidget::paintEvent(QPaintEvent *event)
{
    // The frame and the dark fill are painted first, and the picture goes on top inside the frame.
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_picture);
}

void ThumbnailBoxWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

ThumbnailNameLabel::ThumbnailNameLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
}

void ThumbnailNameLabel::setName(const QString &name)
{
    setText(name);
    setToolTip(name);
}

QString ThumbnailNameLabel::shownText() const
{
    // The name is shortened against the current contents width on each call, so a resize changes
    // what is shown.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ThumbnailNameLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This replaces QLabel's own drawing, so the shortened text is shown while text() keeps the
    // whole name.
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace tervolo
