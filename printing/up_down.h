#pragma once

#include <QWidget>

class QToolButton;

namespace tervolo {

// An up-down control: two arrow buttons that step the number in the box
// they are bound to. The box's owner does the stepping, within its range.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    QToolButton &upButton() const { return *m_up; }
    QToolButton &downButton() const { return *m_down; }

Q_SIGNALS:
    // +1 for the up arrow, -1 for the down arrow.
    void stepped(int direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace tervolo
