#pragma once

#include <QFrame>

#include <functional>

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
    // the shown window on the screen and it is drawn there (once): the load
    // that follows holds every event back, an expose among them.
    void waitUntilDrawn();
    // The clock, in milliseconds, that the bar's drawings are spaced on
    // (tests drive their own).
    using FrameClock = std::function<qint64()>;
    void setFrameClock(FrameClock clock) { m_clock = std::move(clock); }

protected:
    bool event(QEvent *event) override;

private:
    QProgressBar *m_progress;
    QEventLoop *m_waitingForExpose = nullptr;
    FrameClock m_clock;
    // When the bar was last drawn; none yet.
    qint64 m_drawnAt = -1;
    // The window itself has been drawn on the screen.
    bool m_drawnWhole = false;
};

} // namespace tervolo
