#pragma once

#include <QPoint>
#include <QPointF>

#include <optional>

namespace tervolo {

// Dragging the picture by its frame: the left button alone, pressed on the
// frame at any level but the fit level, grabs it; the release moves the
// picture by the pointer's displacement from press to release, in whole
// pixels, and the frame with it. Nothing follows the pointer in between.
class PictureDrag {
public:
    // True when the press starts a drag. `frameCorner` is where the frame
    // lies, 3 pixels outside the picture's corner.
    bool press(Qt::MouseButton button, Qt::MouseButtons held, int zoomLevel, const QPointF &at,
               const QPointF &frameCorner);
    // The frame's new corner, whole, when a drag ends here (whatever button
    // is released); nullopt when there was none, or at the fit level.
    std::optional<QPoint> release(int zoomLevel, const QPointF &at);
    bool dragging() const { return m_dragging; }

private:
    QPoint m_picture; // the picture's corner as drawn
    QPointF m_press;
    bool m_dragging = false;
};

} // namespace tervolo
