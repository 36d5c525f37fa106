#pragma once

#include <QRectF>
#include <QWidget>

namespace tervolo {

// The frame laid 3 pixels outside the drawn picture, a thin border that marks
// it. Its position and size are kept exactly as computed; the widget sits at
// the whole-pixel rounding.
class FrameImage : public QWidget {
    Q_OBJECT
public:
    explicit FrameImage(QWidget *parent = nullptr);

    double Left() const { return m_rect.x(); }
    double Top() const { return m_rect.y(); }
    double Width() const { return m_rect.width(); }
    double Height() const { return m_rect.height(); }
    QRectF frameRect() const { return m_rect; }
    void setFrameRect(const QRectF &rect);
    void setFrameSize(double width, double height);

    void setBorderColor(const QColor &color);

Q_SIGNALS:
    // A button went down or up on the frame; the position is measured from
    // the frame's own corner. The frame keeps the mouse from press to release.
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
                   const QPointF &position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPointF &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF m_rect;
    QColor m_border;
};

} // namespace tervolo
