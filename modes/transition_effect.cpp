/*
 * Maps a stored mode number to an effect, works out where the picture rests, and runs the effect
 * as a step machine that paints picture parts onto a canvas the caller keeps. start() resets all
 * step state and flattens the picture; each tick() sends the work to the fly or the timed (wipe,
 * Box out) step, and both paint through copyPart and stop through finish(). transitionTicksDue and
 * TransitionPace decide how many ticks one timer event runs, measured against a clock.
 */
#include "modes/transition_effect.h"

#include "libs/runtime/numbers.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tervolo {
namespace {

// A wipe's band is twice the position, so each tick adds four rows (columns).
constexpr int WipeStep = 2;
// Box out's half side grows by five per tick, so the square's side grows by ten: 1280 columns take
// 129 ticks to stand complete.
constexpr int BoxStep = 5;

int centredRounded(int screen, int picture) { return int(wholeNumber(screen / 2.0 - picture / 2.0)); }

// For a picture larger than the screen the offset is negative and floors away from zero: 100 and
// 301 give -100.5, so -101.
int centredFloor(int screen, int picture) { return int(std::floor(screen / 2.0 - picture / 2.0)); }

// Each size is halved on its own: 800 and 201 give 400 - 100 = 300, where centredFloor gives 299.
int halvesFloor(int screen, int picture)
{
    return screen / 2 - picture / 2; // sizes are never negative
}

} // namespace

// Every value outside 0 to 4, negative ones included, falls to Box out.
Transition transitionForMode(int aniMode)
{
    switch (aniMode) {
    case 0: return Transition::None;
    case 1: return Transition::WipeDown;
    case 2: return Transition::WipeRight;
    case 3: return Transition::FlyFromTop;
    case 4: return Transition::FlyFromLeft;
    default: return Transition::BoxOut;
    }
}

bool transitionHoldsSlideShow(Transition transition)
{
    return transition == Transition::WipeDown || transition == Transition::WipeRight
        || transition == Transition::BoxOut;
}

QPoint transitionRestPosition(Transition transition, QSize screen, QSize picture)
{
    const int W = screen.width(), H = screen.height();
    const int w = picture.width(), h = picture.height();
    switch (transition) {
    case Transition::None: return {centredRounded(W, w), centredRounded(H, h)};
    case Transition::FlyFromTop: return {centredRounded(W, w), centredFloor(H, h)};
    case Transition::FlyFromLeft: return {centredFloor(W, w), centredRounded(H, h)};
    case Transition::WipeDown: return {centredRounded(W, w), halvesFloor(H, h)};
    case Transition::WipeRight: return {halvesFloor(W, w), centredRounded(H, h)};
    case Transition::BoxOut: return {halvesFloor(W, w), halvesFloor(H, h)};
    }
    return {};
}

// At least one step per tick, so a fly always advances and ends.
TransitionEffect::TransitionEffect(int flyStepsPerTick) : m_flyStepsPerTick(std::max(1, flyStepsPerTick)) {}

void TransitionEffect::start(int aniMode, const QImage &picture, QSize screen, const QColor &background)
{
    // Whatever ran before stops even when this picture is rejected.
    cancel();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    m_transition = transitionForMode(aniMode);
    m_picture = picture;
    // copyPart paints with Source composition, which would copy transparent pixels as they are, so
    // they are first painted over the background into an opaque copy.
    if (picture.hasAlphaChannel()) {
        // The copies replace pixels; what the picture leaves transparent
        // shows the view's background, as on the buffer it is loaded into.
        m_picture = QImage(picture.size(), QImage::Format_RGB32);
        m_picture.fill(background);
        QPainter painter(&m_picture);
        painter.drawImage(0, 0, picture);
    }
    m_screen = screen;
    m_background = background;
    m_rest = transitionRestPosition(m_transition, screen, picture.size());
    // The part of the picture that lies on the screen once at rest.
    const QRect shown = QRect(m_rest, picture.size()).intersected(QRect(QPoint(0, 0), screen)).translated(-m_rest);
    m_position = 0;
    m_first = 0;
    m_reached = 0;
    m_limit = 0;
    switch (m_transition) {
    case Transition::FlyFromTop:
    case Transition::FlyFromLeft: {
        const bool down = m_transition == Transition::FlyFromTop;
        const int size = down ? picture.height() : picture.width();
        // The position is the picture's leading coordinate, so -size puts the whole picture just
        // off the screen.
        m_position = -size;
        m_step = m_flyStepsPerTick;
        break;
    }
    case Transition::WipeDown:
    case Transition::WipeRight: {
        const bool down = m_transition == Transition::WipeDown;
        // shown is in picture coordinates: a picture of 800 rows on a screen of 600 rests at y =
        // -100, so the band starts at picture row 100 and must pass 600 rows.
        m_first = shown.isEmpty() ? 0 : (down ? shown.top() : shown.left());
        m_limit = down ? shown.height() : shown.width();
        m_step = WipeStep;
        break;
    }
    case Transition::BoxOut:
        // The square is centred on the picture, so its half side must pass the larger side of the
        // shown part before the effect ends.
        m_limit = std::max(shown.width(), shown.height());
        m_step = BoxStep;
        break;
    case Transition::None: m_step = 0; break;
    }
    m_running = true;
}

void TransitionEffect::cancel()
{
    m_running = false;
    m_picture = QImage();
}

void TransitionEffect::finish()
{
    m_running = false;
    m_picture = QImage(); // the picture stands complete; the buffer is not needed any more
}

