#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>

namespace tervolo {

// The transition that brings a picture onto the full-screen view. The stored
// switch is a small number; 0 to 4 name an effect and every other number,
// however it got into the profile, is Box out.
enum class Transition { None, WipeDown, WipeRight, FlyFromTop, FlyFromLeft, BoxOut };

Transition transitionForMode(int aniMode);

// Wipes and Box out keep the view's slide show waiting until they end, so no
// slide step falls inside them; the view resumes it after the last tick when
// its own slide show is on. None and the flies leave the slide timer alone.
bool transitionHoldsSlideShow(Transition transition);

// Where the picture's top-left corner stands once the effect is over, on a
// screen (view client area) of `screen` pixels. Each effect rounds its own
// way, so an odd difference may put them one pixel apart: None rounds halves
// to even, the flies stop at the last whole pixel not past the centre, wipes
// and Box out subtract the halved sizes, each rounded down.
QPoint transitionRestPosition(Transition transition, QSize screen, QSize picture);

// The effect engine of the full-screen view as one step machine, driven by a
// timer of TickIntervalMs. It paints onto a canvas the window keeps (the
// view's persistent surface, screen-sized) and never calls back, so nothing
// can run inside it.
//
// How the window drives it:
//   clear the canvas to the background colour, then start(); call tick()
//   at once and then every TickIntervalMs while isRunning() (as many ticks
//   as transitionTicksDue says, when the timer comes late); update the
//   widget with each result's `changed` region. Starting again (the next
//   picture) cancels whatever runs; cancel() when the view closes.
//
// Per tick: None copies the whole picture and ends. Wipe down and Wipe right
// uncover the band from the picture's top (left) edge to 2 x position()
// pixels, position() running 0, 2, 4, ...; they end after the tick at which
// position() has passed the picture's height (width), so the last ticks
// copy nothing new. Box out uncovers a centred square of side
// 2 x position(), position() running 0, 5, 10, ..., and ends after the tick
// at which position() has passed the picture's larger side. Each tick copies
// only what its band or square adds, so a tick costs what it uncovers.
//
// A picture larger than the screen is cut at the screen's edges, and the
// effects work on the part that shows: a wipe's band starts at the first row
// (column) on the screen and position() counts from there, and the sizes
// that the wipes and Box out must pass are those of the part on the screen.
// A picture that fits shows whole, so for it these are the picture's own.
//
// The flies start one picture size off the screen and advance one pixel per
// step, flyStepsPerTick steps per tick; each tick puts the picture at its
// new place and clears the rows (columns) that it left, so a fly paints
// exactly what a pixel-by-pixel fly shows at that step. Copies are plain
// pixel copies, limited to the picture and the canvas.
//
// Each effect keeps that pace whatever the picture's size: a wipe over 800
// rows on the screen stands complete after 201 ticks, Box out over 1280
// columns after 129, and a fly takes one tick per flyStepsPerTick pixels of
// its way.
class TransitionEffect {
public:
    static constexpr int TickIntervalMs = 5;
    static constexpr int DefaultFlyStepsPerTick = 4;

    struct TickResult {
        QRegion changed;       // canvas area painted by this tick
        bool finished = false; // the effect ended with this tick
    };

    explicit TransitionEffect(int flyStepsPerTick = DefaultFlyStepsPerTick);

    // A null or empty picture starts nothing. `background` is the view's
    // background colour: the fly's row clear paints it, and the picture's
    // transparent parts show it.
    void start(int aniMode, const QImage &picture, QSize screen, const QColor &background);
    void cancel();
    TickResult tick(QImage &canvas);

    bool isRunning() const { return m_running; }
    Transition transition() const { return m_transition; }
    // The next tick's position: the band limit of a wipe (half of it), the
    // half side of the Box out square, the moving edge of a fly.
    qint64 position() const { return m_position; }
    QPoint restPosition() const { return m_rest; }
    // How far the position moves per tick: 2 for a wipe, 5 for Box out, the
    // steps per tick for a fly.
    int step() const { return m_step; }

private:
    QRegion copyPart(QImage &canvas, const QRect &source, const QPoint &pictureAt) const;
    QRegion flyTick(QImage &canvas);
    QRegion timedTick(QImage &canvas);
    QRegion uncovered(qint64 from, qint64 to) const;
    void finish();

    int m_flyStepsPerTick;
    int m_step = 0;
    Transition m_transition = Transition::None;
    QImage m_picture;
    QSize m_screen;
    QColor m_background;
    QPoint m_rest;
    qint64 m_position = 0;
    qint64 m_limit = 0;   // wipes and Box out: the size the position must pass
    qint64 m_first = 0;   // wipes: the picture's first row (column) on the screen
    qint64 m_reached = 0; // wipes: the band, Box out: the half side, uncovered so far
    bool m_running = false;
};

// How many ticks of an effect are due when `elapsedMs` have passed since its
// first tick and `ticksRun` ticks have run: the effect keeps the timer's pace
// by the clock when painting makes the timer come late. At least one, and no
// more than a fifth of a second's worth at once.
int transitionTicksDue(qint64 elapsedMs, qint64 ticksRun);

// Counts the ticks of the running effect against a clock of milliseconds, so
// that a timer that comes late runs the ticks it missed and a slow tick does
// not stretch the effect. The clock is the system's steady clock unless a
// test gives one of its own.
class TransitionPace {
public:
    using Clock = std::function<qint64()>;

    explicit TransitionPace(Clock clock = {});
    void setClock(Clock clock);
    // The effect's first tick is due now.
    void restart();
    // The ticks due now (transitionTicksDue); they count as run.
    int takeDue();
    qint64 ticksRun() const { return m_ticksRun; }

private:
    Clock m_clock;
    qint64 m_start = 0;
    qint64 m_ticksRun = 0;
};

} // namespace tervolo
