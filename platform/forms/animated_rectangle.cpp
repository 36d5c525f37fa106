#include "platform/forms/animated_rectangle.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace tervolo {
namespace {

int flightTime = 220;

// A frameless, click-through window that draws only a caption-coloured outline.
class FlyingFrame : public QWidget {
public:
    FlyingFrame() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor caption = palette().color(QPalette::Highlight);
        painter.setPen(QPen(caption, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
        painter.fillRect(QRect(1, 1, width() - 2, qMin(height() - 2, 6)), caption);
    }
};

} // namespace

void setRectangleAnimationTime(int milliseconds) { flightTime = qMax(0, milliseconds); }
int rectangleAnimationTime() { return flightTime; }

void animateRectangle(const QRect &from, const QRect &to, std::function<void()> landed)
{
    if (flightTime == 0 || !from.isValid() || !to.isValid()) {
        if (landed)
            landed();
        return;
    }
    auto *frame = new FlyingFrame;
    frame->setGeometry(from);
    frame->show();
    auto *flight = new QVariantAnimation(frame);
    flight->setDuration(flightTime);
    flight->setStartValue(from);
    flight->setEndValue(to);
    flight->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(flight, &QVariantAnimation::valueChanged, frame,
                     [frame](const QVariant &value) { frame->setGeometry(value.toRect()); });
    QObject::connect(flight, &QVariantAnimation::finished, frame, [frame, landed = std::move(landed)] {
        frame->close();
        if (landed)
            landed();
    });
    flight->start();
}

} // namespace tervolo
