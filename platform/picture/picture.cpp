#include "platform/picture/picture.h"

#include "libs/metafile/metafile.h"

#include <QPainter>

namespace tervolo {

Picture::Picture(QImage raster) : m_raster(std::move(raster)), m_naturalSize(m_raster.size()) {}

Picture::Picture(QImage raster, QSize naturalSize)
    : m_raster(std::move(raster)), m_naturalSize(naturalSize.isEmpty() ? m_raster.size() : naturalSize)
{
}

Picture::Picture(std::shared_ptr<const Metafile> metafile) : m_metafile(std::move(metafile)) {}

bool Picture::isEmpty() const { return !m_metafile && m_raster.isNull(); }

QSize Picture::size() const { return m_metafile ? m_metafile->naturalSize() : m_naturalSize; }

void Picture::draw(QPainter &painter, const QRectF &target, const QRectF &source) const
{
    if (!m_raster.isNull()) {
        const double sx = double(m_raster.width()) / m_naturalSize.width();
        const double sy = double(m_raster.height()) / m_naturalSize.height();
        painter.drawImage(target, m_raster,
                          QRectF(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy));
        return;
    }
    if (!m_metafile || source.isEmpty())
        return;
    // A metafile is played whole at the scale that maps the source part onto
    // the target, clipped to the target: vectors stay sharp at every zoom.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    const QSizeF natural(m_metafile->naturalSize());
    const QRectF whole(target.x() - source.x() * sx, target.y() - source.y() * sy, natural.width() * sx,
                       natural.height() * sy);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    // Drawings are made for paper: lines and text meant for white would
    // vanish on the viewer's dark background.
    painter.fillRect(target, Qt::white);
    m_metafile->play(painter, whole);
    painter.restore();
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    draw(painter, target, QRectF(QPointF(0, 0), QSizeF(size())));
}

QImage Picture::toImage() const
{
    if (!m_metafile)
        return m_raster;
    QImage image(m_metafile->naturalSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_metafile->play(painter, QRectF(image.rect()));
    return image;
}

} // namespace tervolo
