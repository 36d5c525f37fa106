#pragma once

#include "modes/full_screen_navigation.h"
#include "modes/transition_effect.h"
#include "platform/picture/picture_preparer.h"

#include <QImage>
#include <QWidget>

namespace tervolo {

class Form1;
class FormTimer;
struct SharedState;

// The control-less full-screen view: a borderless window over the whole
// screen in the main window's background colour, showing the main list's
// pictures one at a time, centred at their natural size, each brought in by
// the transition the switches choose. Space and Backspace step, Pause runs
// the view's own slide show, F2 or a click closes; on closing, the main
// window shows the last picture at its zoom and gets back a slide show that
// runs here.
//
// One instance is kept; each opening is Form_Load, then showView. One 5 ms
// timer drives every effect through the step machine, so nothing runs
// inside anything else; a new picture cancels the running effect. Painting
// a screenful takes longer than a tick, so each timeout runs the ticks that
// the clock says are due and paints once.
class Form6 : public QWidget {
    Q_OBJECT
public:
    Form6(Form1 &form, SharedState &shared);
    ~Form6() override;

    // Before each opening: the main window's colour, list and slide interval.
    void Form_Load();
    // Full screen on the main window's screen, and the first activation.
    void showView();
    // Shows the selected picture and takes over a running main slide show;
    // again on every return to the view.
    void Form_Activate();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    // One step of the view's slide show, round the list.
    void Timer1_Timer();
    // The steps of the running effect that are due.
    void Timer2_Timer();

    FormTimer &Timer1() const { return *m_timer1; }
    FormTimer &Timer2() const { return *m_timer2; }
    bool SlideOn() const { return m_slideOn; }
    const FullScreenList &list() const { return m_list; }
    const TransitionEffect &effect() const { return m_effect; }
    // The clock the effects keep pace with (milliseconds); tests drive their own.
    void setEffectClock(TransitionPace::Clock clock) { m_pace.setClock(std::move(clock)); }
    // What the view shows, in window pixels.
    const QImage &canvas() const { return m_canvas; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void runKey(int keyCode, bool pressed, bool autoRepeat);
    void ShowCurrentImage();
    // The pictures beside the one on show, decoded while it is looked at;
    // `previous` (the one that was on show) serves when it is one of them.
    void prepareNeighbours(std::optional<PreparedPicture> previous = std::nullopt);
    void ShowWithAnimation();
    void effectEnded();
    void drawAtRest();
    void Form_Unload();

    Form1 &m_form;
    SharedState &m_shared;
    FullScreenList m_list;
    TransitionEffect m_effect;
    TransitionPace m_pace;
    QImage m_canvas;
    // The picture on show at its natural size, kept to place it again when
    // the window's size changes.
    QImage m_shown;
    // The same picture as it was read, to stand for a neighbour later.
    std::optional<PreparedPicture> m_shownSource;
    QColor m_back = Qt::black;
    FormTimer *m_timer1 = nullptr;
    FormTimer *m_timer2 = nullptr;
    bool m_slideOn = false;
    bool m_open = false;
    bool m_active = false;
    bool m_mainClosing = false;
};

} // namespace tervolo
