#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>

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

// The name under a box. The box is narrower than many names (a camera's
// "IMG_20240101_123456.jpg"), so a name that does not fit loses its middle
// to an ellipsis, keeping its start and its extension; text() and the
// tooltip keep the whole name.
class ThumbnailNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit ThumbnailNameLabel(QWidget *parent = nullptr);

    void setName(const QString &name);
    // What the label shows of its name.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tervolo
