#include "modes/transition_effect.h"

#include "libs/runtime/numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tervolo {
namespace {

constexpr int WipeStep = 2;
constexpr int BoxStep = 5;

int centredRounded(int screen, int picture) { return int(wholeNumber(screen / 2.0 - picture / 2.0)); }

int centredFloor(int screen, int picture) { return int(std::floor(screen / 2.0 - picture / 2.0)); }

int halvesFloor(int screen, int picture)
{
    return screen / 2 - picture / 2; // sizes are never negative
}

} // namespace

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

TransitionEffect::TransitionEffect(int flyStepsPerTick) : m_flyStepsPerTick(std::max(1, flyStepsPerTick)) {}

void TransitionEffect::start(int aniMode, const QImage &picture, QSize screen, const QColor &background)
{
    cancel();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    m_transition = transitionForMode(aniMode);
    m_picture = picture;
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
    m_position = 0;
    switch (m_transition) {
    case Transition::FlyFromTop: m_position = -picture.height(); break;
    case Transition::FlyFromLeft: m_position = -picture.width(); break;
    case Transition::WipeDown: m_limit = picture.height(); break;
    case Transition::WipeRight: m_limit = picture.width(); break;
    case Transition::BoxOut: m_limit = std::max(picture.width(), picture.height()); break;
    case Transition::None: break;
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

QRect TransitionEffect::copyPart(QImage &canvas, const QRect &source, const QPoint &pictureAt) const
{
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

bool TransitionEffect::flyDone() const
{
    // The fly goes on while its edge is not past the exact centre, halves
    // included; comparing doubled values keeps it in whole numbers.
    const qint64 screen = m_transition == Transition::FlyFromTop ? m_screen.height() : m_screen.width();
    const qint64 size = m_transition == Transition::FlyFromTop ? m_picture.height() : m_picture.width();
    return 2 * m_position > screen - size;
}

QRect TransitionEffect::flyStep(QImage &canvas)
{
    const bool down = m_transition == Transition::FlyFromTop;
    const int pos = int(m_position);
    const QPoint at = down ? QPoint(m_rest.x(), pos) : QPoint(pos, m_rest.y());
    QRect changed = copyPart(canvas, m_picture.rect(), at);
    const QRect left = down ? QRect(0, pos - 1, m_screen.width(), 1) : QRect(pos - 1, 0, 1, m_screen.height());
    const QRect cleared = left.intersected(canvas.rect());
    if (!cleared.isEmpty()) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(cleared, m_background);
        changed |= cleared;
    }
    ++m_position;
    return changed;
}

TransitionEffect::TickResult TransitionEffect::tick(QImage &canvas)
{
    TickResult result;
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
    case Transition::FlyFromLeft:
        for (int i = 0; i < m_flyStepsPerTick && !flyDone(); ++i)
            result.changed |= flyStep(canvas);
        if (flyDone())
            finish();
        break;
    case Transition::WipeDown:
    case Transition::WipeRight:
    case Transition::BoxOut: {
        const qint64 reach = std::min<qint64>(2 * m_position, m_limit);
        QRect source;
        if (m_transition == Transition::WipeDown)
            source = QRect(0, 0, m_picture.width(), int(reach));
        else if (m_transition == Transition::WipeRight)
            source = QRect(0, 0, int(reach), m_picture.height());
        else {
            const int half = int(std::min<qint64>(m_position, m_limit));
            source = QRect(m_picture.width() / 2 - half, m_picture.height() / 2 - half, 2 * half, 2 * half);
        }
        result.changed = copyPart(canvas, source, m_rest);
        const bool ends = m_position > m_limit;
        m_position += m_transition == Transition::BoxOut ? BoxStep : WipeStep;
        if (ends)
            finish();
        break;
    }
    }
    result.finished = !m_running;
    return result;
}

} // namespace tervolo
