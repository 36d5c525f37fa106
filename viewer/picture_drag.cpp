#include "viewer/picture_drag.h"

#include "libs/runtime/numbers.h"
#include "viewer/zoom_ladder.h"

namespace tervolo {
namespace {

constexpr int FrameMargin = 3;

QPoint whole(const QPointF &p) { return QPoint(int(wholeNumber(p.x())), int(wholeNumber(p.y()))); }

} // namespace

bool PictureDrag::press(Qt::MouseButton button, Qt::MouseButtons held, int zoomLevel, const QPointF &at,
                        const QPointF &frameCorner)
{
    if (button != Qt::LeftButton || held != Qt::LeftButton || zoomLevel == FitLevel)
        return false;
    // The picture was drawn at the frame's corner plus the margin made whole;
    // moving from there keeps it exactly under the pointer's displacement,
    // also when the centred place fell on a half pixel.
    m_picture = whole(frameCorner + QPointF(FrameMargin, FrameMargin));
    m_press = at;
    m_dragging = true;
    return true;
}

std::optional<QPoint> PictureDrag::release(int zoomLevel, const QPointF &at)
{
    // A release always ends the drag, so that a press left over from before
    // the list was shown cannot move the picture on some later release.
    const bool was = m_dragging;
    m_dragging = false;
    if (!was || zoomLevel == FitLevel)
        return std::nullopt;
    return m_picture + whole(at - m_press) - QPoint(FrameMargin, FrameMargin);
}

} // namespace tervolo
