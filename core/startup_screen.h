#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace tervolo {

class FormTimer;
struct SharedState;

// The swing of the start-up animation: cells 4, 5 ... 20, 19 ... 0, 1 ...
// with each end cell shown once per turn.
class StartupAnimation {
public:
    static constexpr int CellCount = 21;
    // The cell to paint now; the next call gives the following one.
    int tick();

private:
    int m_cellNo = 4;
    int m_cellStep = 1;
};

// The elliptic start-up screen: a background picture, a small animation, an
// OK button and "Don't show this screen again". OK (mouse or Enter) starts
// the main window, once, through startMainWindow (false: it failed to load,
// and the program ends).
class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(SharedState &shared, std::function<bool()> startMainWindow, QWidget *parent = nullptr);

    void load();

    QCheckBox &Check1() const { return *m_check; }
    QWidget &Picture2() const { return *m_button; }
    int paintedCell() const { return m_paintedCell; }
    bool started() const { return m_started; }
    // The start sequence; only the first call does anything.
    void StartMainWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Timer1_Timer();
    void setPressedLook(bool pressed);

    QPixmap m_background;
    QPixmap m_cells;
    QPixmap m_released;
    QPixmap m_pressed;
    QLabel *m_button = nullptr;
    QLabel *m_okLabel = nullptr;
    QCheckBox *m_check = nullptr;
    QWidget *m_checkFocus = nullptr;
    QWidget *m_buttonFocus = nullptr;
    FormTimer *m_timer = nullptr;
    SharedState &m_shared;
    std::function<bool()> m_startMainWindow;
    StartupAnimation m_animation;
    int m_paintedCell = -1;
    bool m_started = false;
};

} // namespace tervolo
