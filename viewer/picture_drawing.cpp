/*
 * Works out which part of the target lies on the surface, maps that part back to the picture's own
 * pixels, and paints only that part.
 */
#include "viewer/picture_drawing.h"

#include "platform/picture/picture.h"

#include <QPainter>

namespace tervolo {

bool drawPictureOnto(QImage &surface, const Picture &picture, const QRectF &target)
{
    if (picture.isEmpty() || target.isEmpty())
        return false;
    const QRectF visible = target.intersected(QRectF(surface.rect()));
    if (visible.isEmpty())
        return false;
    // Picture pixels per target pixel: a 1000-wide picture in a 500-wide target gives sx = 2, and
    // above 1 means shrinking, so smoothing is switched on.
    const double sx = picture.width() / target.width();
    const double sy = picture.height() / target.height();
    const QRectF source((visible.x() - target.x()) * sx, (visible.y() - target.y()) * sy, visible.width() * sx,
                        visible.height() * sy);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1 || sy > 1);
    picture.draw(painter, visible, source);
    return true;
}

} // namespace tervolo
