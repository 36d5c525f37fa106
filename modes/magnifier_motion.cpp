/*
 * Moves a magnifier box across a screen area in twips and builds the enlarged picture it shows.
 * Each tick() runs moveAxis once per axis, moving the box by its step and turning the step at the
 * margins; boxPixels() then gives the box in pixels for the widget. magnifiedView walks the box's
 * pixels, maps each centre through magnifierSource onto the snapshot, and copies the snapshot
 * pixel found there.
 */
#include "modes/magnifier_motion.h"

#include "libs/runtime/numbers.h"

#include <cmath>

namespace tervolo {
namespace {

constexpr double EnlargeBy = 4.0 / 3.0;
constexpr QPointF ViewOffsetTwips(-600, -500);

// One axis of the box: `start` and `size` of the box, `step`, and the area
// as its `areaStart` and `areaSize`.
void moveAxis(int &start, int size, int &step, int areaStart, int areaSize)
{
    const int margin = MagnifierMotion::MarginTwips;
    // A box wider than the room between the two margins is pinned at the first margin with step 0,
    // so the checks below could otherwise turn it both ways at once.
    if (size > areaSize - 2 * margin) {
        start = areaStart + margin;
        step = 0;
        return;
    }
    start += step;
    // The step turns after the move, so the box may already stand inside the margin for one tick.
    // With area 0..1000, size 500 and step 10, start 495 becomes 505, and 505 + 500 > 990 turns
    // the step to -10.
    if (start < areaStart + margin)
        step = MagnifierMotion::StepTwips;
    if (areaStart + areaSize - margin < start + size)
        step = -MagnifierMotion::StepTwips;
}

int wholePixels(int twips) { return int(wholeNumber(twipsToPixels(twips))); }

} // namespace

MagnifierMotion::MagnifierMotion(const QRect &area, const QRect &box, const QPoint &step)
    : m_area(area), m_box(box), m_step(step)
{
}

void MagnifierMotion::tick()
{
    int left = m_box.left(), top = m_box.top();
    int stepX = m_step.x(), stepY = m_step.y();
    moveAxis(left, m_box.width(), stepX, m_area.left(), m_area.width());
    moveAxis(top, m_box.height(), stepY, m_area.top(), m_area.height());
    m_box.moveTo(left, top);
    m_step = {stepX, stepY};
}

QRect MagnifierMotion::boxPixels() const
{
    return {wholePixels(m_box.left()), wholePixels(m_box.top()), wholePixels(m_box.width()),
            wholePixels(m_box.height())};
}

QPointF magnifierSource(const QPointF &local, const QRect &boxTwips)
{
    // `local` is relative to the box, and the result is on the snapshot: the offset is removed
    // first, the rest is shrunk by the enlargement, and the box's corner is added.
    return QPointF(boxTwips.topLeft()) + (local - ViewOffsetTwips) / EnlargeBy;
}

QImage magnifiedView(const QImage &snapshot, const QRect &boxTwips)
{
    const QRect pixels(0, 0, wholePixels(boxTwips.width()), wholePixels(boxTwips.height()));
    QImage view(pixels.size(), QImage::Format_RGB32);
    view.fill(Qt::black);
    const QImage source = snapshot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(view.scanLine(y));
        for (int x = 0; x < view.width(); ++x) {
            // Each view pixel samples at its centre (x + 0.5), which is mapped and floored to one
            // snapshot pixel.
            const QPointF centre(pixelsToTwips(x + 0.5), pixelsToTwips(y + 0.5));
            const QPointF from = magnifierSource(centre, boxTwips);
            const int sx = int(std::floor(twipsToPixels(from.x())));
            const int sy = int(std::floor(twipsToPixels(from.y())));
            // A source outside the snapshot leaves the black fill in place.
            if (source.rect().contains(sx, sy))
                line[x] = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
        }
    }
    return view;
}

} // namespace tervolo
