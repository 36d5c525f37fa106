#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tervolo {

// The main window's client area and its persistent drawing surface: what is
// drawn stays until Cls, also when other windows cover it. The toolbar, the
// status bar, the file list and the frame lie on it as child widgets.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget *parent = nullptr);

    // Makes the memory of a surface of this size ahead, on the calling
    // thread (any thread: nothing of Qt's is touched); the first surface of
    // that size takes it.
    static void prepareCanvas(QSize size);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor &color);
    // Clears the surface to the back colour.
    void Cls();
    // The surface's pixels; call update() (or drawn()) after painting on it.
    QImage &canvas();
    const QImage &canvas() const;
    void drawn() { update(); }

Q_SIGNALS:
    void resized();
    // A paint of the surface has gone to the screen.
    void painted();
    // A button went down on the surface or on a child that lets its clicks through.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The pixels follow the surface's size and its clears when they are next
    // used, not at every resize: a window that is shown sends its resizes
    // before the window system maps it, and a window-sized surface is fresh
    // memory that takes milliseconds to come by.
    void settle() const;

    mutable QImage m_canvas;
    // What a settle keeps of the pixels: the smallest size since the last
    // one (a shrink loses what it cuts), or nothing after a clear.
    mutable QSize m_kept;
    QSize m_wanted;
    QColor m_back = Qt::black;
};

} // namespace tervolo
