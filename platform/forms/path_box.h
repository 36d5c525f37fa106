#pragma once

#include <QString>
#include <QWidget>

namespace tervolo {

// A display-only box for a path, as the dialogs show a chosen folder: one
// line on the button-face background, without a border. A path wider than
// the box gives up its start to an ellipsis, so that the folder chosen last
// stays in view, and is then told whole in the tooltip. text() is always the
// whole path.
class PathBox : public QWidget {
    Q_OBJECT
public:
    explicit PathBox(QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // What the box shows of its path.
    QString shownText() const;

    // As wide and high as a one-line text box: the path never widens it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateToolTip();

    QString m_text;
};

} // namespace tervolo
