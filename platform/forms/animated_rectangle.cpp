#include "platform/forms/animated_rectangle.h"

#include "libs/runtime/numbers.h"

#include <QCloseEvent>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

namespace tervolo {
namespace {

int flightTime = 220;
// About one step per frame of a 60 Hz screen.
constexpr int StepIntervalMs = 16;

RectangleFlightClock &flightClock()
{
    static RectangleFlightClock clock;
    return clock;
}

qint64 flightNow()
{
    if (const RectangleFlightClock &clock = flightClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An X server shows a window's alpha only under a compositing manager:
// without one, a translucent window's clear pixels are black. On X the
// window is opaque and cut to the shape it draws, which every X server shows
// with or without a compositor; elsewhere (Wayland always composites) it is
// translucent and draws its shape alone.
bool cutToShape() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A frameless, click-through window that shows only a caption-coloured
// outline and caption band, and steps itself from one rectangle to another.
class FlyingFrame : public QWidget {
public:
    FlyingFrame(const QRect &from, const QRect &to, std::function<void()> landed)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_from(from), m_to(to),
          m_duration(flightTime), m_landed(std::move(landed)), m_cut(cutToShape())
    {
        if (!m_cut)
            setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        m_steps.setInterval(StepIntervalMs);
        connect(&m_steps, &QTimer::timeout, this, &FlyingFrame::step);
    }

    void fly()
    {
        m_start = flightNow();
        // The shape is the window's before it maps, so that not even the
        // first frame covers what lies under the inside.
        place(m_from);
        show();
        m_steps.start();
    }

protected:
    // Closed before it has landed, as every window of the program is when
    // the program ends: the flight ends where it is, so that whoever waits
    // for the landing goes on.
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        m_steps.stop();
        if (const std::function<void()> landed = std::exchange(m_landed, {}))
            landed();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QColor caption = palette().color(QPalette::Highlight);
        for (const QRect &part : event->region().intersected(m_shape))
            painter.fillRect(part, caption);
    }

private:
    void step()
    {
        const qint64 elapsed = flightNow() - m_start;
        place(flyingFramePlace(m_from, m_to, elapsed, m_duration));
        if (elapsed < m_duration)
            return;
        m_steps.stop();
        const std::function<void()> landed = std::exchange(m_landed, {});
        close();
        if (landed)
            landed();
    }

    // The shape depends on the size alone: a step that only moves keeps it,
    // and one that resizes sends a handful of rectangles.
    void place(const QRect &at)
    {
        if (at.size() != m_shapeSize) {
            m_shapeSize = at.size();
            m_shape = flyingFrameShape(m_shapeSize);
            if (m_cut)
                setMask(m_shape);
        }
        setGeometry(at);
    }

    QRect m_from;
    QRect m_to;
    int m_duration;
    std::function<void()> m_landed;
    bool m_cut;
    qint64 m_start = 0;
    QTimer m_steps;
    QSize m_shapeSize;
    QRegion m_shape;
};

} // namespace

QRegion flyingFrameShape(QSize size)
{
    const QRect whole(QPoint(0, 0), size);
    if (whole.isEmpty())
        return {};
    // An inside of no width or height is an empty rectangle, which takes
    // nothing away.
    const QRect inside(FlyingFrameEdge, FlyingFrameBand, size.width() - 2 * FlyingFrameEdge,
                       size.height() - FlyingFrameBand - FlyingFrameEdge);
    return QRegion(whole).subtracted(QRegion(inside));
}

QRect flyingFramePlace(const QRect &from, const QRect &to, qint64 elapsedMs, int durationMs)
{
    if (elapsedMs >= durationMs)
        return to;
    if (elapsedMs <= 0)
        return from;
    const qreal progress = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(qreal(elapsedMs) / durationMs);
    const auto between = [progress](int a, int b) { return a + int(roundHalfEven((b - a) * progress)); };
    // The size runs between two sizes of at least a pixel, so no step is
    // empty (an empty shape would take the window's shape away).
    return QRect(between(from.x(), to.x()), between(from.y(), to.y()), between(from.width(), to.width()),
                 between(from.height(), to.height()));
}

void setRectangleAnimationTime(int milliseconds) { flightTime = qMax(0, milliseconds); }
int rectangleAnimationTime() { return flightTime; }

void setRectangleFlightClock(RectangleFlightClock clock) { flightClock() = std::move(clock); }

void animateRectangle(const QRect &from, const QRect &to, std::function<void()> landed)
{
    if (flightTime == 0 || !from.isValid() || !to.isValid()) {
        if (landed)
            landed();
        return;
    }
    (new FlyingFrame(from, to, std::move(landed)))->fly();
}

} // namespace tervolo
