/*
 * Holds a picture as either a raster image or a shared, read-only metafile; it counts as empty
 * only when it has neither.
 */
#include "platform/picture.h"

#include <QPainter>

namespace tervolo {

Picture::Picture(QImage raster) : m_raster(std::move(raster)) {}

Picture::Picture(std::shared_ptr<const Metafile> metafile) : m_metafile(std::move(metafile)) {}

bool Picture::isEmpty() const { return !m_metafile && m_raster.isNull(); }

QSize Picture::size() const
{
    return m_raster.size();
}

void Picture::draw(QPainter &painter, const QRectF &target, const QRectF &source) const
{
    if (!m_raster.isNull())
        painter.drawImage(target, m_raster, source);
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    // The source is the raster's whole rectangle, so the entire image is scaled into the target.
    draw(painter, target, QRectF(QPointF(0, 0), QSizeF(size())));
}

QImage Picture::toImage() const
{
    return m_raster;
}

} // namespace tervolo
