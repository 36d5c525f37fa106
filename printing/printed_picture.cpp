#include "printing/printed_picture.h"

#include <QPainter>

namespace tervolo {

Picture printablePicture(const Picture &shown) { return shown; }

void paintPrintedPicture(QPainter &painter, const Picture &picture, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.draw(painter, target);
    painter.restore();
}

} // namespace tervolo
