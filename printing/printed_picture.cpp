#include "printing/printed_picture.h"

#include <QPainter>

namespace tervolo {

// Paper takes far more pixels than the window: a picture decoded smaller
// for the window's fit prints from every pixel it has. Drawings stay vectors.
Picture printablePicture(const Picture &shown)
{
    if (shown.isEmpty() || shown.isMetafile() || !shown.isReduced())
        return shown;
    return Picture(shown.toImage());
}

void paintPrintedPicture(QPainter &painter, const Picture &picture, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.draw(painter, target);
    painter.restore();
}

} // namespace tervolo
