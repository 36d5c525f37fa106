#include "platform/picture/picture.h"

#include "libs/metafile/metafile.h"

#include <QPainter>

#include <cmath>

namespace tervolo {
namespace {

const QImage NoPixels;

// Decoded sizes are whole pixels and the drawn ones computed: within one
// pixel the decoded raster counts as covering.
bool covers(const QSize &pixels, const QSizeF &drawn)
{
    return pixels.width() + 1 >= drawn.width() && pixels.height() + 1 >= drawn.height();
}

} // namespace

Picture::Picture(QImage raster) : Picture(std::move(raster), QSize()) {}

Picture::Picture(QImage raster, QSize naturalSize, Redecode redecode)
{
    if (raster.isNull())
        return;
    const QSize natural = naturalSize.isEmpty() ? raster.size() : naturalSize;
    // A picture that has all its pixels never needs its source again.
    if (raster.size() == natural)
        redecode = {};
    m_pixels = std::make_shared<Pixels>(Pixels{std::move(raster), natural, std::move(redecode)});
}

Picture::Picture(std::shared_ptr<const Metafile> metafile) : m_metafile(std::move(metafile)) {}

bool Picture::isEmpty() const { return !m_metafile && !m_pixels; }

QSize Picture::size() const
{
    if (m_metafile)
        return m_metafile->naturalSize();
    return m_pixels ? m_pixels->naturalSize : QSize(0, 0);
}

const QImage &Picture::raster() const { return m_pixels ? m_pixels->raster : NoPixels; }

bool Picture::isReduced() const { return m_pixels && m_pixels->raster.size() != m_pixels->naturalSize; }

bool Picture::pixelsFor(const QSizeF &drawn) const
{
    if (!isReduced() || covers(m_pixels->raster.size(), drawn))
        return true;
    // Drawn no larger than the picture, a reduction may still do.
    const bool fewer = covers(m_pixels->naturalSize, drawn);
    return decodeMore(fewer ? QSize(int(std::ceil(drawn.width())), int(std::ceil(drawn.height()))) : QSize())
        && covers(m_pixels->raster.size(), drawn);
}

bool Picture::decodeMore(QSize box) const
{
    if (!m_pixels->redecode)
        return false;
    const QSize natural = m_pixels->naturalSize;
    QImage more = m_pixels->redecode(box);
    if (more.isNull() || more.width() <= m_pixels->raster.width() || more.width() > natural.width()
        || more.height() > natural.height())
        return false;
    // The fewer pixels go as the new ones come; the source is needed no
    // more once every pixel is here.
    m_pixels->raster = std::move(more);
    if (m_pixels->raster.size() == natural)
        m_pixels->redecode = {};
    return true;
}

void Picture::draw(QPainter &painter, const QRectF &target, const QRectF &source) const
{
    if (m_pixels) {
        const QImage &raster = m_pixels->raster;
        const double sx = double(raster.width()) / m_pixels->naturalSize.width();
        const double sy = double(raster.height()) / m_pixels->naturalSize.height();
        painter.drawImage(target, raster,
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
    if (!m_metafile) {
        if (isReduced())
            decodeMore(QSize());
        return raster();
    }
    QImage image(m_metafile->naturalSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m_metafile->play(painter, QRectF(image.rect()));
    return image;
}

} // namespace tervolo