QRegion TransitionEffect::copyPart(QImage &canvas, const QRect &source, const QPoint &pictureAt) const
{
    // Clipped first to the picture, then, once placed, to the canvas; the region returned is only
    // the canvas area actually painted.
    const QRect part = source.intersected(m_picture.rect());
    if (part.isEmpty())
        return {};
    const QRect target = part.translated(pictureAt).intersected(canvas.rect());
    if (target.isEmpty())
        return {};
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), m_picture, target.translated(-pictureAt));
    return target;
}

// The tick's steps at once: the rows (columns) that the steps leave are
// cleared and the picture is put at the last step's place, which is what
// the steps one by one leave behind. The fly goes on while its edge is not
// past the exact centre, halves included, which is the rest position.
QRegion TransitionEffect::flyTick(QImage &canvas)
{
    const bool down = m_transition == Transition::FlyFromTop;
    const qint64 rest = down ? m_rest.y() : m_rest.x();
    const qint64 from = m_position;
    // The last step of a tick never passes the rest position, so the final tick may be shorter.
    const qint64 to = std::min<qint64>(from + m_step - 1, rest);
    // The picture stood at from - 1 after the last tick; moving it to `to` vacates rows from - 1
    // through to - 1. With a step of 4, a height of 200 and the position at -200, rows -201 to
    // -198 are cleared (off the canvas) and the picture goes to -197.
    const int left = int(from - 1), width = int(to - from + 1);
    const QRect band = down ? QRect(0, left, m_screen.width(), width) : QRect(left, 0, width, m_screen.height());
    const QRect cleared = band.intersected(canvas.rect());
    QRegion changed;
    if (!cleared.isEmpty()) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(cleared, m_background);
        changed = cleared;
    }
    const QPoint at = down ? QPoint(m_rest.x(), int(to)) : QPoint(int(to), m_rest.y());
    changed += copyPart(canvas, m_picture.rect(), at);
    m_position = to + 1;
    // Only true once the picture has been placed at the rest position itself.
    if (m_position > rest)
        finish();
    return changed;
}

// What the band or the square adds as its reach grows, in picture
// coordinates: rows (columns) for a wipe, a frame around the old square for
// Box out.
QRegion TransitionEffect::uncovered(qint64 from, qint64 to) const
{
    switch (m_transition) {
    // The wipe's band is offset by m_first, so it counts from the first row (column) on the
    // screen.
    case Transition::WipeDown: return QRect(0, int(m_first + from), m_picture.width(), int(to - from));
    case Transition::WipeRight: return QRect(int(m_first + from), 0, int(to - from), m_picture.height());
    default: {
        const auto square = [this](qint64 half) {
            const int h = int(half);
            return QRect(m_picture.width() / 2 - h, m_picture.height() / 2 - h, 2 * h, 2 * h);
        };
        // square(0) is empty, so the first growing tick copies the whole square. The square may
        // reach past the picture; copyPart clips it.
        return QRegion(square(to)).subtracted(QRegion(square(from)));
    }
    }
}

// A wipe's reach is its band, twice the position; Box out's the half side
// of its square, the position itself.
QRegion TransitionEffect::timedTick(QImage &canvas)
{
    // With a limit of 800 a wipe's reach caps at position 400; after that reach stops growing and
    // later ticks copy nothing.
    const qint64 reach = std::min<qint64>(m_transition == Transition::BoxOut ? m_position : 2 * m_position, m_limit);
    QRegion changed;
    if (reach > m_reached) {
        for (const QRect &part : uncovered(m_reached, reach))
            changed += copyPart(canvas, part, m_rest);
        m_reached = reach;
    }
    // Taken before the step, so the tick whose position is already past the limit is the last one.
    const bool ends = m_position > m_limit;
    m_position += m_step;
    if (ends)
        finish();
    return changed;
}

TransitionEffect::TickResult TransitionEffect::tick(QImage &canvas)
{
    TickResult result;
    // An idle effect reports finished with nothing painted.
    if (!m_running) {
        result.finished = true;
        return result;
    }
    switch (m_transition) {
    case Transition::None:
        result.changed = copyPart(canvas, m_picture.rect(), m_rest);
        finish();
        break;
    case Transition::FlyFromTop:
    case Transition::FlyFromLeft: result.changed = flyTick(canvas); break;
    case Transition::WipeDown:
    case Transition::WipeRight:
    case Transition::BoxOut: result.changed = timedTick(canvas); break;
    }
    result.finished = !m_running;
    return result;
}

int transitionTicksDue(qint64 elapsedMs, qint64 ticksRun)
{
    // 200 / 5 gives at most 40 ticks from one call; a larger lag is not dropped, since elapsed
    // time keeps counting and later calls take the rest.
    constexpr qint64 MaxAtOnce = 200 / TransitionEffect::TickIntervalMs;
    // Elapsed 23 ms with 2 ticks run gives 23 / 5 + 1 - 2 = 3 due; a clock ahead of the ticks
    // still gives 1.
    const qint64 due = std::max<qint64>(elapsedMs, 0) / TransitionEffect::TickIntervalMs + 1 - ticksRun;
    return int(std::clamp<qint64>(due, 1, MaxAtOnce));
}

TransitionPace::TransitionPace(Clock clock) { setClock(std::move(clock)); }

void TransitionPace::setClock(Clock clock)
{
    // An empty clock is replaced by the steady clock in milliseconds, so m_clock is never empty.
    if (!clock) {
        clock = [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        };
    }
    m_clock = std::move(clock);
}

void TransitionPace::restart()
{
    // Right after this, takeDue sees 0 ms elapsed and no ticks run, and returns 1.
    m_start = m_clock();
    m_ticksRun = 0;
}

int TransitionPace::takeDue()
{
    const int due = transitionTicksDue(m_clock() - m_start, m_ticksRun);
    m_ticksRun += due;
    return due;
}

} // namespace tervolo
