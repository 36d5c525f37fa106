#pragma once

#include <QFrame>
#include <QImage>

namespace tervolo {

// One box of the thumbnail page: a sunken frame that shows its thumbnail, or
// only its own background, the blank look, when it has none.
class ThumbnailBoxWidget : public QFrame {
    Q_OBJECT
public:
    explicit ThumbnailBoxWidget(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

} // namespace tervolo
