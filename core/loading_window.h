#pragma once

#include <QFrame>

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

private:
    QProgressBar *m_progress;
};

} // namespace tervolo
