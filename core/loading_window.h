#pragma once

#include <QElapsedTimer>
#include <QFrame>

class QEventLoop;
class QProgressBar;

namespace tervolo {

// The small loading window shown while the main window loads: no title bar,
// a label and a progress bar that the main window's load advances to 18.
class Form13 : public QFrame {
    Q_OBJECT
public:
    explicit Form13(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1() const { return m_progress; }
    void setProgress(int value);
    // Waits, briefly and deaf to the user, until the window system has put
    // the shown window on the screen, then draws it: the load that follows
    // holds every event back, an expose among them.
    void waitUntilDrawn();

protected:
    bool event(QEvent *event) override;

private:
    QProgressBar *m_progress;
    QEventLoop *m_waitingForExpose = nullptr;
    QElapsedTimer m_drawn;
};

} // namespace tervolo
